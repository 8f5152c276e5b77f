#include "qt/QtPrinter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include "qt/QtFonts.h"
#include "qt/QtSafeSave.h"

namespace {

const char* kNoPrinter = "There is no default printer currently selected";
const char* kNotValid = "Printer selected is not valid";

}  // namespace

TQtPrinter::TQtPrinter() : FPrinter(QPrinter::HighResolution) {}

TQtPrinter::~TQtPrinter() {
    if (FPainter) Abort();
}

void TQtPrinter::SetPdfOutput(const QString& path) {
    if (path.isEmpty()) {
        FPrinter.setOutputFileName(QString());
        FPrinter.setOutputFormat(QPrinter::NativeFormat);
    } else {
        FPrinter.setOutputFormat(QPrinter::PdfFormat);
        FPrinter.setOutputFileName(path);
    }
}

void TQtPrinter::Refresh() {
    if (FPrinter.outputFormat() == QPrinter::NativeFormat) {
        if (FPrinter.printerName().isEmpty()) {
            const QPrinterInfo def = QPrinterInfo::defaultPrinter();
            if (def.isNull()) throw EPrinterError(kNoPrinter);
            FPrinter.setPrinterName(def.printerName());
        }
        if (!FPrinter.isValid()) throw EPrinterError(kNotValid);
    }
    // The sheet is always A4 portrait; a PDF has no unprintable margin.
    FPrinter.setPageSize(QPageSize(QPageSize::A4));
    FPrinter.setPageOrientation(QPageLayout::Portrait);
    if (FPrinter.outputFormat() == QPrinter::PdfFormat)
        FPrinter.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool TQtPrinter::DeviceSettings(TPrinterDeviceSettings& settings) {
    settings.Copies = FPrinter.copyCount();
    settings.Color = FPrinter.colorMode() == QPrinter::Color;
    const QString name = FPrinter.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("PDF")
                                                                        : FPrinter.printerName();
    settings.DeviceName = name.left(32).toStdString();
    return true;
}

int32_t TQtPrinter::DpiX() const {
    return FPrinter.logicalDpiX();
}
int32_t TQtPrinter::DpiY() const {
    return FPrinter.logicalDpiY();
}

int32_t TQtPrinter::PhysicalOffsetX() const {
    return FPrinter.pageRect(QPrinter::DevicePixel).toRect().left();
}
int32_t TQtPrinter::PhysicalOffsetY() const {
    return FPrinter.pageRect(QPrinter::DevicePixel).toRect().top();
}
int32_t TQtPrinter::PageWidth() const {
    return FPrinter.pageRect(QPrinter::DevicePixel).toRect().width();
}
int32_t TQtPrinter::PageHeight() const {
    return FPrinter.pageRect(QPrinter::DevicePixel).toRect().height();
}

void TQtPrinter::BeginDoc(const std::string& title) {
    if (FPainter) throw EPrinterError("Printing in progress");
    FPrinter.setDocName(ToQString(title, false));
    if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty()) {
        // Checks the folder and the target, and says why when they do not do.
        FPdfPath = FPrinter.outputFileName();
        FFile = std::make_unique<TAtomicFile>(FileSystemPath(FPdfPath));
        FPrinter.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(FFile->TempPath())));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&FPrinter)) {
        if (FFile) {
            RestorePdfPath();
            FFile->Fail(0);
        }
        throw EPrinterError(kNotValid);
    }
    FPainter = std::move(painter);
    FCanvas = std::make_unique<TQtCanvas>(FPainter.get(), FPrinter.logicalDpiY());
}

void TQtPrinter::NewPage() {
    if (!FPainter) throw EPrinterError("Printer is not currently printing");
    if (!FPrinter.newPage()) throw EPrinterError(kNotValid);
}

void TQtPrinter::EndDoc() {
    if (!FPainter) throw EPrinterError("Printer is not currently printing");
    FCanvas.reset();
    const bool ended = FPainter->end();
    FPainter.reset();
    if (FFile) {
        std::unique_ptr<TAtomicFile> file = std::move(FFile);
        RestorePdfPath();
        if (!ended || !PdfIsComplete(file->TempPath())) file->Fail(0);
        file->Commit();
    }
}

void TQtPrinter::RestorePdfPath() {
    FPrinter.setOutputFileName(FPdfPath);
    FPdfPath.clear();
}

void TQtPrinter::Abort() {
    FCanvas.reset();
    if (FPainter) {
        FPrinter.abort();
        FPainter->end();
        FPainter.reset();
    }
    if (FFile) {
        FFile.reset();  // removes the temporary
        RestorePdfPath();
    }
}
