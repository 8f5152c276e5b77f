#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "qt/AfterFirstPaint.h"

namespace {

// A window that writes into the shared log when it paints.
class TLoggingWindow : public QWidget {
public:
    explicit TLoggingWindow(std::string& log) : log_(log) { resize(80, 60); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        log_ += "paint ";
    }

private:
    std::string& log_;
};

// Runs the event loop until `done` or five seconds have passed.
void SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

// Nothing runs before the window has painted; then every action runs once, in order, and a
// later paint runs nothing again.
TEST(AfterFirstPaint, ActionsRunOnceInOrderAfterTheFirstPaint) {
    std::string log;
    TLoggingWindow window(log);
    TAfterFirstPaint after;
    after.Add([&] { log += "a "; });
    after.Add([&] { log += "b "; });
    after.Watch(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(log, "");
    EXPECT_FALSE(after.Painted());

    window.show();
    SpinUntil([&] { return log.find("b ") != std::string::npos; });
    EXPECT_TRUE(after.Painted());
    EXPECT_EQ(log.substr(0, 6), "paint ") << log;
    EXPECT_NE(log.find("a b "), std::string::npos) << log;

    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, "paint a b paint ");
}

// Timing the start-up: the event loop ends at the first paint and the actions never run.
TEST(AfterFirstPaint, EndThereQuitsTheLoopInsteadOfRunningTheActions) {
    std::string log;
    TLoggingWindow window(log);
    TAfterFirstPaint after;
    after.Add([&] { log += "late "; });
    after.EndThere();
    after.Watch(window);
    window.show();
    // Only a quit ends exec(); the guard timer fails the test rather than hanging it.
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    QCoreApplication::exec();
    EXPECT_FALSE(guardFired);
    EXPECT_TRUE(after.Painted());
    EXPECT_EQ(log.find("late"), std::string::npos) << log;
}
