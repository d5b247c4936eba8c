#pragma once
// The keyboard's place drawn on a push button: a dotted frame inside the
// button that has the focus, so that a player who moves with Tab sees which
// button Return and Space will press. The widget style alone draws the
// focused button just as it draws the default one.

class QAbstractButton;

namespace platform {

// How far inside the button's edge the frame's dots run, in pixels.
inline constexpr int kFocusFrameInset = 4;

// Draws the dotted focus frame on the button whenever it has the focus.
void DrawFocusFrame(QAbstractButton* button);

}  // namespace platform
