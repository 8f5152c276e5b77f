#include "qt/QtSafeSave.h"

#include <unistd.h>

#include <QFile>
#include <QImageWriter>
#include <cerrno>
#include <cstdlib>

qint64 TAtomicFileDevice::writeData(const char* data, qint64 len) {
    if (failed_) return -1;
    qint64 done = 0;
    while (done < len) {
        const ssize_t put = ::write(file_.Fd(), data + done, static_cast<size_t>(len - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            err_ = put == 0 ? ENOSPC : errno;
            failed_ = true;
            return -1;
        }
        done += put;
    }
    return done;
}

std::string FileSystemPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void SaveImageFile(const QImage& image, const QString& path, const char* format) {
    TAtomicFile file(FileSystemPath(path));
    TAtomicFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    const bool ok = writer.write(image);
    device.close();
    if (!ok || device.Failed()) file.Fail(device.Error());
    file.Commit();
}

bool PdfIsComplete(const std::string& path) {
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray all = f.readAll();
    QByteArray tail = all.right(64).trimmed();
    if (!tail.endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qlonglong xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    return ok && xref >= 0 && xref < all.size() && all.mid(xref, 4) == "xref";
}
