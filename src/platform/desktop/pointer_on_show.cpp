#include "platform/desktop/pointer_on_show.h"

#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/desktop/window_frame.h"

namespace platform {

namespace {

// Watches the window until its first activation, then goes.
class PointerOnShow : public QObject {
 public:
  PointerOnShow(QWidget* window, QWidget* target) : QObject(window), window_(window), target_(target) {
    window->installEventFilter(this);
    if (window->isVisible()) PlaceSoon();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      if (event->type() == QEvent::Show) PlaceSoon();
      if (event->type() == QEvent::ActivationChange && window_->isActiveWindow() && window_->isVisible()) {
        activated_ = true;
        Place();
        deleteLater();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> target_;
  bool activated_ = false;

  void PlaceSoon() {
    QTimer::singleShot(0, this, [this] {
      if (activated_ || !window_ || !window_->isVisible()) return;
      if (window_->isActiveWindow()) {
        // A window that is active already is not activated again: a later
        // activation (the player coming back to it) must not move the pointer.
        Place();
        deleteLater();
      } else if (!WindowManagerRuns()) {
        // Where a window manager frames the window, the frame moves it
        // after this: the pointer waits for the activation.
        Place();
      }
    });
  }
  void Place() {
    if (target_) QCursor::setPos(target_->mapToGlobal(target_->rect().center()));
  }
};

}  // namespace

void PointAtOnceShown(QWidget* window, QWidget* target) {
  if (window && target) new PointerOnShow(window, target);
}

}  // namespace platform
