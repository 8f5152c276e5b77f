#pragma once
// Helpers the window tests share: reading back what print and export wrote, an error box that
// records instead of showing, and file dialogs that answer only the bitmap export.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "qt/CommandGuard.h"
#include "qt/QtDialogs.h"

// Bits per pixel from the BMP header; -1 when the file is no BMP.
inline int BmpBitsPerPixel(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray h = f.read(30);
    if (h.size() < 30 || h[0] != 'B' || h[1] != 'M') return -1;
    return static_cast<unsigned char>(h[28]) | (static_cast<unsigned char>(h[29]) << 8);
}

// One field of pdfinfo's report ("Pages", "Page size", ...); empty when it is missing.
inline QString PdfInfo(const QString& path, const QString& field) {
    QProcess p;
    p.start("pdfinfo", {path});
    if (!p.waitForFinished(20000)) return {};
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(field + ":")) return line.mid(field.size() + 1).trimmed();
    return {};
}

inline int PdfPages(const QString& path) {
    const QString v = PdfInfo(path, "Pages");
    return v.isEmpty() ? -1 : v.toInt();
}

class TRecordedErrors : public IErrorBox {
public:
    QStringList Texts;
    void ShowError(const QString& text) override { Texts << text; }
};

// The bitmap export saves to `Bitmap` (cancelled while it is empty); opening and saving a
// circuit are cancelled.
class TBitmapDialogs : public IFileDialogs {
public:
    std::optional<QString> Bitmap;
    std::optional<QString> OpenCircuit(QWidget*) override { return std::nullopt; }
    std::optional<QString> SaveCircuit(QWidget*) override { return std::nullopt; }
    std::optional<QString> SaveBitmap(QWidget*) override { return Bitmap; }
};
