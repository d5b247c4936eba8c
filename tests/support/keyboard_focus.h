#pragma once
// The keyboard in a box as the player meets it: where his keys go, and
// whether the focus is drawn on a button.

class QImage;
class QRect;
class QWidget;

// The widget of the window that has the focus, which the player's keys go to
// (the window itself when none has it).
QWidget* KeyTarget(QWidget* window);

// The dots of a focus frame down a button's left side, inside its edge, in a
// picture of its window (the button's place given in the window's pixels).
int FocusDots(const QImage& window, const QRect& button);
