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
  PointerOnShow(QWidget* window, QWidget* target, QPointF within) : QObject(window), window_(window) {
    setObjectName(kName);
    window->installEventFilter(this);
    Aim(target, within);
  }
  static constexpr const char* kName = "PointerOnShow";
  // The button (and the spot on it) the pointer goes to; a window already
  // shown counts from now.
  void Aim(QWidget* target, QPointF within) {
    target_ = target;
    within_ = within;
    if (!window_->isVisible()) return;
    if (window_->isActiveWindow()) {
      // The desktop has framed an active window: its buttons stand where they are drawn.
      Place();
      Done();
    } else {
      PlaceSoon();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && !done_) {
      if (event->type() == QEvent::Show) PlaceSoon();
      if (event->type() == QEvent::ActivationChange && window_->isActiveWindow() && window_->isVisible()) {
        Place();
        Done();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> target_;
  QPointF within_;
  bool done_ = false;

  void Done() {
    done_ = true;
    setObjectName(QString());
    deleteLater();
  }
  void PlaceSoon() {
    QTimer::singleShot(0, this, [this] {
      if (done_ || !window_ || !window_->isVisible()) return;
      if (window_->isActiveWindow()) {
        // A window that is active already is not activated again: a later
        // activation (the player coming back to it) must not move the pointer.
        Place();
        Done();
      } else if (!WindowManagerRuns()) {
        // Where a window manager frames the window, the frame moves it
        // after this: the pointer waits for the activation.
        Place();
      }
    });
  }
  void Place() {
    if (!target_) return;
    // The middle of a button is its rectangle's centre, in whole pixels.
    const QPoint spot(int((target_->width() - 1) * within_.x()), int((target_->height() - 1) * within_.y()));
    QCursor::setPos(target_->mapToGlobal(spot));
  }
};

}  // namespace

void PointAtOnceShown(QWidget* window, QWidget* target, QPointF within) {
  if (!window || !target) return;
  // The window's request still waiting takes the new button.
  if (QObject* waiting = window->findChild<QObject*>(PointerOnShow::kName, Qt::FindDirectChildrenOnly)) {
    static_cast<PointerOnShow*>(waiting)->Aim(target, within);
    return;
  }
  new PointerOnShow(window, target, within);
}

}  // namespace platform
