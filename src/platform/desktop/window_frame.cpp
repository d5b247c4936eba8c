#include "platform/desktop/window_frame.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The Motif window manager hints that window managers read for the frame.
struct MotifHints {
  std::uint32_t flags, functions, decorations;
  std::int32_t inputMode;
  std::uint32_t status;
};
constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kDecorBorder = 1u << 1, kDecorTitle = 1u << 3;

bool WantsButtonlessFrame(const QWidget* window) {
  const Qt::WindowFlags flags = window->windowFlags();
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Dialog && type != Qt::Tool) return false;
  return (flags & Qt::CustomizeWindowHint) && (flags & Qt::WindowTitleHint) &&
         !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
}

class FixedBoxWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      if (widget->isWindow() && WantsButtonlessFrame(widget)) {
        // The toolkit writes its own hints as it maps the window: ours come after.
        QPointer<QWidget> window(widget);
        QTimer::singleShot(0, widget, [window] {
          if (window && window->isVisible()) AskForButtonlessFrame(window);
        });
      }
    }
    return false;
  }
};

}  // namespace

void KeepFixedBoxesButtonless() {
  static FixedBoxWatch* watch = nullptr;
  if (watch || !QCoreApplication::instance()) return;
  watch = new FixedBoxWatch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watch);
}

void AskForButtonlessFrame(QWidget* window) {
  if (!window || !window->windowHandle()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const char* name = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  if (!atom) return;
  // Moving only: the window manager leaves out the buttons it would add for
  // the other functions.
  const MotifHints hints{kHintsFunctions | kHintsDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                      atom->atom, 32, 5, &hints);
  xcb_flush(connection);
  std::free(atom);
}

}  // namespace platform
