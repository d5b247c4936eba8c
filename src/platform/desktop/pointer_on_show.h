#pragma once
// The pointer put on a window's button once the window stands where it is
// drawn on the screen.

class QWidget;

namespace platform {

// Puts the pointer on the centre of `target` (a control of `window`) once the
// window is on the screen: when it first becomes active, since the desktop
// frames a window and lays it out after it is shown (never before, where the
// frame would then push the button away from the pointer), and, where no
// window manager frames windows (a headless run), once it has been shown.
// Asked while the window is already shown, the shown case counts from then;
// a window that is already active gets the pointer at once.
void PointAtOnceShown(QWidget* window, QWidget* target);

}  // namespace platform
