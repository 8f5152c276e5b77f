#include "qt/MenuKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {

class TMenuKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* b = qobject_cast<QToolButton*>(watched);
        const auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods =
            k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (!b || !b->menu() || k->key() != Qt::Key_Down ||
            (mods != Qt::NoModifier && mods != Qt::AltModifier))
            return false;
        b->showMenu();
        return true;
    }
};

}  // namespace

void OpenMenuFromKeyboard(QToolButton* button) {
    if (!button) return;
    // Owned by the button: it goes with it.
    button->installEventFilter(new TMenuKeys(button));
}
