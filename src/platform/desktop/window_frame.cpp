#include "platform/desktop/window_frame.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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

// A box of fixed size: one without title-bar buttons, or a dialog that keeps
// its size (perhaps with a close button), framed or not: a box without a
// frame (the About box) is still offered minimise and full screen.
bool IsFixedBox(const QWidget* window) {
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Dialog && type != Qt::Tool) return false;
  return WantsButtonlessFrame(window) || (window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint) ||
         window->minimumSize() == window->maximumSize();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The window the running window manager names on the root (none without one).
xcb_window_t WindowManagerWindow(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  if (!reply) return XCB_WINDOW_NONE;
  xcb_window_t manager = XCB_WINDOW_NONE;
  if (xcb_get_property_value_length(reply) == 4)
    std::memcpy(&manager, xcb_get_property_value(reply), sizeof manager);
  std::free(reply);
  return manager;
}

// The name the running window manager gives itself ("" when none says).
QByteArray WindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_window_t manager = WindowManagerWindow(connection, root);
  if (manager == XCB_WINDOW_NONE) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, manager, Atom(connection, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
      nullptr);
  if (!reply) return {};
  const QByteArray name(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  std::free(reply);
  return name;
}

// The X server's time now. The toolkit's own time is that of the last event
// it read, which may be older than the player's last click in another
// program: the server's time is read here on a connection of its own, from
// the change of a property of a window of that connection (the toolkit
// would take the change's event on its own connection). Where the display
// cannot be reached, the current time as a request gives it (0).
xcb_timestamp_t ServerTimeNow(xcb_window_t root) {
  xcb_connection_t* own = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
  xcb_timestamp_t now = XCB_CURRENT_TIME;
  if (xcb_connection_has_error(own)) {
    xcb_disconnect(own);
    return now;
  }
  const xcb_window_t window = xcb_generate_id(own);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(own, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  xcb_change_property(own, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(own);
  // The connection's only event is that change (null: the connection broke).
  while (xcb_generic_event_t* event = xcb_wait_for_event(own)) {
    const bool changed = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
    if (changed) now = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
    std::free(event);
    if (changed) break;
  }
  xcb_disconnect(own);
  return now;
}

// Openbox keeps a window's minimise button whatever its Motif hints ask
// (and minimising a box takes the whole game along); it leaves out
// minimise and maximise only for the window types of torn-off toolbars and
// menus. There a fixed box is given the toolbar's type, with the dialog's
// after it, before the window is mapped: the window manager reads the type
// once, as it takes the window on. Other window managers honour the hints
// and keep the dialog's type.
void AskOpenboxForNoMinimise(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection() || !window->windowHandle()) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen || WindowManagerName(connection, screen->root) != "Openbox") return;
  const xcb_atom_t types[] = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                              Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
  xcb_flush(connection);
}

class FixedBoxWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      // The show event comes before the window is mapped.
      if (widget->isWindow() && IsFixedBox(widget)) AskOpenboxForNoMinimise(widget);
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

// A grab has taken the keyboard from the game's windows: the X server tells
// the window that had it (a focus out "because of a grab") and gives it back
// when the grab ends. A focus that moves on while the grab lasts leaves the
// keyboard with the desktop until the game has it again.
bool keyboardGrabbed = false;

class GrabWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    // The window under the pointer hears of a focus that is not its own.
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
    if (kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB)
      keyboardGrabbed = true;
    else if (focus->mode != XCB_NOTIFY_MODE_WHILE_GRABBED)
      keyboardGrabbed = false;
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
  const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  // Moving only: the window manager leaves out the buttons it would add for
  // the other functions.
  const MotifHints hints{kHintsFunctions | kHintsDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom, atom, 32,
                      5, &hints);
  xcb_flush(connection);
}

bool WindowManagerRuns() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return false;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen && WindowManagerWindow(connection, screen->root) != XCB_WINDOW_NONE;
}

void KeepOnTop(QWidget* window, bool on) {
  if (!window) return;
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == window->windowFlags()) return;
  if (!window->isVisible() || !window->windowHandle()) {
    window->setWindowFlags(flags);
    return;
  }
  // The toolkit's own change of a shown window's flags hides the window and
  // shows it again, and may carry its old layer over to the new showing:
  // here the flag alone changes, and the window manager is told of it.
  window->overrideWindowFlags(flags);
  window->windowHandle()->setFlags(flags);
}

void ActivateForThePlayer(QWidget* window) {
  if (!window || !window->windowHandle()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  const xcb_screen_t* screen = connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
  if (!screen || WindowManagerWindow(connection, screen->root) == XCB_WINDOW_NONE) {
    window->activateWindow();
    return;
  }
  // The request of a pager or task bar, which speaks for the player, made
  // now: a request older than the player's last click in another program is
  // refused as one made while the player works there.
  constexpr std::uint32_t kSourceThePlayer = 2;
  const QWindow* active = QGuiApplication::focusWindow();
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window->winId());
  message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
  message.data.data32[0] = kSourceThePlayer;
  message.data.data32[1] = ServerTimeNow(screen->root);
  message.data.data32[2] = active ? static_cast<std::uint32_t>(active->winId()) : std::uint32_t{XCB_WINDOW_NONE};
  xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

bool InputHeldByDesktop() {
  if (keyboardGrabbed) return true;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  const xcb_screen_t* screen = connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
  if (!screen) return false;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
  if (!reply) return false;
  constexpr std::uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
  const bool held = (reply->mask & kButtons) != 0;
  std::free(reply);
  return held;
}

void WatchInputGrabs() {
  static GrabWatch* watch = nullptr;
  if (watch || !QCoreApplication::instance()) return;
  watch = new GrabWatch;
  QCoreApplication::instance()->installNativeEventFilter(watch);
}

QRect OuterGeometry(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return outer.contains(inner) ? outer : inner;
}

}  // namespace platform
