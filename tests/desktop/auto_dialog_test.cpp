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
  QPoint InsideCorner(const QString& window) const { return desktop->Inside(window).topLeft(); }
  QRect Inside(const QString& window) const { return desktop->Inside(window); }
  QPoint Pointer() const {
    QMap<QString, int> v;
    for (const QString& line : desktop->Run("xdotool", {"getmouselocation", "--shell"}).split('\n'))
      v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return QPoint(v["X"], v["Y"]);
  }

  // The saved game of round 5 resumed at the start, its window on the
  // screen.
  void StartTheSavedGameOfRoundFive() {
    const QString files = game->Home() + "/Documents/Larkmoor Games/Duravozo";
    QDir().mkpath(files);
    for (const char* file : {"player.cbs", "player.cbk"})
      QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file, files + "/" + file);
    game->Store("Duravozo", "LastPlayer", "Player");
    game->Store("Duravozo", "AutoResume", -1);
    ASSERT_TRUE(game->Start(game->First()));
    ASSERT_TRUE(game->Running());
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Window(kMainTitle).isEmpty(); }));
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
  StartTheSavedGameOfRoundFive();
  if (HasFatalFailure()) return;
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

// The game's boxes, each opened from its menu over a game in progress: the
// pointer comes to rest on the default button, where the player's click
// answers the box (a click 20 pixels above it, on the text, would leave the
// box up). The box is measured only once the desktop has framed it, also on
// a busy machine, where the window manager frames a box late.
TEST_F(AutoDialogOnADesktop, EveryBoxPutsThePointerOnItsDefaultButton) {
  struct Box {
    const char* what;
    QStringList keys;  // open it from the game's window
    QString title;
    QRect button;       // where a window of fixed layout draws the button (inside it); empty: a message box
    QStringList close;  // the keys that close a window the click does not answer
  };
  const Box boxes[] = {
      {"Preference Backup's OK", {"alt+m", "p"}, "Preference Backup", {}, {}},
      {"the Direct Guest window's Connect",
       {"alt+o", "g"},
       "Connect To Duravozo Host (Direct)",
       QRect(256, 18, 75, 25),
       {"Escape"}},
      {"the hint's Do It", {"alt+a", "s"}, "Duravozo Hint", {}, {}},
      // Yes ends the game: the last of the table.
      {"Exit's Yes", {"alt+g", "x"}, "Exit Duravozo", {}, {}},
  };
  StartTheSavedGameOfRoundFive();
  if (HasFatalFailure()) return;
  const QString main = Window(kMainTitle);
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.what);
    desktop->Run("xdotool", {"mousemove", "0", "0"});
    // A menu opens only while the game waits for the player: the boxes of
    // the computer's answer to the move before are answered first, and the
    // keys pressed again until the box comes up.
    QString box;
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      const QString active = desktop->Run("xdotool", {"getactivewindow"});
      if (!active.isEmpty() && active != main)
        desktop->Run("xdotool", {"windowactivate", "--sync", active, "key", "--clearmodifiers", "Return"});
      else
        desktop->Run("xdotool", QStringList{"windowactivate", "--sync", main, "key", "--clearmodifiers"} + b.keys);
      return DesktopSession::WaitFor(
          [&] {
            box = Window(b.title);
            return !box.isEmpty();
          },
          3000);
    })) << "the box did not come up";
    // The player clicks once the pointer has come to rest over the box.
    QPoint rest;
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      rest = Pointer();
      QThread::msleep(300);
      return Inside(box).contains(rest) && Pointer() == rest;
    })) << "the pointer did not come to rest on the box";
    if (!b.button.isEmpty()) {
      const QRect button = b.button.translated(InsideCorner(box));
      EXPECT_TRUE(button.contains(rest)) << "pointer " << rest.x() << "," << rest.y() << " button " << button.x() << ","
                                         << button.y();
      desktop->Run("xdotool", QStringList{"windowactivate", "--sync", box, "key", "--clearmodifiers"} + b.close);
    } else {
      desktop->Run("xdotool", {"click", "1"});
    }
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return Window(b.title).isEmpty(); }))
        << "the click where the pointer rests (" << rest.x() << "," << rest.y() << ") left the box up, "
        << "inside it from " << InsideCorner(box).x() << "," << InsideCorner(box).y();
    if (!Window(b.title).isEmpty()) {
      desktop->Run("xdotool", {"windowactivate", "--sync", box, "key", "--clearmodifiers", "Escape"});
      ASSERT_TRUE(DesktopSession::WaitFor([&] { return Window(b.title).isEmpty(); })) << "closed again";
    }
  }
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return game->First().state() == QProcess::NotRunning; }))
      << "Exit's Yes ends the game";
}

}  // namespace
