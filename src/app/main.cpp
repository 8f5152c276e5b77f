// The editor program: the main window, then the element list window, then the results preview
// window (both hidden), and the event loop until the main window closes.
#include <QApplication>
#include <QTimer>

#include "editor/AmpernikU.h"
#include "results/ElmU.h"
#include "results/ViewU.h"

namespace {

// The last line of the general error handler: an event handler outside the guarded commands
// that throws still only ends that event.
class TAmpernikApplication : public QApplication {
public:
    using QApplication::QApplication;
    TCommandGuard* Guard = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (Guard) Guard->ReportCurrentException();
            return false;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    TAmpernikApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ampernik"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("ampernik")));

    TAmpernikF mainWindow;
    app.Guard = &mainWindow.Guard();
    TElmF elementList(mainWindow.Editor());
    mainWindow.SetElementListWindow(&elementList);
    TViewF preview(mainWindow.Editor());
    mainWindow.SetPreviewWindow(&preview);

    QObject::connect(&mainWindow, &TAmpernikF::Closed, &app, &QApplication::quit);
    mainWindow.show();
    QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.ReportStartupProblems(); });
    return app.exec();
}
