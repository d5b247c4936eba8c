#include "tests/support/keyboard_focus.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include "platform/desktop/focus_frame.h"

QWidget* KeyTarget(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus ? focus : window;
}

int FocusDots(const QImage& window, const QRect& button) {
  // The frame's dots are drawn in the button's text colour, dark on its face.
  constexpr int kDark = 110;
  int dots = 0;
  const int x = button.left() + platform::kFocusFrameInset;
  for (int y = button.top() + platform::kFocusFrameInset; y <= button.bottom() - platform::kFocusFrameInset; ++y)
    dots += qGray(window.pixel(x, y)) < kDark;
  return dots;
}
