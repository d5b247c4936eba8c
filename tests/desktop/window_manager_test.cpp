// The game on a real desktop, where the window manager gives the game's
// window a minimise button (but no fixed box) and a tray shows the game's
// icon: the game minimised with a box up takes the box with it and comes
// back with it, from the tray icon or from a second start; a second start
// while the first copy is still starting leaves that copy's box alone.

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QRect>
#include <QThread>

#include "foundation/app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

class OnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = std::make_unique<DesktopSession>();
    if (!desktop->Installed())
      GTEST_SKIP() << "no desktop with a window manager and a tray: " << desktop->Reason().toStdString();
    ASSERT_TRUE(desktop->Ready()) << desktop->Reason().toStdString();
    game = std::make_unique<DesktopGame>(*desktop);
  }
  void TearDown() override {
    game.reset();
    desktop.reset();
  }
  bool Shown(const QString& title) const { return !desktop->ShownWindows(title).isEmpty(); }
  QString Window(const QString& title) const {
    const QStringList found = desktop->ShownWindows(title);
    return found.isEmpty() ? QString() : found.first();
  }
  // Presses keys in a window as the player does, the window brought to the front first.
  void Keys(const QString& window, const QStringList& keys) const {
    desktop->Run("xdotool", QStringList{"windowactivate", "--sync", window, "key", "--clearmodifiers"} + keys);
  }
  // A second start of the game, waited for to its end; what it told the terminal.
  QString SecondStart() const {
    QProcess second;
    EXPECT_TRUE(game->Start(second));
    EXPECT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    return QString::fromLocal8Bit(second.readAllStandardOutput());
  }
  // The window is on the screen in front: mapped, not minimised, and the
  // window the desktop has active.
  bool InFront(const QString& window) const {
    return desktop->ShownWindows(kMainTitle).contains(window) &&
           !desktop->Property(window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN") &&
           desktop->Run("xdotool", {"getactivewindow"}) == window;
  }

  // The game minimised to the tray with its "Are you sure?" box, as the
  // player does it with the game window's minimise button; then woken.
  enum class Wake { TrayIcon, SecondStart };
  // minState 1: the player minimises the game to the tray; 0: "To Taskbar",
  // which on this desktop without a taskbar goes to the tray as well.
  void MinimiseTheBoxAndWake(Wake wake, int minState = 1) {
    game->Store("Duravozo\\Player", "MinState", minState);
    ASSERT_TRUE(game->Start(game->First()));
    ASSERT_TRUE(game->Running());
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle); }));
    const QString main = Window(kMainTitle);

    // The last item of the Preferences menu, "Reset Preferences for Player", asks "Are you sure?".
    const QString title = "Set Default Preferences for Player";
    Keys(main, {"alt+f", "Up", "Return"});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(title); }));
    const QString box = Window(title);
    EXPECT_TRUE(desktop->Property(box, "WM_TRANSIENT_FOR").endsWith(QString::number(main.toULongLong(), 16)))
        << "the box belongs to the game's window: " << desktop->Property(box, "WM_TRANSIENT_FOR").toStdString();

    // The box offers no minimise; the game's window does, and its box goes
    // to the tray with it.
    desktop->Run("xdotool", {"windowminimize", main});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown(kMainTitle) && !Shown(title); }));
    int x = 0, y = 0;
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return desktop->TrayIconCentre(x, y); })) << "the game's tray icon";
    // The tray lays a new icon out in steps (a busy machine shows them):
    // the player clicks the icon where it has come to rest.
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      const int lastX = x, lastY = y;
      QThread::msleep(300);
      return desktop->TrayIconCentre(x, y) && x == lastX && y == lastY;
    })) << "the tray icon comes to rest";

    if (wake == Wake::TrayIcon)
      desktop->ClickAt(x, y);
    else
      SecondStart();
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle) && Shown(title); }))
        << "the game and its box are back";

    // The box answers: "Yes" resets the preferences (the tray choice with them).
    Keys(box, {"Return"});
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return !Shown(title); }));
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return game->Stored("Duravozo\\Player", "MinState") == "0"; }));
    EXPECT_TRUE(Shown(kMainTitle));
  }

  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<DesktopGame> game;
};

TEST_F(OnADesktop, AGameMinimisedWithItsBoxGoesToTheTrayAndTheTrayIconBringsBothBack) {
  MinimiseTheBoxAndWake(Wake::TrayIcon);
}

TEST_F(OnADesktop, AGameMinimisedWithItsBoxGoesToTheTrayAndASecondStartBringsBothBack) {
  MinimiseTheBoxAndWake(Wake::SecondStart);
}

TEST_F(OnADesktop, ToTaskbarWithoutATaskbarMinimisesTheGameWithItsBoxToTheTray) {
  MinimiseTheBoxAndWake(Wake::TrayIcon, 0);
}

// Sleeping hidden, the game comes back only by a second start: each time it
// is on the screen, in front, and stays so while the window manager catches up.
TEST_F(OnADesktop, ASecondStartWakesAGameSleepingHiddenInFront) {
  game->Store("Duravozo\\Player", "ExitMode", 2);
  game->Store("Duravozo\\Player", "NoRUSure", -1);
  ASSERT_TRUE(game->Start(game->First()));
  ASSERT_TRUE(game->Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle); }));
  const QString main = Window(kMainTitle);
  for (int wake = 1; wake <= 3; ++wake) {
    // The window's close button (the desktop's close request): the game sleeps.
    Keys(main, {"alt+F4"});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown(kMainTitle); })) << "asleep, wake " << wake;
    ASSERT_EQ(game->First().state(), QProcess::Running);
    EXPECT_TRUE(SecondStart().contains("the running copy was brought forward")) << wake;
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return InFront(main); })) << "shown in front, wake " << wake;
    // Late answers of the window manager leave it there.
    DesktopSession::WaitFor([] { return false; }, 2000);
    EXPECT_TRUE(InFront(main)) << "still in front, wake " << wake;
  }
}

// What the window manager offers for a fixed box, read from the window
// manager itself: no minimise, no maximise, no resize (nor a resize handle),
// and in the title bar's right half, where Openbox puts the minimise, maximise
// and close buttons, the close button alone. A box without buttons also asks
// for none (functions: move only); Openbox still draws its close button.
void ExpectAFixedFrame(const DesktopSession& desktop, const QString& box, const std::string& what) {
  const QString actions = desktop.Property(box, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << what << ": " << actions.toStdString();
  for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                              "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN"})
    EXPECT_FALSE(actions.contains(refused)) << what << " offers " << refused << ": " << actions.toStdString();
  EXPECT_EQ(desktop.TitleButtonsOnTheRight(box), 1) << what << ": the close button alone";
  // No resize handle (a grey strip with grips) under the box: the frame's
  // bottom is as thin as its sides (left, right, top, bottom).
  const QStringList extents = desktop.Property(box, "_NET_FRAME_EXTENTS").section('=', 1).split(',');
  ASSERT_EQ(extents.size(), 4) << what << ": " << desktop.Property(box, "_NET_FRAME_EXTENTS").toStdString();
  EXPECT_EQ(extents[3].trimmed(), extents[0].trimmed()) << what;
}

// Asks the window manager to minimise the box (as a taskbar or a key would),
// then to move it a little; it takes the requests in turn, so once the box
// has moved, the minimise has been dealt with.
void AskToMinimise(const DesktopSession& desktop, const QString& box) {
  const auto left = [&] {
    return desktop.Run("xdotool", {"getwindowgeometry", "--shell", box}).section("X=", 1).section('\n', 0, 0).toInt();
  };
  const int before = left();
  desktop.Run("xdotool", {"windowminimize", box});
  desktop.Run("xdotool", {"windowmove", box, QString::number(before + 8), "y"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return left() != before; })) << "the window manager took the requests";
}

// Every kind of fixed box the game opens from its menus, each as the player
// opens it (the keys of its menu) and closes it again.
TEST_F(OnADesktop, NoFixedBoxCanBeMinimisedOrMaximised) {
  struct Box {
    const char* what;
    QStringList keys;  // opens it from the game's window
    QString title;
    bool buttonless;  // asks for a title bar without buttons
    QStringList close;  // the keys that close it
  };
  const Box boxes[] = {
      {"the tip of the day", {"alt+h", "t"}, "Tip Of The Day", true, {"Escape"}},
      {"the scoreboard", {"alt+v", "g"}, "Duravozo Scoreboard", true, {"Escape"}},
      {"the league table", {"alt+v", "l"}, "League Table", true, {"Escape"}},
      {"the players' form", {"alt+p", "r"}, "Switch Players", true, {"Escape"}},
      {"the preferences", {"alt+f", "Return"}, "Preferences", false, {"Escape"}},
      {"the e-mail form", {"alt+h", "e"}, "Create Email To Larkmoor Games", false, {"Escape"}},
      {"the online window", {"alt+o", "g"}, "Connect To Duravozo Host (Direct)", false, {"Escape"}},
      {"the online alignment", {"alt+o", "p"}, "Online Alignment Preferences", true, {"Escape"}},
      // "Yes" (the default) sets the preferences back: the last of the table.
      {"a question box", {"alt+f", "Up", "Return"}, "Set Default Preferences for Player", true, {"Return"}},
  };
  ASSERT_TRUE(game->Start(game->First()));
  ASSERT_TRUE(game->Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle); }));
  const QString main = Window(kMainTitle);
  // The game's own window, resizable, shows all three buttons there: what the count finds.
  EXPECT_EQ(desktop->TitleButtonsOnTheRight(main), 3);
  for (const Box& kind : boxes) {
    SCOPED_TRACE(kind.what);
    Keys(main, kind.keys);
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(kind.title); }));
    const QString box = Window(kind.title);
    if (kind.buttonless) {
      EXPECT_TRUE(DesktopSession::WaitFor([&] {
        return desktop->Property(box, "_MOTIF_WM_HINTS").endsWith("= 0x3, 0x4, 0xa, 0x0, 0x0");
      })) << desktop->Property(box, "_MOTIF_WM_HINTS").toStdString();
    }
    ExpectAFixedFrame(*desktop, box, kind.what);
    // A minimise asked of the window manager leaves the box and the game where they are.
    AskToMinimise(*desktop, box);
    EXPECT_TRUE(Shown(kind.title));
    EXPECT_FALSE(desktop->Property(main, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
    Keys(box, kind.close);
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown(kind.title); })) << "closed again";
  }
}

// The welcome box of the very first start, minimised by the player, took
// the whole game along: now the window manager offers no minimise for it.
TEST_F(OnADesktop, TheWelcomeBoxCannotBeMinimisedAndTheGameStays) {
  game->Store("Duravozo", "FirstRun", 1);
  ASSERT_TRUE(game->Start(game->First()));
  const QString title = "Welcome To Duravozo";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(title) && Shown(kMainTitle); }));
  const QString box = Window(title), main = Window(kMainTitle);
  ExpectAFixedFrame(*desktop, box, "the welcome box");
  AskToMinimise(*desktop, box);
  EXPECT_TRUE(Shown(title));
  EXPECT_TRUE(Shown(kMainTitle));
  EXPECT_FALSE(desktop->Property(main, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
  EXPECT_FALSE(desktop->Property(box, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
}

// The update manager's one window keeps its size: the window manager offers
// neither minimise (nothing on this desktop would bring the window back) nor
// maximise, and a minimise asked of it leaves the window on the screen.
TEST_F(OnADesktop, TheUpdateManagerCannotBeMinimisedOrMaximised) {
  // A download area on this computer that nothing answers: the window waits for "Connect".
  game->Store("Update Manager", "DownloadArea", "http://127.0.0.1:9/area");
  QProcess updater;
  ASSERT_TRUE(game->Start(updater, {"cb"}, "updater"));
  const QString title = "Larkmoor Games Online Update";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(title); }));
  const QString window = Window(title);
  ExpectAFixedFrame(*desktop, window, "the update manager");
  AskToMinimise(*desktop, window);
  EXPECT_TRUE(Shown(title));
  EXPECT_FALSE(desktop->Property(window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
  updater.kill();
  updater.waitForFinished(3000);
}

// The very first start greets the player in a box over the game's window,
// placed while the window manager is still framing the window just shown.
TEST_F(OnADesktop, TheFirstWelcomeOpensOverTheGamesWindow) {
  game->Store("Duravozo", "FirstRun", 1);
  ASSERT_TRUE(game->Start(game->First()));
  const QString title = "Welcome To Duravozo";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(title) && Shown(kMainTitle); }));
  auto rect = [&](const QString& window) {
    const QString text = desktop->Run("xdotool", {"getwindowgeometry", "--shell", window});
    QMap<QString, int> v;
    for (const QString& line : text.split('\n')) v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]);
  };
  QRect box, main;
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    box = rect(Window(title));
    main = rect(Window(kMainTitle));
    return main.contains(box);
  })) << "box "
      << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " window " << main.x() << ","
      << main.y() << " " << main.width() << "x" << main.height();
}

TEST_F(OnADesktop, ASecondStartLeavesACopyStillStartingAtItsBox) {
  // The last run did not end in order: the start asks about safe mode.
  game->Store("Duravozo", "LastExitOK", 0);
  ASSERT_TRUE(game->Start(game->First()));
  const QString title = "Abnormal Termination Detected";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(title); }));

  ExpectAFixedFrame(*desktop, Window(title), "the box of the start-up");

  const QString said = SecondStart();
  EXPECT_FALSE(said.contains("brought forward")) << said.toStdString();
  EXPECT_TRUE(said.contains("still starting")) << said.toStdString();
  // The first copy has taken the wake, and says so.
  QByteArray told;
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    told += game->First().readAllStandardError();
    return told.contains("still starting: nothing brought forward");
  })) << told.toStdString();
  EXPECT_FALSE(Shown(kMainTitle)) << "no half-built window over the box";
  EXPECT_TRUE(Shown(title));

  // "Normal" (the default) lets the start go on, and the window shows.
  Keys(Window(title), {"Return"});
  EXPECT_TRUE(game->Running());
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle); }));
}

// A box that the game shows without a title (a new name refused for its
// characters) has an empty title bar: the toolkit would fill it with the
// program's name.
TEST_F(OnADesktop, ABoxWithoutATitleShowsAnEmptyTitleBar) {
  ASSERT_TRUE(game->Start(game->First()));
  ASSERT_TRUE(game->Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle); }));
  const QString main = Window(kMainTitle);
  // Player > Change Name opens the rename with the keyboard in its name box.
  const QString rename = "Duravozo - Change Player Name";
  Keys(main, {"alt+p", "n"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(rename); }));
  const QString form = Window(rename);
  Keys(form, {"a", "question", "b", "Return"});
  // The refusal comes up over the rename and takes the keyboard.
  QString box;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    box = desktop->Run("xdotool", {"getactivewindow"});
    return !box.isEmpty() && box != form && box != main;
  }));
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
    const QString title = desktop->Property(box, name);
    EXPECT_TRUE(title.endsWith("= \" \"")) << name << ": " << title.toStdString();
  }
  Keys(box, {"Return"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return desktop->Run("xdotool", {"getactivewindow"}) == form; }));
  Keys(form, {"Escape"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return !Shown(rename); }));
}

// On a desktop with neither a taskbar nor a tray, minimising the game with
// its box would leave no way back: the box and the game stay on the screen.
TEST(OnADesktopWithoutATray, AGameMinimisedWithItsBoxStaysOnTheScreen) {
  DesktopSession desktop(false);
  if (!desktop.Installed()) GTEST_SKIP() << "no desktop with a window manager: " << desktop.Reason().toStdString();
  ASSERT_TRUE(desktop.Ready()) << desktop.Reason().toStdString();
  DesktopGame game(desktop);
  ASSERT_TRUE(game.Start(game.First()));
  ASSERT_TRUE(game.Running());
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !desktop.ShownWindows(kMainTitle).isEmpty(); }));
  const QString main = desktop.ShownWindows(kMainTitle).first();
  const QString title = "Set Default Preferences for Player";
  desktop.Run("xdotool", {"windowactivate", "--sync", main, "key", "--clearmodifiers", "alt+f", "Up", "Return"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !desktop.ShownWindows(title).isEmpty(); }));
  const QString box = desktop.ShownWindows(title).first();
  desktop.Run("xdotool", {"windowminimize", main});
  // The box is back at once, and the game never left.
  DesktopSession::WaitFor([] { return false; }, 1500);
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return !desktop.ShownWindows(title).isEmpty(); }));
  EXPECT_FALSE(desktop.ShownWindows(kMainTitle).isEmpty());
  EXPECT_FALSE(desktop.Property(main, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
  desktop.Run("xdotool", {"windowactivate", "--sync", box, "key", "--clearmodifiers", "Escape"});
}

}  // namespace
