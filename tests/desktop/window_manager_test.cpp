// The game on a real desktop, where the window manager gives every window a
// minimise button (message boxes too) and a tray shows the game's icon: a
// minimised box takes the game with it and comes back with it, from the tray
// icon or from a second start; a second start while the first copy is still
// starting leaves that copy's box alone.

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

class OnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = std::make_unique<DesktopSession>();
    if (!desktop->Ready())
      GTEST_SKIP() << "no desktop with a window manager and a tray: " << desktop->Reason().toStdString();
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
  // A second start of the game, waited for to its end.
  void SecondStart() const {
    QProcess second;
    ASSERT_TRUE(game->Start(second));
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
  }

  // The game minimised to the tray with its "Are you sure?" box, as the
  // player does it with the box's minimise button; then woken.
  enum class Wake { TrayIcon, SecondStart };
  void MinimiseTheBoxAndWake(Wake wake) {
    game->Store("Duravozo\\Player", "MinState", 1);  // the player minimises the game to the tray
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

    // The box's minimise button: the game goes to the tray with it.
    desktop->Run("xdotool", {"windowminimize", box});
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

TEST_F(OnADesktop, AMinimisedBoxGoesToTheTrayWithTheGameAndTheTrayIconBringsBothBack) {
  MinimiseTheBoxAndWake(Wake::TrayIcon);
}

TEST_F(OnADesktop, AMinimisedBoxGoesToTheTrayWithTheGameAndASecondStartBringsBothBack) {
  MinimiseTheBoxAndWake(Wake::SecondStart);
}

TEST_F(OnADesktop, ASecondStartLeavesACopyStillStartingAtItsBox) {
  // The last run did not end in order: the start asks about safe mode.
  game->Store("Duravozo", "LastExitOK", 0);
  ASSERT_TRUE(game->Start(game->First()));
  const QString title = "Abnormal Termination Detected";
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return Shown(title); }, 20000));

  SecondStart();
  // The first copy has had time to answer the wake.
  DesktopSession::WaitFor([] { return false; }, 1500);
  EXPECT_FALSE(Shown(kMainTitle)) << "no half-built window over the box";
  EXPECT_TRUE(Shown(title));

  // "Normal" (the default) lets the start go on, and the window shows.
  Keys(Window(title), {"Return"});
  EXPECT_TRUE(game->Running());
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return Shown(kMainTitle); }));
}

}  // namespace
