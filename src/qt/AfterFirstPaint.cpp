#include "qt/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

bool TAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !done_) {
        done_ = true;
        // Posted, not run here: the painted picture reaches the screen first.
        if (end_)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        else
            for (auto& action : actions_) QTimer::singleShot(0, qApp, std::move(action));
        actions_.clear();
    }
    return QObject::eventFilter(watched, event);
}
