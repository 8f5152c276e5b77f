#pragma once
// The printing service on QPrinter: the system's printer (CUPS) or a PDF file, always A4
// portrait. The printer set-up dialog works on Printer() directly.
//
// A CUPS queue is checked before the job (it exists, is not stopped and takes jobs) and after
// it (the server took the job, the queue was not stopped meanwhile and the job did not fail);
// each problem is an EPrinterError naming the queue. A job found waiting in a stopped queue is
// cancelled, so that a job reported as failed never prints later.
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Printer.h"
#include "platform/SafeFile.h"
#include "qt/QtCanvas.h"

class TQtPrinter final : public TPrinter {
public:
    TQtPrinter();
    ~TQtPrinter() override;

    // Prints into a PDF file instead of a printer (empty path: back to the printer). A PDF file,
    // named here or in the print dialog, is written to a temporary beside it and replaces the
    // file only when complete (EndDoc throws EInOutError otherwise).
    void SetPdfOutput(const QString& path);
    // Prints on the named queue, or on the default one when the name is empty; throws when
    // there is no such queue.
    void SetQueue(const QString& name);
    QString QueueName() const { return Qp().printerName(); }
    // The CUPS job of the last EndDoc on a queue, 0 when the server no longer knows it.
    int LastJobId() const { return FJobId; }
    QPrinter& Printer() { return Qp(); }
    // How long EndDoc waits for a CUPS job to be printed (0: only until the server took it).
    // A job still waiting after that counts as printed.
    void SetJobWait(int milliseconds) { FJobWaitMs = milliseconds; }
    // Called when a PDF is complete, before it replaces its file: a throw there leaves the
    // previous file as it was (a caller that knows Qt drew less than asked, for one).
    void SetPdfCheck(std::function<void()> check) { FPdfCheck = std::move(check); }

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
    bool OnQueue() const { return Qp().outputFormat() == QPrinter::NativeFormat; }
    void CheckQueue() const;
    void CheckJob();

    QPrinter& Qp() const;

    mutable std::unique_ptr<QPrinter> FPrinter;
    int FJobWaitMs = 0;
    std::function<void()> FPdfCheck;
    int FJobBefore = 0;  // the newest job of ours on the queue when the job began
    int FJobId = 0;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TQtCanvas> FCanvas;
    std::unique_ptr<TAtomicFile> FFile;  // the PDF being written
    QString FPdfPath;                    // its name, while the printer writes the temporary
};
