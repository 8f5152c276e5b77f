#pragma once
// Work that the first paint of a window does not need waits for it: the actions run, in the
// order they were added, from the event loop once the watched window's first paint is done.
// For timing the start-up (bench/startup.sh) the program can end there instead.
#include <QObject>
#include <functional>
#include <vector>

class TAfterFirstPaint : public QObject {
public:
    // Watches `window` from now on; the watcher must outlive the window's first paint.
    void Watch(QObject& window) { window.installEventFilter(this); }
    void Add(std::function<void()> action) { actions_.push_back(std::move(action)); }
    // The event loop ends after the first paint and the actions never run.
    void EndThere() { end_ = true; }
    bool Painted() const { return done_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::function<void()>> actions_;
    bool end_ = false;
    bool done_ = false;
};
