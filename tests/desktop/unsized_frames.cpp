/*
 * Claims the window manager's role on an X display and answers map and configure requests from a
 * background thread. The constructor connects, makes the claim and starts Serve() only when the
 * claim succeeds. Serve() wraps a window that asks to be mapped in a 1x1 frame and never resizes
 * that frame. From then on the thread alone uses the connection, until the destructor has joined
 * it.
 */
#include "tests/desktop/unsized_frames.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Where the window stands inside its frame: a border and a title bar's height.
constexpr std::int16_t kInsideLeft = 4, kInsideTop = 24;

}  // namespace

UnsizedFrames::UnsizedFrames(const QString& display) {
  connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
  if (xcb_connection_has_error(connection_)) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  // Only one client may redirect the root's children: the window manager.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // The checked request waits for the server's verdict, so a refused claim ends here with ready_
  // still false and no thread started.
  xcb_generic_error_t* error = xcb_request_check(
      connection_, xcb_change_window_attributes_checked(connection_, screen->root, XCB_CW_EVENT_MASK, &mask));
  if (error) {
    std::free(error);
    return;
  }
  ready_ = true;
  thread_ = std::thread([this] { Serve(); });
}

UnsizedFrames::~UnsizedFrames() {
  // The thread must end before the disconnect, because Serve() still uses the connection; an idle
  // poll notices stop_ within about 50 ms.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (connection_) xcb_disconnect(connection_);
}

void UnsizedFrames::Serve() {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
  while (!stop_ && !xcb_connection_has_error(connection_)) {
    poll(&watch, 1, 50);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      // The top bit only marks events sent by another client, so it is masked off before the
      // comparison.
      switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
          const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
          // The frame, a pixel square, with the window inside it where
          // its title bar and border leave room.
          const xcb_window_t frame = xcb_generate_id(connection_);
          xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root, 100, 100, 1, 1, 0,
                            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
          xcb_reparent_window(connection_, window, frame, kInsideLeft, kInsideTop);
          xcb_map_window(connection_, window);
          xcb_map_window(connection_, frame);
          break;
        }
        case XCB_CONFIGURE_REQUEST: {
          // The window's own size and place are granted as asked.
          const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
          // X reads the values in ascending order of the mask bits, so the checks below must keep
          // their order: a mask of 12 (width 4, height 8) yields {width, height}.
          std::vector<std::uint32_t> values;
          const std::uint16_t asked = request->value_mask;
          if (asked & XCB_CONFIG_WINDOW_X) values.push_back(std::uint32_t(request->x));
          if (asked & XCB_CONFIG_WINDOW_Y) values.push_back(std::uint32_t(request->y));
          if (asked & XCB_CONFIG_WINDOW_WIDTH) values.push_back(request->width);
          if (asked & XCB_CONFIG_WINDOW_HEIGHT) values.push_back(request->height);
          if (asked & XCB_CONFIG_WINDOW_BORDER_WIDTH) values.push_back(request->border_width);
          if (asked & XCB_CONFIG_WINDOW_SIBLING) values.push_back(request->sibling);
          if (asked & XCB_CONFIG_WINDOW_STACK_MODE) values.push_back(request->stack_mode);
          xcb_configure_window(connection_, request->window, asked, values.data());
          break;
        }
        default:
          break;
      }
      std::free(event);
      // Requests wait in xcb's buffer until flushed; without this the next poll could sleep while
      // they are still unsent.
      xcb_flush(connection_);
    }
  }
}
