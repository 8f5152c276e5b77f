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
