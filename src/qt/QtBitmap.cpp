#include "qt/QtBitmap.h"

#include "platform/Errors.h"
#include "qt/QtSafeSave.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

QImage BitmapToQImage(const TBitmap& bitmap) {
    if (bitmap.Empty() || bitmap.Pixels.size() < static_cast<size_t>(bitmap.Width) *
                                                     static_cast<size_t>(bitmap.Height))
        return QImage();
    QImage img(bitmap.Width, bitmap.Height, QImage::Format_RGB32);
    if (img.isNull()) return img;
    const uint32_t* src = bitmap.Pixels.data();
    for (int y = 0; y < bitmap.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < bitmap.Width; ++x) {
            const uint32_t c = *src++;
            line[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                           static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return img;
}

TBitmap QImageToBitmap(const QImage& image) {
    TBitmap b;
    if (image.isNull()) return b;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    b.Width = img.width();
    b.Height = img.height();
    b.Pixels.resize(static_cast<size_t>(b.Width) * static_cast<size_t>(b.Height));
    uint32_t* dst = b.Pixels.data();
    for (int y = 0; y < b.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < b.Width; ++x) {
            const QRgb c = line[x];
            *dst++ = static_cast<uint32_t>(qRed(c)) | (static_cast<uint32_t>(qGreen(c)) << 8) |
                     (static_cast<uint32_t>(qBlue(c)) << 16);
        }
    }
    return b;
}

bool LoadBmp(const QString& path, TBitmap& bitmap) {
    // Read as any input is: a FIFO named like the picture must not hang the start-up. The
    // board picture is a few hundred kilobytes; nothing the program shows needs more than this.
    constexpr size_t kMaxPictureBytes = size_t{64} << 20;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadRegularFile(FileSystemPath(path), kMaxPictureBytes);
    } catch (const EInOutError&) {
        bitmap = TBitmap{};
        return false;
    }
    // A bitmap first, by Qt's own reader and no other: asking the image plugins whether they
    // know the format loads every one of them. Any other picture format still reads.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader bmp(&buffer, "bmp");
    bmp.setAutoDetectImageFormat(false);
    QImage img = bmp.read();
    if (img.isNull() && !img.loadFromData(data)) {
        bitmap = TBitmap{};
        return false;
    }
    bitmap = QImageToBitmap(img);
    return true;
}

bool SaveBmp(const QString& path, const QImage& image) {
    if (image.isNull()) return false;
    // RGB888 makes Qt's writer produce the 24-bit form.
    SaveImageFile(image.convertToFormat(QImage::Format_RGB888), path, "bmp");
    return true;
}

bool SaveBmp(const QString& path, const TBitmap& bitmap) {
    return SaveBmp(path, BitmapToQImage(bitmap));
}
