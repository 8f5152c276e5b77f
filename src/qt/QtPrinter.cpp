#include "qt/QtPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QThread>

#include "qt/CupsQueue.h"
#include "qt/QtFonts.h"
#include "qt/QtOutputTexts.h"
#include "qt/QtSafeSave.h"

namespace {

const char* kNoPrinter = "There is no default printer currently selected";
const char* kNotValid = "Printer selected is not valid";

std::string Named(TQtOutputText id, const QString& queue) {
    return Text(id, {queue.toStdString()});
}

// The CUPS queue of a printer name: an lpoptions instance ("queue/instance") prints on its queue.
std::string CupsQueueOf(const QString& printerName) {
    // "office/draft" gives "office"; a name without a slash comes back whole.
    return printerName.section('/', 0, 0).toStdString();
}

std::string WithCause(std::string text, const std::string& cause) {
    if (!cause.empty()) text += ": " + cause;
    return text;
}

}  // namespace

TQtPrinter::TQtPrinter() = default;

QPrinter& TQtPrinter::Qp() const {
    // Made on first use: finding the system's printers costs the start-up several
    // milliseconds, and most sessions never print.
    if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *FPrinter;
}

TQtPrinter::~TQtPrinter() {
    // A document left open is dropped, not finished, so a half-written PDF does not replace its
    // target.
    if (FPainter) Abort();
}

void TQtPrinter::SetPdfOutput(const QString& path) {
    if (path.isEmpty()) {
        Qp().setOutputFileName(QString());
        Qp().setOutputFormat(QPrinter::NativeFormat);
    } else {
        // The format is set explicitly, so a path without a .pdf suffix still produces a PDF.
        Qp().setOutputFormat(QPrinter::PdfFormat);
        Qp().setOutputFileName(path);
    }
}

void TQtPrinter::SetQueue(const QString& name) {
    // Leaves PDF mode first; the check at the end of this method requires the native format.
    SetPdfOutput(QString());
    const QString queue = name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name;
    if (queue.isEmpty()) throw EPrinterError(std::string(Text(TQtOutputText::NoDefaultPrinter)));
    // QPrinter keeps its previous printer when it does not know the name.
    if (QPrinterInfo::printerInfo(queue).isNull())
        throw EPrinterError(Named(TQtOutputText::NoPrinter, queue));
    Qp().setPrinterName(queue);
    if (Qp().printerName() != queue || Qp().outputFormat() != QPrinter::NativeFormat)
        throw EPrinterError(Named(TQtOutputText::NoPrinter, queue));
}

void TQtPrinter::Refresh() {
    if (Qp().outputFormat() == QPrinter::NativeFormat) {
        if (Qp().printerName().isEmpty()) {
            const QPrinterInfo def = QPrinterInfo::defaultPrinter();
            if (def.isNull()) throw EPrinterError(kNoPrinter);
            Qp().setPrinterName(def.printerName());
        }
        if (!Qp().isValid()) throw EPrinterError(kNotValid);
        // Only a real queue is asked about; with PDF output this whole block is skipped and CUPS
        // is not needed.
        CheckQueue();
    }
    // The sheet is always A4 portrait; a PDF has no unprintable margin.
    Qp().setPageSize(QPageSize(QPageSize::A4));
    Qp().setPageOrientation(QPageLayout::Portrait);
    if (Qp().outputFormat() == QPrinter::PdfFormat)
        Qp().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool TQtPrinter::DeviceSettings(TPrinterDeviceSettings& settings) {
    settings.Copies = Qp().copyCount();
    settings.Color = Qp().colorMode() == QPrinter::Color;
    const QString name =
        Qp().outputFormat() == QPrinter::PdfFormat ? QStringLiteral("PDF") : Qp().printerName();
    // The cut counts UTF-16 units before the conversion, so a name with Polish letters can take
    // more than 32 bytes in the result.
    settings.DeviceName = name.left(32).toStdString();
    return true;
}

int32_t TQtPrinter::DpiX() const {
    return Qp().logicalDpiX();
}
int32_t TQtPrinter::DpiY() const {
    return Qp().logicalDpiY();
}

int32_t TQtPrinter::PhysicalOffsetX() const {
    // The printable area's left edge, measured in device pixels from the paper's edge, is the
    // unprintable margin. After Refresh it is 0 for a PDF, whose margins are set to zero.
    return Qp().pageRect(QPrinter::DevicePixel).toRect().left();
}
int32_t TQtPrinter::PhysicalOffsetY() const {
    return Qp().pageRect(QPrinter::DevicePixel).toRect().top();
}
int32_t TQtPrinter::PageWidth() const {
    return Qp().pageRect(QPrinter::DevicePixel).toRect().width();
}
int32_t TQtPrinter::PageHeight() const {
    return Qp().pageRect(QPrinter::DevicePixel).toRect().height();
}

void TQtPrinter::BeginDoc(const std::string& title) {
    if (FPainter) throw EPrinterError("Printing in progress");
    Qp().setDocName(ToQString(title, false));
    if (Qp().outputFormat() == QPrinter::PdfFormat && !Qp().outputFileName().isEmpty()) {
        // Checks the folder and the target, and says why when they do not do.
        FPdfPath = Qp().outputFileName();
        FFile = std::make_unique<TAtomicFile>(FileSystemPath(FPdfPath));
        // From here QPrinter writes to the temporary, and FPdfPath keeps the user's name until
        // RestorePdfPath puts it back.
        Qp().setOutputFileName(QFile::decodeName(QByteArray::fromStdString(FFile->TempPath())));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&Qp())) {
        if (FFile) {
            // The name is put back before the error leaves, so the printer does not stay pointed
            // at the temporary.
            RestorePdfPath();
            FFile->Fail(0);
        }
        throw EPrinterError(kNotValid);
    }
    // Stored only after begin() succeeded, so a failed start leaves Printing() false.
    FPainter = std::move(painter);
    FCanvas = std::make_unique<TQtCanvas>(FPainter.get(), Qp().logicalDpiY());
    if (OnQueue()) {
        const auto newest = CupsNewestJob(CupsQueueOf(Qp().printerName()));
        // CheckJob takes only a higher number for the new job; 0 stands for a queue with no
        // earlier job.
        FJobBefore = newest ? newest->Id : 0;
    }
}

void TQtPrinter::NewPage() {
    if (!FPainter) throw EPrinterError("Printer is not currently printing");
    if (Qp().newPage()) return;
    if (FFile) {
        // Qt's PDF writer fails a new page when it cannot write the last one out: the file's
        // own message (a full disk, most often) says what happened.
        std::unique_ptr<TAtomicFile> file = std::move(FFile);
        Abort();
        file->Fail(0);
    }
    throw EPrinterError(kNotValid);
}

void TQtPrinter::EndDoc() {
    if (!FPainter) throw EPrinterError("Printer is not currently printing");
    FCanvas.reset();
    const bool ended = FPainter->end();  // for a queue, this hands the job to CUPS
    FPainter.reset();
    if (FFile) {
        std::unique_ptr<TAtomicFile> file = std::move(FFile);
        RestorePdfPath();
        if (!ended || !PdfIsComplete(file->TempPath())) file->Fail(0);
        if (FPdfCheck) FPdfCheck();  // a throw removes the temporary with `file`
        file->Commit();
    }
    if (OnQueue()) CheckJob();
}

void TQtPrinter::RestorePdfPath() {
    Qp().setOutputFileName(FPdfPath);
    FPdfPath.clear();
}

void TQtPrinter::CheckQueue() const {
    // The queue may have been stopped or removed since the printer set-up dialog.
    const QString name = Qp().printerName();
    std::string problem;
    // An empty state means that the queue could not be read, and `problem` then carries the
    // reason. With a state, the queue's own message is the cause given.
    const auto state = CupsQueueState(CupsQueueOf(name), &problem);
    if (!state) throw EPrinterError(WithCause(Named(TQtOutputText::NoPrinter, name), problem));
    if (!state->Enabled)
        throw EPrinterError(WithCause(Named(TQtOutputText::PrinterStopped, name), state->Message));
    if (!state->Accepting)
        throw EPrinterError(
            WithCause(Named(TQtOutputText::PrinterNotAccepting, name), state->Message));
}

void TQtPrinter::CheckJob() {
    const QString name = Qp().printerName();
    const std::string queue = CupsQueueOf(name);
    // Qt submits the job without looking at the answer; the answer is still this thread's
    // last CUPS request.
    const std::string refused = CupsLastProblem();
    if (!refused.empty())
        throw EPrinterError(WithCause(Named(TQtOutputText::JobRefused, name), refused));
    const auto job = CupsNewestJob(queue);
    FJobId = 0;
    // A server that keeps no job history forgets a job once it is printed: then its answer
    // to the submission is all there is.
    if (!job || job->Id <= FJobBefore) return;
    FJobId = job->Id;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const std::optional<TCupsJobState> st = CupsJobState(queue, job->Id);
        // A job the server no longer knows counts as printed, for the same reason as above.
        if (!st || *st == TCupsJobState::Completed) return;
        if (*st == TCupsJobState::Canceled || *st == TCupsJobState::Aborted)
            throw EPrinterError(
                Text(TQtOutputText::JobNotPrinted, {std::to_string(job->Id), name.toStdString()}));
        std::string problem;
        const auto qs = CupsQueueState(queue, &problem);
        // A job can sit waiting in a halted queue without being stopped itself, so the queue's
        // state is looked at as well. A queue that can't be read counts as halted.
        if (*st == TCupsJobState::Stopped || !qs || !qs->Enabled) {
            CupsCancelJob(queue, job->Id);
            throw EPrinterError(WithCause(
                Text(TQtOutputText::PrinterHalted, {name.toStdString(), std::to_string(job->Id)}),
                qs ? qs->Message : problem));
        }
        // Tested after the states, so a wait of 0 still looks at the job once. A wait of 250 ms
        // looks at about 0, 100, 200 and 300 ms, then returns without an error.
        if (waited.elapsed() >= FJobWaitMs) return;
        QThread::msleep(100);
    }
}

void TQtPrinter::Abort() {
    FCanvas.reset();
    if (FPainter) {
        // Comes before end(), which would otherwise finish the document and hand it to CUPS.
        Qp().abort();
        FPainter->end();
        FPainter.reset();
    }
    if (FFile) {
        FFile.reset();  // removes the temporary
        RestorePdfPath();
    }
}
