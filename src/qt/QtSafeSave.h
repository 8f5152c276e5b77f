#pragma once
// Qt's writers on top of TAtomicFile: an image is encoded into a device over the temporary file;
// a PDF that QPrinter wrote by name is checked to be whole before it replaces the target (Qt's
// PDF writer does not report a failed write).
#include <QIODevice>
#include <QImage>
#include <QString>
#include <string>

#include "platform/SafeFile.h"

// Writes `image` in `format` ("PNG", "BMP") to `path` through a temporary file; throws
// EInOutError naming the file and the reason. The previous file stays on any failure.
void SaveImageFile(const QImage& image, const QString& path, const char* format);
// The same into the temporary of `file`, which is then prepared (TAtomicFile::Prepare), not
// committed: for files written as a set.
void WriteImageFile(TAtomicFile& file, const QImage& image, const char* format);

// The PNG file of an opaque image (a report page): 8-bit RGB rows, each with the Sub filter,
// deflated at zlib level 1, with the image's resolution. Several times faster to make than Qt's
// writer at its defaults, which tries every filter on every row and compresses hard, for
// a few per cent more bytes; the pixels read back the same. Safe to call from several threads
// at once on different images. An image with an alpha channel goes to Qt's writer. Empty when
// the encoder fails.
QByteArray EncodePagePng(const QImage& image);

// Writes `bytes` to `path` through a temporary file; throws EInOutError naming the file and
// the reason, also for empty bytes (an encoder that failed). The previous file stays on any
// failure.
void SaveFileBytes(const QByteArray& bytes, const QString& path);
// The same into the temporary of `file`, which is then prepared, not committed.
void WriteFileBytes(TAtomicFile& file, const QByteArray& bytes);

// A write-only device over a TAtomicFile's temporary that keeps the first system error.
class TAtomicFileDevice : public QIODevice {
public:
    explicit TAtomicFileDevice(TAtomicFile& file) : file_(file) {}
    int Error() const { return err_; }
    bool Failed() const { return failed_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    TAtomicFile& file_;
    int err_ = 0;
    bool failed_ = false;
};

// The PDF at `path` is whole: it ends with "%%EOF" after a "startxref" that points at its
// cross-reference table, so bytes lost anywhere before it show.
bool PdfIsComplete(const std::string& path);

// The file-system form of a path from Qt.
std::string FileSystemPath(const QString& path);
