// AutoPlay keeps the game's window as it is: a window the player sizes
// while automatic play runs comes back to its size and to its place on the
// screen, the first time as every time after, however he sized it.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "foundation/app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

// What the X server tells of a window, heard on a connection of the test's
// own from the moment it is made: the sizes it is given (a size given and
// taken back at once is heard as well), and the grabs that take the keyboard
// from it (the window manager's menu, its sizing from the keys).
class WindowNews {
 public:
  WindowNews(const QString& display, const QString& window)
      : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)), window_(window.toUInt()) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
    Hear();
  }
  ~WindowNews() { xcb_disconnect(connection_); }
  // Whether the window has been given another size than this one since the
  // last call.
  bool OtherThan(QSize size) {
    Hear();
    bool other = false;
    for (const QSize& given : given_) other = other || given != size;
    given_.clear();
    return other;
  }
  // How many grabs have taken the keyboard from the window so far.
  int KeyboardTaken() {
    Hear();
    return taken_;
  }
  // A grab holds the keyboard now.
  bool KeyboardHeld() {
    Hear();
    return held_;
  }

 private:
  // Everything the server has told by now: the round trip comes back after
  // what other programs did before it.
  void Hear() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      const std::uint8_t kind = event->response_type & 0x7f;
      if (kind == XCB_CONFIGURE_NOTIFY) {
        const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (c->window == window_) given_.append(QSize(c->width, c->height));
      }
      const auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
      // The window under the pointer hears of a focus that is not its own.
      if ((kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
        if (kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB) {
          if (!held_) ++taken_;
          held_ = true;
        } else if (focus->mode != XCB_NOTIFY_MODE_WHILE_GRABBED) {
          held_ = false;
        }
      }
      std::free(event);
    }
  }

  xcb_connection_t* connection_;
  xcb_window_t window_;
  QList<QSize> given_;
  int taken_ = 0;
  bool held_ = false;
};

// Where the player sizes the window: the desktop, the window, its inside on
// the screen, the frame the window manager draws round it, and the news of
// the window.
struct SizingAt {
  const DesktopSession& desktop;
  QString window;
  QRect inside;
  QMargins frame;
  WindowNews& news;
};

// A way the player sizes the window.
struct Sizing {
  const char* name;
  const char* what;
  std::function<void(const SizingAt&)> size;
};

void PrintTo(const Sizing& sizing, std::ostream* os) { *os << sizing.what; }

std::string Text(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class AutoPlayWindow : public ::testing::TestWithParam<Sizing> {
 protected:
  void SetUp() override {
    if (!desktop.Installed()) GTEST_SKIP() << "no desktop with a window manager: " << desktop.Reason().toStdString();
    ASSERT_TRUE(desktop.Ready()) << desktop.Reason().toStdString();
  }
  // The first window shown whose title holds the text ("" while none is).
  QString Shown(const QString& title) const { return desktop.ShownWindows(title).value(0); }
  // The frame round the window: left, top, right and bottom.
  QMargins Frame(const QString& window) const {
    const QStringList sides = desktop.Property(window, "_NET_FRAME_EXTENTS").section('=', 1).split(',');
    if (sides.size() != 4) return {};
    return QMargins(sides[0].toInt(), sides[2].toInt(), sides[1].toInt(), sides[3].toInt());
  }
  // The red Stop of automatic play is drawn in the status bar, at the foot
  // of the window's inside.
  bool StopShown(const QRect& inside) const {
    desktop.Shot(shots.filePath("screen.png"));
    const QImage shot(shots.filePath("screen.png"));
    if (!shot.rect().contains(inside)) return false;
    for (int y = inside.bottom() - 20; y < inside.bottom(); ++y) {
      int red = 0;
      for (int x = inside.left(); x <= inside.right(); ++x) {
        const QRgb pixel = shot.pixel(x, y);
        if (qRed(pixel) > 240 && qGreen(pixel) < 20 && qBlue(pixel) < 20) ++red;
      }
      if (red >= 20) return true;
    }
    return false;
  }

  // The game started (its window framed by then), automatic play turned on
  // from the keys, and the window sized twice while it runs: each time it
  // comes back to where it stood.
  void SizeWhileAutoPlayRuns(const Sizing& sizing) {
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown(kMainTitle).isEmpty(); }));
    const QString main = Shown(kMainTitle);
    QMargins frame;
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(frame = Frame(main)).isNull(); })) << "the window is framed";

    // Assist > AutoPlay from the keys; the skill chosen and OK clicked where
    // the box draws them.
    desktop.Run("xdotool", {"windowactivate", "--sync", main, "key", "--clearmodifiers", "alt+a", "a"});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown("AutoPlayer").isEmpty(); }));
    const QPoint box = desktop.Inside(Shown("AutoPlayer")).topLeft();
    desktop.ClickAt(box.x() + 85, box.y() + 87);   // "Standard"
    desktop.ClickAt(box.x() + 51, box.y() + 192);  // "OK"
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return StopShown(desktop.Inside(main)); })) << "automatic play runs";
    // Where the window stands as the player takes it to size it.
    const QRect inside = desktop.Inside(main);

    WindowNews news(desktop.Display(), main);
    for (int time = 1; time <= 2; ++time) {
      news.OtherThan(inside.size());
      ASSERT_NO_FATAL_FAILURE(sizing.size({desktop, main, desktop.Inside(main), frame, news}))
          << sizing.what << ", time " << time;
      ASSERT_TRUE(DesktopSession::WaitFor([&] { return news.OtherThan(inside.size()); }))
          << sizing.what << ", time " << time << ": the window manager sized the window";
      QRect now;
      EXPECT_TRUE(DesktopSession::WaitFor([&] { return (now = desktop.Inside(main)) == inside; }))
          << sizing.what << ", time " << time << ": the window's inside stands at " << Text(now) << ", not at "
          << Text(inside);
    }
  }

  QTemporaryDir shots;
  DesktopSession desktop{false};
  DesktopGame game{desktop};
};

TEST_P(AutoPlayWindow, PutsTheWindowBackWhereItStood) {
  ASSERT_TRUE(game.Start(game.First()));
  ASSERT_TRUE(game.Running());
  SizeWhileAutoPlayRuns(GetParam());
}

// What the player does, and the window manager's step it brings up, for
// which it takes the keyboard from the game: the player goes on once the
// step is up (on a busy desktop, keys pressed before land in the game's
// window).
void UpTheStep(const SizingAt& at, const QStringList& xdotool, const char* step) {
  const int taken = at.news.KeyboardTaken();
  at.desktop.Run("xdotool", xdotool);
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return at.news.KeyboardHeld() && at.news.KeyboardTaken() > taken; }))
      << step << " took the keyboard";
}

// The pointer pressed at a point, moved in the steps a hand makes, and let go.
void Drag(const DesktopSession& desktop, QPoint from, QPoint by) {
  const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
  desktop.Run("xdotool", QStringList{"mousemove"} + at(from) + QStringList{"sleep", "0.3", "mousedown", "1"} +
                             QStringList{"sleep", "0.3", "mousemove"} + at(from + by / 3) +
                             QStringList{"sleep", "0.1", "mousemove"} + at(from + by * 2 / 3) +
                             QStringList{"sleep", "0.1", "mousemove"} + at(from + by) +
                             QStringList{"sleep", "0.2", "mouseup", "1"});
}

const Sizing kSizings[] = {
    {"CornerDragged", "its frame's corner dragged",
     [](const SizingAt& at) {
       Drag(at.desktop, QPoint(at.inside.right(), at.inside.bottom() + at.frame.bottom() / 2 + 1), QPoint(50, 38));
     }},
    {"LeftEdgeDragged", "its frame's left edge dragged",
     [](const SizingAt& at) {
       Drag(at.desktop, QPoint(at.inside.left() - at.frame.left(), at.inside.center().y()), QPoint(-52, 0));
     }},
    {"MenuResizeFromTheKeys", "the window menu's Resize from the keys",
     [](const SizingAt& at) {
       ASSERT_NO_FATAL_FAILURE(UpTheStep(
           at, {"windowactivate", "--sync", at.window, "key", "--clearmodifiers", "alt+space"}, "the window menu"));
       // Below "Restore" (not offered), "Move", then "Resize".
       ASSERT_NO_FATAL_FAILURE(
           UpTheStep(at, {"key", "Down", "Down", "Down", "Down", "Down", "Return"}, "sizing from the keys"));
       at.desktop.Run("xdotool", {"key", "Right", "Right", "Down", "Down", "Return"});
     }},
    {"SizedByAnotherProgram", "another program sizing it at once",
     [](const SizingAt& at) {
       at.desktop.Run("xdotool", {"windowsize", at.window, QString::number(at.inside.width() + 100),
                                  QString::number(at.inside.height() + 75)});
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, AutoPlayWindow, ::testing::ValuesIn(kSizings),
                         [](const ::testing::TestParamInfo<Sizing>& info) { return std::string(info.param.name); });

}  // namespace
