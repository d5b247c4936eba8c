// AutoPlay keeps the game's window as it is: a window the player sizes
// while automatic play runs comes back to its size and to its place on the
// screen, the first time as every time after, however he sized it.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "foundation/app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

// The sizes the X server gives a window, heard on a connection of the
// test's own from the moment it is made: a size given and taken back at
// once is heard as well.
class SizesGiven {
 public:
  SizesGiven(const QString& display, const QString& window)
      : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)), window_(window.toUInt()) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  ~SizesGiven() { xcb_disconnect(connection_); }
  // Whether the window has been given another size than this one since the
  // last call.
  bool OtherThan(QSize size) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (c->window == window_ && QSize(c->width, c->height) != size) other_ = true;
      }
      std::free(event);
    }
    const bool other = other_;
    if (other) other_ = false;
    return other;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_;
  bool other_ = false;
};

// A way the player sizes the window; it gets the window, its inside on the
// screen and the frame the window manager draws round it.
struct Sizing {
  const char* name;
  const char* what;
  std::function<void(const DesktopSession&, const QString&, const QRect&, const QMargins&)> size;
};

void PrintTo(const Sizing& sizing, std::ostream* os) { *os << sizing.what; }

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

  QTemporaryDir shots;
  DesktopSession desktop{false};
  DesktopGame game{desktop};
};

std::string Text(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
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

TEST_P(AutoPlayWindow, PutsTheWindowBackWhereItStood) {
  ASSERT_TRUE(game.Start(game.First()));
  ASSERT_TRUE(game.Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown(kMainTitle).isEmpty(); }));
  const QString main = Shown(kMainTitle);
  QMargins frame;
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(frame = Frame(main)).isNull(); })) << "the window is framed";
  const QRect inside = desktop.Inside(main);

  // Assist > AutoPlay from the keys; the skill chosen and OK clicked where
  // the box draws them.
  desktop.Run("xdotool", {"windowactivate", "--sync", main, "key", "--clearmodifiers", "alt+a", "a"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown("AutoPlayer").isEmpty(); }));
  const QPoint box = desktop.Inside(Shown("AutoPlayer")).topLeft();
  desktop.ClickAt(box.x() + 85, box.y() + 87);   // "Standard"
  desktop.ClickAt(box.x() + 51, box.y() + 192);  // "OK"
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return StopShown(inside); })) << "automatic play runs";

  SizesGiven sizes(desktop.Display(), main);
  for (int time = 1; time <= 2; ++time) {
    sizes.OtherThan(inside.size());
    GetParam().size(desktop, main, desktop.Inside(main), frame);
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return sizes.OtherThan(inside.size()); }))
        << GetParam().what << ", time " << time << ": the window manager sized the window";
    QRect now;
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return (now = desktop.Inside(main)) == inside; }))
        << GetParam().what << ", time " << time << ": the window's inside stands at " << Text(now) << ", not at "
        << Text(inside);
  }
}

const Sizing kSizings[] = {
    {"CornerDragged", "its frame's corner dragged",
     [](const DesktopSession& d, const QString&, const QRect& in, const QMargins& f) {
       Drag(d, QPoint(in.right(), in.bottom() + f.bottom() / 2 + 1), QPoint(50, 38));
     }},
    {"LeftEdgeDragged", "its frame's left edge dragged",
     [](const DesktopSession& d, const QString&, const QRect& in, const QMargins& f) {
       Drag(d, QPoint(in.left() - f.left(), in.center().y()), QPoint(-52, 0));
     }},
    {"MenuResizeFromTheKeys", "the window menu's Resize from the keys",
     [](const DesktopSession& d, const QString& window, const QRect&, const QMargins&) {
       // Below "Restore" (not offered), "Move", then "Resize".
       d.Run("xdotool", {"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+space", "Down", "Down",
                         "Down", "Down", "Down", "Return", "Right", "Right", "Down", "Down", "Return"});
     }},
    {"SizedByAnotherProgram", "another program sizing it at once",
     [](const DesktopSession& d, const QString& window, const QRect& in, const QMargins&) {
       d.Run("xdotool", {"windowsize", window, QString::number(in.width() + 100), QString::number(in.height() + 75)});
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, AutoPlayWindow, ::testing::ValuesIn(kSizings),
                         [](const ::testing::TestParamInfo<Sizing>& info) { return std::string(info.param.name); });

}  // namespace
