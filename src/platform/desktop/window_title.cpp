#include "platform/desktop/window_title.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// What the last fit did: how far the contents were moved right, the width the
// window had before and the width it was given.
const char* const kShift = "titleShift";
const char* const kBaseWidth = "titleBaseWidth";
const char* const kFittedWidth = "titleFittedWidth";
const char* const kKeepsTitle = "titleKeptWhole";

int TitleWidth(const QWidget* window) {
  return QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(window->windowTitle()) +
         kTitleFrameAllowance;
}

class TitleKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    const bool fit =
        event->type() == QEvent::Show || (event->type() == QEvent::WindowTitleChange && window && window->isVisible());
    if (window && fit) {
      // A size set since the last fit is the window's own width.
      const bool refitted = window->width() == window->property(kFittedWidth).toInt();
      FitTitle(window, refitted ? window->property(kBaseWidth).toInt() : window->width(), window->height());
    }
    return false;
  }
};

}  // namespace

void SetTitle(QWidget* window, const QString& title) {
  window->setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
}

void FitTitle(QWidget* window, int width, int height) {
  const int titleWidth = TitleWidth(window);
  const int shift = titleWidth > width ? (titleWidth - width) / 2 : 0;
  const int moved = window->property(kShift).toInt();
  if (shift != moved) {
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      child->move(child->pos() + QPoint(shift - moved, 0));
    window->setProperty(kShift, shift);
  }
  const int fitted = std::max(width, titleWidth);
  window->setProperty(kBaseWidth, width);
  window->setProperty(kFittedWidth, fitted);
  window->setFixedSize(fitted, height);
}

void ForgetTitleFit(QWidget* window) { window->setProperty(kShift, 0); }

void KeepTitleWhole(QWidget* window) {
  window->setProperty(kKeepsTitle, true);
  window->installEventFilter(new TitleKeeper(window));
}

int ShownWidth(const QWidget* window) {
  if (!window->property(kKeepsTitle).toBool()) return window->width();
  // A window fitted before keeps its own width as the base.
  const bool fitted = window->width() == window->property(kFittedWidth).toInt();
  const int base = fitted ? window->property(kBaseWidth).toInt() : window->width();
  return std::max(base, TitleWidth(window));
}

}  // namespace platform
