// With AutoDialog the game's own dialogs put the pointer on the button the
// player most likely wants. On a real desktop the window manager frames a
// window after the game has placed it, so the pointer must go where the
// button is drawn once the window stands framed on the screen.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRect>
#include <QThread>

#include "foundation/app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

class AutoDialogOnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = std::make_unique<DesktopSession>(false);
    if (!desktop->Installed()) GTEST_SKIP() << "no desktop with a window manager: " << desktop->Reason().toStdString();
    ASSERT_TRUE(desktop->Ready()) << desktop->Reason().toStdString();
    game = std::make_unique<DesktopGame>(*desktop);
    game->Store("Duravozo\\Player", "AutoDialog", -1);
  }
  void TearDown() override {
    game.reset();
    desktop.reset();
  }
  QString Window(const QString& title) const {
    const QStringList found = desktop->ShownWindows(title);
    return found.isEmpty() ? QString() : found.first();
  }
  // Where a window's inside begins on the screen, as the X server tells it.
  QPoint InsideCorner(const QString& window) const {
    QPoint corner;
    for (const QString& line : desktop->Run("xwininfo", {"-id", window}).split('\n')) {
      const QString l = line.trimmed();
      if (l.startsWith("Absolute upper-left X:")) corner.setX(l.section(':', 1).trimmed().toInt());
      if (l.startsWith("Absolute upper-left Y:")) corner.setY(l.section(':', 1).trimmed().toInt());
    }
    return corner;
  }
  QPoint Pointer() const {
    QMap<QString, int> v;
    for (const QString& line : desktop->Run("xdotool", {"getmouselocation", "--shell"}).split('\n'))
      v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return QPoint(v["X"], v["Y"]);
  }

  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<DesktopGame> game;
};

// The tip of the day at the start: the pointer comes to rest on "Close",
// drawn 330 pixels right of the dialog's inside edge and 156 below its top, 92 by 26.
TEST_F(AutoDialogOnADesktop, TheTipOfTheDayPutsThePointerOnClose) {
  game->Store("Duravozo\\Player", "ShowTipOfTheDay", -1);
  ASSERT_TRUE(game->Start(game->First()));
  const QString title = "Duravozo - Tip Of The Day";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(title).isEmpty(); }));
  QRect close;
  QPoint pointer;
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    close = QRect(330, 156, 92, 26).translated(InsideCorner(Window(title)));
    pointer = Pointer();
    return close.contains(pointer);
  })) << "pointer " << pointer.x() << "," << pointer.y() << " Close " << close.x() << "," << close.y() << " "
      << close.width() << "x" << close.height();
}

// The preferences opened from the menu: the pointer comes to rest on Cancel.
// The player ticks the Animation page's first box from the keyboard and
// clicks where the pointer rests: the window closes and the preference is
// not stored (OK would have stored it).
TEST_F(AutoDialogOnADesktop, ThePreferencesPutThePointerOnCancel) {
  ASSERT_TRUE(game->Start(game->First()));
  ASSERT_TRUE(game->Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(kMainTitle).isEmpty(); }));
  const QString before = game->Stored("Duravozo\\Player", "NoAnimation");
  desktop->Run("xdotool", {"mousemove", "0", "0"});
  // The first item of the Preferences menu opens the window at the Animation page.
  desktop->Run("xdotool", {"windowactivate", "--sync", Window(kMainTitle), "key", "--clearmodifiers", "alt+f", "Return"});
  const QString title = "Duravozo Preferences";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(title).isEmpty(); }));
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    const QPoint rest = Pointer();
    QThread::msleep(300);
    return rest != QPoint(0, 0) && Pointer() == rest;
  })) << "the pointer comes to rest on the window";
  // From the section tree, Tab passes the two boxes and the four buttons below
  // it (Apply is off) and reaches the page's "Suppress card animation"; Space ticks it.
  desktop->Run("xdotool", {"key", "--clearmodifiers", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
  desktop->Run("xdotool", {"click", "1"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Window(title).isEmpty(); }))
      << "the click where the pointer rests closes the window";
  EXPECT_EQ(game->Stored("Duravozo\\Player", "NoAnimation"), before) << "Cancel stores nothing";
}

// The About box from the Help menu: the pointer comes to rest on "OK",
// drawn 162 pixels right of the box's edge and 222 below its top, 70 by 26.
TEST_F(AutoDialogOnADesktop, TheAboutBoxPutsThePointerOnOk) {
  ASSERT_TRUE(game->Start(game->First()));
  ASSERT_TRUE(game->Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(kMainTitle).isEmpty(); }));
  desktop->Run("xdotool", {"mousemove", "0", "0"});
  desktop->Run("xdotool", {"windowactivate", "--sync", Window(kMainTitle), "key", "--clearmodifiers", "alt+h", "a"});
  QString about;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    about = desktop->Run("xdotool", {"search", "--onlyvisible", "--classname", "duravozo"});
    for (const QString& window : about.split('\n'))
      if (desktop->Run("xwininfo", {"-id", window}).contains("Width: 394")) {
        about = window;
        return true;
      }
    return false;
  })) << "the About box is shown";
  QRect ok;
  QPoint pointer;
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    ok = QRect(162, 222, 70, 26).translated(InsideCorner(about));
    pointer = Pointer();
    return ok.contains(pointer);
  })) << "pointer " << pointer.x() << "," << pointer.y() << " OK " << ok.x() << "," << ok.y();
}

// The scoreboard's lists of games and of rounds and the players' form, from
// their menus over a game in progress: the pointer comes to rest on the
// button the player most likely wants, drawn (inside the window) at
// `button`, and not where that button lay before the window was framed.
TEST_F(AutoDialogOnADesktop, TheRecordWindowsPutThePointerOnTheirButton) {
  struct RecordWindow {
    const char* what;
    QStringList keys;  // open it from the game's window
    QString title;
    QRect button;
  };
  const RecordWindow windows[] = {
      {"the game scores' OK", {"alt+v", "g"}, "Duravozo Scoreboard", QRect(280, 364, 93, 27)},
      {"the round scores' OK", {"alt+v", "r"}, "Duravozo Scoreboard", QRect(280, 267, 93, 27)},
      {"Switch Players' Cancel", {"alt+p", "r"}, "Switch Players", QRect(156, 180, 55, 25)},
  };
  // The saved game of round 5, resumed: four rounds in the round scores.
  const QString files = game->Home() + "/Documents/Larkmoor Games/Duravozo";
  QDir().mkpath(files);
  for (const char* file : {"player.cbs", "player.cbk"})
    QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file, files + "/" + file);
  game->Store("Duravozo", "LastPlayer", "Player");
  game->Store("Duravozo", "AutoResume", -1);
  ASSERT_TRUE(game->Start(game->First()));
  ASSERT_TRUE(game->Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(kMainTitle).isEmpty(); }));
  const QString main = Window(kMainTitle);
  for (const RecordWindow& w : windows) {
    SCOPED_TRACE(w.what);
    desktop->Run("xdotool", {"mousemove", "0", "0"});
    desktop->Run("xdotool", QStringList{"windowactivate", "--sync", main, "key", "--clearmodifiers"} + w.keys);
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(w.title).isEmpty(); }));
    const QString window = Window(w.title);
    QRect button;
    QPoint pointer;
    EXPECT_TRUE(DesktopSession::WaitFor([&] {
      button = w.button.translated(InsideCorner(window));
      pointer = Pointer();
      return button.contains(pointer);
    })) << "pointer "
        << pointer.x() << "," << pointer.y() << " button " << button.x() << "," << button.y() << " " << button.width()
        << "x" << button.height();
    desktop->Run("xdotool", {"windowactivate", "--sync", window, "key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Window(w.title).isEmpty(); })) << "closed again";
  }
}

}  // namespace
