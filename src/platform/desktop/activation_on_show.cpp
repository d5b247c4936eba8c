#include "platform/desktop/activation_on_show.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/desktop/window_frame.h"

namespace platform {

namespace {

// How often a window takes the activation back from its rival in one showing.
constexpr int kRegainLimit = 5;
// The desktop refuses a window the activation within half a second of the
// player's last click in another program.
constexpr int kClickGuardMs = 600;

class ActivationOnShow : public QObject {
 public:
  explicit ActivationOnShow(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kName);
    window->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { FocusMoved(now); });
  }
  static constexpr const char* kName = "ActivationOnShow";
  // The control that gets the keyboard and the rival, from now on; a window
  // already shown counts as shown now.
  void Aim(QWidget* focus, QWidget* rival) {
    focus_ = focus;
    rival_ = rival;
    if (window_->isVisible()) Shown();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) Shown();
    if (watched == window_ && event->type() == QEvent::Hide) framed_ = false;
    // The window is on the screen, framed, once the desktop has mapped it.
    if (window_ && watched == window_->windowHandle() && event->type() == QEvent::Expose && !framed_ &&
        window_->windowHandle()->isExposed()) {
      framed_ = true;
      Ask();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> window_, focus_, rival_;
  bool framed_ = false, askedAgain_ = false;
  int regained_ = 0;

  void Shown() {
    regained_ = 0;
    askedAgain_ = false;
    if (QWindow* handle = window_->windowHandle()) {
      handle->removeEventFilter(this);
      handle->installEventFilter(this);
    }
    if (focus_) focus_->setFocus(Qt::OtherFocusReason);
    if (WindowManagerRuns()) {
      // A window already exposed is not exposed again.
      if (window_->windowHandle() && window_->windowHandle()->isExposed() && !framed_) {
        framed_ = true;
        AskSoon();
      }
      return;
    }
    AskSoon();
  }
  void FocusMoved(QWindow* now) {
    if (!window_ || !rival_ || !framed_ || !window_->isVisible() || !now) return;
    if (now != rival_->windowHandle() || regained_ >= kRegainLimit) return;
    ++regained_;
    AskSoon();
  }
  void AskSoon() {
    QTimer::singleShot(0, this, [this] { Ask(); });
  }
  void Ask() {
    if (!window_ || !window_->isVisible()) return;
    if (focus_ && focus_->isVisible() && focus_->isEnabled()) focus_->setFocus(Qt::ActiveWindowFocusReason);
    if (window_->isActiveWindow()) return;
    window_->raise();
    ActivateForThePlayer(window_);
    // Once more, where a click the player gave another program just before
    // the window came up had it refused.
    if (askedAgain_) return;
    askedAgain_ = true;
    QTimer::singleShot(kClickGuardMs, this, [this] { Ask(); });
  }
};

}  // namespace

void ActivateOnceFramed(QWidget* window, QWidget* focus, QWidget* rival) {
  if (!window) return;
  auto* watch =
      static_cast<ActivationOnShow*>(window->findChild<QObject*>(ActivationOnShow::kName, Qt::FindDirectChildrenOnly));
  if (!watch) watch = new ActivationOnShow(window);
  watch->Aim(focus, rival);
}

}  // namespace platform
