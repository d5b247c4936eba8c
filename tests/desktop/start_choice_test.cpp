// The start of a game with two players' scoreboards on a real desktop: the
// splash stands over the start, and the player's choice and the boxes of the
// start come up over it, where the player clicks them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

class StartWithTwoScoreboards : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = std::make_unique<DesktopSession>(false);
    if (!desktop->Installed()) GTEST_SKIP() << "no desktop with a window manager: " << desktop->Reason().toStdString();
    ASSERT_TRUE(desktop->Ready()) << desktop->Reason().toStdString();
    NewGame();
  }
  void TearDown() override {
    if (other.state() != QProcess::NotRunning) {
      other.kill();
      other.waitForFinished(3000);
    }
    game.reset();
    desktop.reset();
    // Ended by their own limit's program, which ends the loop with it: a
    // kill would end that program alone and leave the loop running on.
    for (const auto& loop : busy) {
      loop->terminate();
      if (!loop->waitForFinished(3000)) loop->kill();
      loop->waitForFinished(3000);
    }
  }
  // A computer of its own on which the game has two players, and neither
  // resumed: the start asks which one plays.
  void NewGame() {
    game.reset();
    game = std::make_unique<DesktopGame>(*desktop);
    const QString files = game->Home() + "/Documents/Larkmoor Games/Duravozo";
    QDir().mkpath(files);
    for (const char* player : {"player.cbs", "fred.cbs"})
      QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbs", files + "/" + player);
  }
  // Programs that keep the processors busy while the game starts (each ends
  // by itself after a while, if the test does not end it first).
  void KeepBusy(int loops) {
    for (int i = 0; i < loops; ++i) {
      busy.push_back(std::make_unique<QProcess>());
      busy.back()->start("timeout", {"300", "sh", "-c", "while :; do :; done"});
      busy.back()->waitForStarted(5000);
    }
  }
  // Another program on the desktop, which the player works in: a window
  // away from where the game's windows come up ("" when it did not come up).
  QString OtherProgram() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", desktop->Display());
    other.setProcessEnvironment(env);
    other.start("xmessage", {"-buttons", "", "-geometry", "300x100+700+620", "another program"});
    QString window;
    // The start of a program: on a busy machine it takes longer than a step.
    DesktopSession::WaitFor(
        [&] {
          window = desktop->Run("xdotool", {"search", "--onlyvisible", "--class", "Xmessage"})
                       .split('\n', Qt::SkipEmptyParts)
                       .value(0);
          return !window.isEmpty() || other.state() == QProcess::NotRunning;
        },
        DesktopSession::kStartLimitMs);
    return window;
  }
  // What became of the other program, for a start that did not come up.
  std::string OtherProgramState() {
    if (other.state() == QProcess::NotRunning)
      return QString("it ended (%1, code %2): %3")
          .arg(other.error() == QProcess::FailedToStart ? "it did not start" : "exit")
          .arg(other.exitCode())
          .arg(QString::fromLocal8Bit(other.readAllStandardError()).trimmed())
          .toStdString();
    const QString made = desktop->Run("xdotool", {"search", "--class", "Xmessage"}).split('\n').value(0);
    if (made.isEmpty()) return "it runs without a window; " + desktop->WindowManagerState().toStdString();
    const QString mapped = desktop->Run("xwininfo", {"-id", made}).section("Map State:", 1).section('\n', 0, 0);
    return QString("its window %1 is not shown (%2, framed in %3); %4")
        .arg(made, mapped.trimmed(),
             desktop->Run("xwininfo", {"-children", "-id", made})
                 .section("Parent window id:", 1)
                 .section('\n', 0, 0)
                 .trimmed(),
             desktop->WindowManagerState())
        .toStdString();
  }
  // The start's choice once it is on the screen ("" when the game ended first).
  QString ChoiceShown() {
    QString selector;
    DesktopSession::WaitFor([&] {
      selector = Window("Select Player");
      return !selector.isEmpty() || game->First().state() == QProcess::NotRunning;
    });
    return selector;
  }

  QString Window(const QString& title) const {
    return desktop->Run("xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"})
        .split('\n', Qt::SkipEmptyParts)
        .value(0);
  }
  // The splash: the game's window of its size (it has no title).
  QString Splash() const {
    for (const QString& window : desktop->Run("xdotool", {"search", "--onlyvisible", "--classname", "duravozo"})
                                     .split('\n', Qt::SkipEmptyParts))
      if (desktop->Run("xwininfo", {"-id", window}).contains("Width: 394")) return window;
    return {};
  }
  // The windows the window manager has on the screen, from the bottom up.
  QList<qulonglong> Stacking() const {
    QList<qulonglong> windows;
    const QString list = desktop->Property("-root", "_NET_CLIENT_LIST_STACKING").section('#', 1);
    for (const QString& id : list.split(',', Qt::SkipEmptyParts)) windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
  }
  // The window stands above the splash (or no splash is left to cover it).
  bool AboveTheSplash(const QString& window) const {
    const QString splash = Splash();
    if (splash.isEmpty()) return true;
    const QList<qulonglong> order = Stacking();
    const qsizetype box = order.indexOf(window.toULongLong()), under = order.indexOf(splash.toULongLong());
    return box >= 0 && under >= 0 && box > under;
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
  // A click where the window draws a control, as the player clicks it.
  void ClickIn(const QString& window, QPoint at) const {
    const QPoint spot = InsideCorner(window) + at;
    desktop->ClickAt(spot.x(), spot.y());
  }

  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<DesktopGame> game;
  std::vector<std::unique_ptr<QProcess>> busy;
  QProcess other;
};

// "Select Player" comes up over the splash; the player's click on its
// "Select" (drawn in the window at 90, 180, 55 by 25) chooses the player
// marked, and the first run's welcome comes up over the game, the splash
// gone or under it.
TEST_F(StartWithTwoScoreboards, ThePlayersChoiceComesUpOverTheSplashAndTakesTheClick) {
  game->Store("Duravozo", "FirstRun", 1);
  ASSERT_TRUE(game->Start(game->First()));
  const QString selector = ChoiceShown();
  ASSERT_FALSE(selector.isEmpty()) << "the player's choice did not come up";
  EXPECT_FALSE(Splash().isEmpty()) << "the splash stays on the screen under the choice";
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return AboveTheSplash(selector); })) << "the choice is under the splash";
  ClickIn(selector, QRect(90, 180, 55, 25).center());
  QString welcome;
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    welcome = Window("Welcome To Duravozo");
    return !welcome.isEmpty();
  })) << "the click on Select did not reach the choice";
  if (welcome.isEmpty()) return;
  EXPECT_TRUE(AboveTheSplash(welcome)) << "the welcome is under the splash";
  EXPECT_EQ(Stacking().value(Stacking().size() - 1), welcome.toULongLong()) << "the welcome is the top window";
}

// Return pressed as soon as "Select Player" is on the screen answers it:
// the choice is the active window, with the keyboard on its default button
// ("Select", the player marked), though the splash stands under it. The
// splash or the window manager taking the activation after the choice was
// shown is a race: several starts, beside busy processors, give it its
// chances.
TEST_F(StartWithTwoScoreboards, ReturnRightAfterTheChoiceIsShownSelectsThePlayer) {
  KeepBusy(2);
  constexpr int kStarts = 6;
  for (int start = 0; start < kStarts; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start + 1);
    if (start > 0) NewGame();
    game->Store("Duravozo", "FirstRun", 1);
    ASSERT_TRUE(game->Start(game->First()));
    const QString selector = ChoiceShown();
    ASSERT_FALSE(selector.isEmpty()) << "the player's choice did not come up";
    desktop->Run("xdotool", {"key", "Return"});
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return !Window("Welcome To Duravozo").isEmpty(); }))
        << "Return did not answer the choice; the active window: "
        << desktop->Property("-root", "_NET_ACTIVE_WINDOW").toStdString() << ", the choice: " << selector.toStdString();
  }
}

// The player starts the game and turns to another program while it loads,
// clicking in it until the start's choice is made: the choice comes up as
// the active window all the same, and Return selects the player. The
// desktop refuses the keyboard to a window that comes up just after a
// click in another program: several starts give the clicks their chances
// to fall just before the choice comes up, beside busy processors.
TEST_F(StartWithTwoScoreboards, TheChoiceTakesTheKeyboardFromAProgramThePlayerClickedInWhileTheGameLoaded) {
  const QString elsewhere = OtherProgram();
  ASSERT_FALSE(elsewhere.isEmpty()) << "the other program did not come up: " << OtherProgramState();
  // Twice as many busy loops as processors: the game loads slowly enough
  // for clicks to fall before its choice, as on a busy two-core machine.
  KeepBusy(2 * int(std::thread::hardware_concurrency()));
  // A click that reaches the desktop once the choice is up is the player's
  // turn to the other program, which rightly takes the keyboard: a click
  // already on its way when the choice was made (the click's tool is slow to
  // run on a busy machine) may be one, and such a start is not judged.
  // How many starts are judged depends on how the machine runs the clicks
  // (quiet, the game is up before most clicks; busy, the clicks lag): up to
  // four are judged in a bounded number of starts, and at least one must be.
  constexpr int kJudged = 4, kStarts = 24;
  int judged = 0;
  for (int start = 0; start < kStarts && judged < kJudged; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start + 1);
    if (start > 0) NewGame();
    game->Store("Duravozo", "FirstRun", 1);
    desktop->Run("xdotool", {"windowactivate", "--sync", elsewhere});
    // Clicks in the other program until the game has made its choice's
    // window, and tells whether the last click reached the desktop before
    // the window was made ("before"): the desktop handles each tool's
    // requests in turn, so a window that the search after a click does not
    // find was made after that click.
    QProcess clicks;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", desktop->Display());
    clicks.setProcessEnvironment(env);
    clicks.start("sh", {"-c", QString("made() { xdotool search --name '^Select Player$' >/dev/null; }; while :; do "
                                      "xdotool mousemove --window %1 150 50 click 1; "
                                      "if made; then echo after; exit; fi; sleep 0.2; "
                                      "if made; then echo before; exit; fi; done")
                                  .arg(elsewhere)});
    ASSERT_TRUE(game->Start(game->First()));
    const QString selector = ChoiceShown();
    ASSERT_FALSE(selector.isEmpty()) << "the player's choice did not come up";
    if (!clicks.waitForFinished(60000)) clicks.kill();
    if (QString::fromLatin1(clicks.readAllStandardOutput()).trimmed() != "before") continue;
    ++judged;
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return desktop->Run("xdotool", {"getactivewindow"}) == selector; }))
        << "the choice is not the active window: "
        << desktop->Run("xdotool", {"getwindowname", desktop->Run("xdotool", {"getactivewindow"})}).toStdString();
    desktop->Run("xdotool", {"key", "Return"});
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return !Window("Welcome To Duravozo").isEmpty(); }))
        << "Return did not answer the choice";
  }
  EXPECT_GE(judged, 1) << "no start's last click came before the choice, in " << kStarts << " starts";
}

}  // namespace
