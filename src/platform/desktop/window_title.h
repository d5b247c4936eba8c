#pragma once
// Fixed-size windows and their titles: the window manager cuts a title that
// is wider than its window, so a narrow box takes the width its title needs.

class QString;
class QWidget;

namespace platform {

// Sets a window's title. A window without one shows an empty title bar: left
// empty, the title would be filled with the program's name by the toolkit.
void SetTitle(QWidget* window, const QString& title);

// Gives a fixed-size window the size width x height, or more width when its
// title needs it in the desktop's title font with room for the frame's icon
// and buttons; the contents are then centred in the wider window. A second
// call moves the contents only by the difference.
void FitTitle(QWidget* window, int width, int height);

// For a window whose contents were just placed afresh: the next FitTitle
// moves them by the whole shift its title needs, not by a difference.
void ForgetTitleFit(QWidget* window);

// The same each time the window is shown or its title changes, from the size
// the window was given itself.
void KeepTitleWhole(QWidget* window);

// The width the window has once shown: wider than it is now when it keeps
// its title whole and the title needs more room.
int ShownWidth(const QWidget* window);

// The frame's icon and buttons beside the title, in pixels.
inline constexpr int kTitleFrameAllowance = 110;

}  // namespace platform
