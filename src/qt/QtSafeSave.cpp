#include "qt/QtSafeSave.h"

#include <unistd.h>

#include <png.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <vector>

qint64 TAtomicFileDevice::writeData(const char* data, qint64 len) {
    // Once a write has failed, later ones are refused, so the first error is the one kept.
    if (failed_) return -1;
    qint64 done = 0;
    while (done < len) {
        const ssize_t put = ::write(file_.Fd(), data + done, static_cast<size_t>(len - done));
        // A signal interrupted the call before anything was written, so the same piece is tried
        // again.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write of 0 bytes sets no errno, so a full disk is reported in its place.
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

void WriteImageFile(TAtomicFile& file, const QImage& image, const char* format) {
    TAtomicFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    const bool ok = writer.write(image);
    device.close();
    if (!ok || device.Failed()) file.Fail(device.Error());
    file.Prepare();
}

void SaveImageFile(const QImage& image, const QString& path, const char* format) {
    TAtomicFile file(FileSystemPath(path));
    WriteImageFile(file, image, format);
    file.Commit();
}

namespace {

void AppendPng(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void FlushPng(png_structp) {}

// libpng's own messages go nowhere: a failure is reported by the caller.
void PngError(png_structp png, png_const_charp) {
    // libpng requires that its error handler does not return; this jumps back to the setjmp in
    // WritePng.
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Everything libpng touches lives outside the frame that calls setjmp.
struct TPngJob {
    const QImage* Rgb32 = nullptr;
    QByteArray* Out = nullptr;
    std::vector<png_byte>* Row = nullptr;
};

bool WritePng(png_structp png, png_infop info, const TPngJob& job) {
    // A libpng error lands here a second time with a nonzero value. The jump runs no destructors,
    // so the row buffer and output belong to the caller and are only referred to here.
    if (setjmp(png_jmpbuf(png))) return false;
    const QImage& image = *job.Rgb32;
    const auto width = static_cast<png_uint_32>(image.width());
    const auto height = static_cast<png_uint_32>(image.height());
    png_set_write_fn(png, job.Out, AppendPng, FlushPng);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    // Sub suits the long runs of one colour on a page; level 1 is where deflate stops paying.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<png_byte>& row = *job.Row;
    for (png_uint_32 y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
        png_byte* dst = row.data();
        for (png_uint_32 x = 0; x < width; ++x) {
            // QRgb is read as a number, so byte order does not matter: 0xff102030 gives the bytes
            // 10, 20, 30 in hex.
            const QRgb p = src[x];
            *dst++ = static_cast<png_byte>(qRed(p));
            *dst++ = static_cast<png_byte>(qGreen(p));
            *dst++ = static_cast<png_byte>(qBlue(p));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

QByteArray EncodePagePng(const QImage& image) {
    QByteArray out;
    if (image.hasAlphaChannel()) {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "PNG").write(image)) out.clear();
        return out;
    }
    const QImage rgb32 = image.format() == QImage::Format_RGB32
                             ? image
                             : image.convertToFormat(QImage::Format_RGB32);
    std::vector<png_byte> row(static_cast<size_t>(rgb32.width()) * 3);
    // A first guess at one eighth of the raw size, to save regrowing: 800 x 600 pixels give 2400 *
    // 600 / 8 + 1024 = 181024 bytes. A larger result still fits, as the array grows.
    out.reserve(static_cast<qsizetype>(row.size()) * rgb32.height() / 8 + 1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order matters: WritePng runs only when both structures exist and the image is not null.
    const bool ok =
        png && info && !rgb32.isNull() && WritePng(png, info, TPngJob{&rgb32, &out, &row});
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Drops the part already written before a failure, so callers can take empty as the sign of an
    // error.
    if (!ok) out.clear();
    return out;
}

void WriteFileBytes(TAtomicFile& file, const QByteArray& bytes) {
    // No encoder gives an empty file: that is the encoder's failure.
    if (bytes.isEmpty()) file.Fail(0);
    file.Write(bytes.constData(), static_cast<size_t>(bytes.size()));
    file.Prepare();
}

void SaveFileBytes(const QByteArray& bytes, const QString& path) {
    TAtomicFile file(FileSystemPath(path));
    WriteFileBytes(file, bytes);
    file.Commit();
}

bool PdfIsComplete(const std::string& path) {
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray all = f.readAll();
    // Only the end matters here: the marker, the offset and "startxref" fit in 64 bytes, and
    // trimming allows a final line break.
    QByteArray tail = all.right(64).trimmed();
    if (!tail.endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    // For "startxref", 1234 and "%%EOF" on three lines, the tail is 20 bytes and `at` is 0, so
    // mid(9, 6) trims to 1234.
    const qlonglong xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    // If 10 bytes were lost earlier, the table sits at 1224 and offset 1234 no longer reads
    // "xref". Only a plain table passes, not a cross-reference stream.
    return ok && xref >= 0 && xref < all.size() && all.mid(xref, 4) == "xref";
}
