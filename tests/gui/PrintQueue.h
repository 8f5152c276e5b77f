#pragma once
// The private print server of scripts/cups.sh as the tests see it: queues of their own on its
// cups-pdf device, the jobs they took and the PDF files cups-pdf wrote for them.
//
// Each test makes its own queue, so that tests running side by side never see each other's
// jobs and a test may stop or remove its queue without disturbing the others.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <optional>

#include "gui/OutputFileChecks.h"

struct TCupsServer {
    QString DefaultQueue;   // ampernik-pdf, the server's default printer
    QString PdfDir;         // where cups-pdf writes <title>-job_<id>.pdf
    QString Device;         // cups-pdf:/<instance>
    QString FailingDevice;  // a cups-pdf instance whose every job fails
    QString Ppd;

    // The server the environment points at; nothing when the tests run without one.
    static std::optional<TCupsServer> FromEnvironment() {
        TCupsServer s{qEnvironmentVariable("AMPERNIK_CUPS_QUEUE"),
                      qEnvironmentVariable("AMPERNIK_CUPS_PDF_DIR"),
                      qEnvironmentVariable("AMPERNIK_CUPS_DEVICE"),
                      qEnvironmentVariable("AMPERNIK_CUPS_FAILING_DEVICE"),
                      qEnvironmentVariable("AMPERNIK_CUPS_PPD")};
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || s.DefaultQueue.isEmpty() ||
            s.PdfDir.isEmpty() || s.Device.isEmpty() || s.FailingDevice.isEmpty() ||
            s.Ppd.isEmpty())
            return std::nullopt;
        return s;
    }
};

inline const char* kNoCupsServer =
    "no private print server: run the tests through scripts/test.sh as root "
    "(scripts/cups.sh start, then eval \"$(scripts/cups.sh env)\")";

// Runs a CUPS command-line tool against the private server; its standard output, or nothing
// when it fails.
inline std::optional<QString> CupsTool(const QString& tool, const QStringList& args) {
    QProcess p;
    QString program = tool;
    if (QFileInfo::exists("/usr/sbin/" + tool)) program = "/usr/sbin/" + tool;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The ids of the queue's jobs: those the server finished with (completed, cancelled or
// aborted), or those still waiting or printing.
inline QList<int> CupsJobs(const QString& queue, bool finished) {
    QStringList args{"-o", queue};
    if (finished) args = QStringList{"-W", "completed"} + args;
    QList<int> ids;
    const QRegularExpression re("^" + QRegularExpression::escape(queue) + "-(\\d+)\\s");
    for (const QString& line : CupsTool("lpstat", args).value_or(QString()).split('\n')) {
        const auto m = re.match(line);
        if (m.hasMatch()) ids << m.captured(1).toInt();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Waits for the PDF file cups-pdf writes for job `id`; empty when none comes.
inline QString WaitForJobPdf(const TCupsServer& server, int id, qint64 timeoutMs = 90000) {
    QElapsedTimer t;
    t.start();
    const QString pattern = QString("*-job_%1.pdf").arg(id);
    do {
        const QStringList files = QDir(server.PdfDir).entryList({pattern}, QDir::Files);
        // cups-pdf writes the file through Ghostscript: wait until pdfinfo can read it.
        if (!files.isEmpty()) {
            const QString path = QDir(server.PdfDir).filePath(files.first());
            if (PdfPages(path) > 0) return path;
        }
        QThread::msleep(100);
    } while (t.elapsed() < timeoutMs);
    return {};
}

class TTestQueue {
public:
    // On the server's printing device, or on its failing one.
    TTestQueue(const TCupsServer& server, const QString& tag, bool failing = false)
        : server_(server),
          name_(QString("ampernik-%1-%2").arg(tag).arg(QCoreApplication::applicationPid())) {
        // Set up as scripts/cups.sh sets up the default queue: poppler's cairo instead of
        // Ghostscript for the PostScript stage keeps the text layer readable.
        Ok = CupsTool("lpadmin",
                      {"-p", name_, "-E", "-v", failing ? server_.FailingDevice : server_.Device,
                       "-P", server_.Ppd, "-o", "printer-error-policy=abort-job", "-o",
                       "pdftops-renderer-default=pdftocairo"})
                 .has_value();
    }
    ~TTestQueue() {
        if (!removed_) CupsTool("lpadmin", {"-x", name_});
    }
    TTestQueue(const TTestQueue&) = delete;
    TTestQueue& operator=(const TTestQueue&) = delete;

    bool Ok = false;
    const QString& Name() const { return name_; }

    bool Disable() { return CupsTool("cupsdisable", {name_}).has_value(); }
    bool Reject() { return CupsTool("cupsreject", {name_}).has_value(); }
    bool Remove() {
        removed_ = CupsTool("lpadmin", {"-x", name_}).has_value();
        return removed_;
    }

    // Waits until the queue has finished `count` jobs in all and has none left waiting, then
    // for the PDF file of each finished job, in job order. A job without its file gives an
    // empty path.
    QStringList WaitForPdfs(int count, int timeoutMs = 90000) const {
        QElapsedTimer t;
        t.start();
        QList<int> done;
        while (t.elapsed() < timeoutMs) {
            done = CupsJobs(name_, true);
            if (done.size() >= count && CupsJobs(name_, false).isEmpty()) break;
            QThread::msleep(100);
        }
        QStringList paths;
        for (int id : done) paths << WaitForJobPdf(server_, id, timeoutMs - t.elapsed());
        return paths;
    }

private:
    TCupsServer server_;
    QString name_;
    bool removed_ = false;
};

// The text layer of a PDF file, by pdftotext.
inline QString PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
