#pragma once
// The menu of a button with an arrow beside it opens from the keyboard as a drop-down list
// does: Down or Alt+Down on the focused button. Without it the arrow's menu is mouse only.
class QToolButton;

void OpenMenuFromKeyboard(QToolButton* button);
