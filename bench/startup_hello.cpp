// The yardstick for the start-up time: a Qt Widgets main window of 800 × 600 (about the
// program's 1049 × 534) with a label, started like the program. With
// AMPERNIK_EXIT_AFTER_FIRST_PAINT set it ends once its first paint is done, as the program does
// (bench/startup.sh times both).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

class TFirstPaintQuit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("Witaj"), &window);
    window.setCentralWidget(label);
    window.resize(800, 600);
    TFirstPaintQuit quit;
    if (qEnvironmentVariableIsSet("AMPERNIK_EXIT_AFTER_FIRST_PAINT"))
        window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
