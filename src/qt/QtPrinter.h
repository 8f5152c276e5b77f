#pragma once
// The printing service on QPrinter: the system's printer (CUPS) or a PDF file, always A4
// portrait. The printer set-up dialog works on Printer() directly.
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>

#include "platform/Printer.h"
#include "platform/SafeFile.h"
#include "qt/QtCanvas.h"

class TQtPrinter : public TPrinter {
public:
    TQtPrinter();
    ~TQtPrinter() override;

    // Prints into a PDF file instead of a printer (empty path: back to the printer). A PDF file,
    // named here or in the print dialog, is written to a temporary beside it and replaces the
    // file only when complete (EndDoc throws EInOutError otherwise).
    void SetPdfOutput(const QString& path);
    QPrinter& Printer() { return FPrinter; }

    void Refresh() override;
    bool DeviceSettings(TPrinterDeviceSettings& settings) override;
    int32_t DpiX() const override;
    int32_t DpiY() const override;
    int32_t PhysicalOffsetX() const override;
    int32_t PhysicalOffsetY() const override;
    int32_t PageWidth() const override;
    int32_t PageHeight() const override;
    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return FPainter != nullptr; }
    TCanvas* Canvas() override { return FCanvas.get(); }

private:
    void RestorePdfPath();

    QPrinter FPrinter;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TQtCanvas> FCanvas;
    std::unique_ptr<TAtomicFile> FFile;  // the PDF being written
    QString FPdfPath;                    // its name, while the printer writes the temporary
};
