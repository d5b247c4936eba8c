#pragma once
// The pointer put on a window's button once the window stands where it is
// drawn on the screen.

#include <QPointF>

class QWidget;

namespace platform {

// Puts the pointer on `target` (a control of `window`) once the window is on
// the screen: when it first becomes active, since the desktop frames a
// window and lays it out after it is shown (never before, where the frame
// would then push the button away from the pointer), and, where no window
// manager frames windows (a headless run), once it has been shown. Asked
// while the window is already shown, the shown case counts from then; a
// window that is already active gets the pointer at once. The spot is
// `within` the target as fractions of its width and height (its centre
// unless told). A window holds one such request: a later one takes the place
// of one still waiting, so the pointer ends where the window last asked.
// Every window and box of the game that puts the pointer on its buttons
// goes through here.
void PointAtOnceShown(QWidget* window, QWidget* target, QPointF within = QPointF(0.5, 0.5));

}  // namespace platform
