// Every kind of box the game opens, answered as a player answers it on a real
// desktop: with the keys (Tab, Shift+Tab, Return, Space, Escape) or the close
// button the window manager draws in the box's title bar; and what the window
// manager offers on each box (neither minimise, maximise nor full screen).
//
// The table kRows holds one row for each way through one box (or a chain of
// boxes): the game the row starts, the keys in the game's window that bring
// the first box up, the boxes in turn with what the player does in each, and
// what comes up next. To add a row, add an entry to kRows: a box of its own,
// or another way through one already listed. A step's keys are pressed in
// its box once it is up; a step without keys presses the box's close button.
// "Next" is the title of the window that must come up after the last step,
// once the keys of "then" have been pressed in the game's window ("" when
// the game must end instead): the window a wrong answer would bring up
// instead (a new deal, another box) then never comes. The close button
// answers as Escape does where the box has a way out (a box's rows that
// close it and that press Escape in it come to the same window), and the
// default where it has none.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include "foundation/app/app_state.h"
#include "tests/desktop/desktop_session.h"

namespace {

// The game a row starts.
enum class Start {
  kWaiting,           // no game under way: the start button waits
  kMidRound,          // the tools' saved game of round 5, in its play, resumed
  kMidRoundDeals,     // the same, dealing the next round at once (AutoStart)
  kFirstRun,          // the very first start on this computer: the welcome boxes
  kDamaged,           // the player's scoreboard is damaged
  kAfterAbnormalEnd,  // the last run did not end in order: the start offers safe mode
};

// Plays the round on with the keyboard (the hint's "Do It", Return in every
// box) until its end-of-round box comes up.
constexpr const char* kPlayToTheRoundsEnd = "play to the round's end";

struct Step {
  QStringList inGame;  // keys pressed in the game's window first
  QString box;         // the box that comes up ("" the window that becomes active: the About box has no title)
  QStringList keys;    // pressed in the box; empty: its title bar's close button
  bool again = false;  // the box of the step before, still up
};

struct Row {
  const char* what;
  Start start;
  QList<Step> steps;
  QStringList then;             // keys pressed in the game's window after the last step
  QString next;                 // the window that comes up next; "" the game ends
  bool listensNowhere = false;  // once next is up, the game waits for no guest on its port
};

const QString kRoundEnd = "End Of Round  5";
const QString kScoreboard = "Duravozo Scoreboard";
const QStringList kShowScores = {"alt+v", "g"};

void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

const Row kRows[] = {
    // A question of two buttons: Restart Game's "Are You Sure?" (Yes, No), the
    // Game menu's second item; "Yes" deals the game again from its first round.
    {"Restart Game: Tab, Return answers No",
     Start::kMidRound,
     {{{"alt+g", "Down", "Return"}, "Restart Game", {"Tab", "Return"}}},
     kShowScores,
     kScoreboard},
    {"Restart Game: Escape answers No",
     Start::kMidRound,
     {{{"alt+g", "Down", "Return"}, "Restart Game", {"Escape"}}},
     kShowScores,
     kScoreboard},
    {"Restart Game: Tab, Shift+Tab, Space answers Yes",
     Start::kMidRound,
     {{{"alt+g", "Down", "Return"}, "Restart Game", {"Tab", "shift+Tab", "space"}}},
     {},
     "Game 1 - Round 1"},
    {"Restart Game: the close button answers No, as Escape does",
     Start::kMidRound,
     {{{"alt+g", "Down", "Return"}, "Restart Game", {}}},
     kShowScores,
     kScoreboard},
    // Exit's "Are You Sure?".
    {"Exit: Tab, Return answers No",
     Start::kWaiting,
     {{{"alt+g", "x"}, "Exit Duravozo", {"Tab", "Return"}}},
     kShowScores,
     kScoreboard},
    {"Exit: Escape answers No",
     Start::kWaiting,
     {{{"alt+g", "x"}, "Exit Duravozo", {"Escape"}}},
     kShowScores,
     kScoreboard},
    {"Exit: the close button answers No, as Escape does",
     Start::kWaiting,
     {{{"alt+g", "x"}, "Exit Duravozo", {}}},
     kShowScores,
     kScoreboard},
    // The system's own question box (Yes, No): Create Diagnostic File's; Yes
    // would write the file and bring up the mail form.
    {"Create Diagnostic File: Escape answers No",
     Start::kWaiting,
     {{{"alt+m", "c"}, "Create Diagnostic File", {"Escape"}}},
     kShowScores,
     kScoreboard},
    {"Create Diagnostic File: the close button answers No",
     Start::kWaiting,
     {{{"alt+m", "c"}, "Create Diagnostic File", {}}},
     kShowScores,
     kScoreboard},
    // The hint: "Do It", "No Thanks".
    {"Hint: Tab, Return declines",
     Start::kMidRound,
     {{{"alt+a", "s"}, "Duravozo Hint", {"Tab", "Return"}}},
     kShowScores,
     kScoreboard},
    {"Hint: Escape declines",
     Start::kMidRound,
     {{{"alt+a", "s"}, "Duravozo Hint", {"Escape"}}},
     kShowScores,
     kScoreboard},
    {"Hint: the close button declines",
     Start::kMidRound,
     {{{"alt+a", "s"}, "Duravozo Hint", {}}},
     kShowScores,
     kScoreboard},
    // A box of three buttons: the start's question after an abnormal end (Quit, Safe, Normal).
    {"Abnormal end: Tab, Return answers Quit",
     Start::kAfterAbnormalEnd,
     {{{}, "Duravozo - Abnormal Termination Detected", {"Tab", "Return"}}},
     {},
     ""},
    {"Abnormal end: Escape answers the default, Normal",
     Start::kAfterAbnormalEnd,
     {{{}, "Duravozo - Abnormal Termination Detected", {"Escape"}}},
     kShowScores,
     kScoreboard},
    {"Abnormal end: the close button answers the default, Normal",
     Start::kAfterAbnormalEnd,
     {{{}, "Duravozo - Abnormal Termination Detected", {}}},
     kShowScores,
     kScoreboard},
    // A box of one button.
    {"Scoreboard saved: Escape answers OK",
     Start::kMidRound,
     {{{"alt+p", "s"}, "Duravozo", {"Escape"}}},
     kShowScores,
     kScoreboard},
    {"Scoreboard saved: the close button answers OK",
     Start::kMidRound,
     {{{"alt+p", "s"}, "Duravozo", {}}},
     kShowScores,
     kScoreboard},
    // The welcome boxes of the first start: Skip, Skip and No; no tutorial, no renaming.
    {"Welcome boxes: Tab and Return, Escape, the close button",
     Start::kFirstRun,
     {{{}, "Welcome To Duravozo", {"Tab", "Return"}},
      {{}, "Welcome To Duravozo", {"Escape"}},
      {{}, "Duravozo Opponent Skill Level", {}}},
     kShowScores,
     kScoreboard},
    {"Welcome boxes: the close button skips each, neither tutorial nor renaming",
     Start::kFirstRun,
     {{{}, "Welcome To Duravozo", {}}, {{}, "Welcome To Duravozo", {}}, {{}, "Duravozo Opponent Skill Level", {}}},
     kShowScores,
     kScoreboard},
    // The damaged scoreboard's question: Return resets it (the damaged file is kept aside).
    {"Corrupt scoreboard: Return answers Yes",
     Start::kDamaged,
     {{{}, "Corrupt Scoreboard File for Player", {"Return"}}},
     kShowScores,
     kScoreboard},
    // The end-of-round box.
    {"End of round: Tab to Details, Return shows them",
     Start::kMidRound,
     {{{kPlayToTheRoundsEnd}, kRoundEnd, {"Tab", "Return"}}},
     {},
     "Points Scored In Round 5"},
    {"End of round: Escape leaves it open for Details",
     Start::kMidRound,
     {{{kPlayToTheRoundsEnd}, kRoundEnd, {"Escape"}}, {{}, kRoundEnd, {"Tab", "Return"}, true}},
     {},
     "Points Scored In Round 5"},
    {"End of round: Shift+Tab twice, Return takes the round back to its last turn",
     Start::kMidRoundDeals,
     {{{kPlayToTheRoundsEnd}, kRoundEnd, {"shift+Tab", "shift+Tab", "Return"}}},
     {kPlayToTheRoundsEnd},
     kRoundEnd},
    {"End of round: the close button goes on as OK",
     Start::kMidRoundDeals,
     {{{kPlayToTheRoundsEnd}, kRoundEnd, {}}},
     {},
     "Game 1 - Round 6"},
    // The end-of-round box's review of the discards.
    {"Review of the discards: the close button goes on",
     Start::kMidRound,
     {{{"alt+v", "a"}, "Exchanged Cards Review", {}}},
     kShowScores,
     kScoreboard},
    {"Review of the discards: Escape goes on",
     Start::kMidRound,
     {{{"alt+v", "a"}, "Exchanged Cards Review", {"Escape"}}},
     kShowScores,
     kScoreboard},
    // The About box: no title bar, and no minimise either.
    {"About: Return closes it", Start::kWaiting, {{{"alt+h", "a"}, "", {"Return"}}}, kShowScores, kScoreboard},
    // Direct Host's instructions (Withdraw, OK): OK waits for a guest on the
    // game's port, on every address of the computer, until the player ends it.
    {"Wait for a guest: Escape withdraws",
     Start::kWaiting,
     {{{"alt+o", "h"}, "Wait For Duravozo Guest (Direct)", {"Escape"}}},
     kShowScores,
     kScoreboard,
     true},
    {"Wait for a guest: the close button withdraws",
     Start::kWaiting,
     {{{"alt+o", "h"}, "Wait For Duravozo Guest (Direct)", {}}},
     kShowScores,
     kScoreboard,
     true},
    // An online window closed by its title bar's button leaves the game free.
    {"Direct Guest: the close button",
     Start::kWaiting,
     {{{"alt+o", "g"}, "Connect To Duravozo Host (Direct)", {}}},
     {"alt+o", "g"},
     "Connect To Duravozo Host (Direct)"},
};

class BoxAnswers : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    desktop = std::make_unique<DesktopSession>(false);
    if (!desktop->Installed()) GTEST_SKIP() << "no desktop with a window manager: " << desktop->Reason().toStdString();
    ASSERT_TRUE(desktop->Ready()) << desktop->Reason().toStdString();
    game = std::make_unique<DesktopGame>(*desktop);
    // A port of this computer that nothing else uses: the game's own for a guest.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
    probe.close();
    game->Store("Duravozo\\Player", "OnlineIPPort", port);
    // No public-address page is read from outside.
    game->Store("Duravozo", "PublicAddressPage", "http://127.0.0.1:9/ip.html");
  }
  void TearDown() override {
    game.reset();
    desktop.reset();
  }

  // The shown windows titled exactly so.
  QStringList Titled(const QString& title) const {
    return desktop->Run("xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"})
        .split('\n', Qt::SkipEmptyParts);
  }
  bool Shown(const QString& window) const {
    return desktop->Run("xwininfo", {"-id", window}).contains("Map State: IsViewable");
  }
  // Every shown window of the game's, by its title, for the messages.
  QString ShownTitles() const {
    QStringList titles;
    for (const QString& w :
         desktop->Run("xdotool", {"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts))
      titles << "\"" + desktop->Run("xdotool", {"getwindowname", w}) + "\"";
    return titles.join(", ");
  }
  void Keys(const QString& window, const QStringList& keys) const {
    if (keys.isEmpty()) return;
    if (window.isEmpty()) {
      ADD_FAILURE() << "no window to press " << keys.join(' ').toStdString() << " in";
      return;
    }
    desktop->Run("xdotool", QStringList{"windowactivate", "--sync", window, "key", "--clearmodifiers"} + keys);
  }
  // A menu of the game's is open on the screen: a window of the game's
  // straight on the screen, which the window manager does not frame.
  bool MenuShown() const {
    static const QRegularExpression unframed(
        R"re(^\s+(0x[0-9a-f]+) "duravozo": \("duravozo" "duravozo"\)\s+(\d+)x(\d+))re",
        QRegularExpression::MultilineOption);
    auto windows = unframed.globalMatch(desktop->Run("xwininfo", {"-root", "-children"}));
    while (windows.hasNext()) {
      const QRegularExpressionMatch m = windows.next();
      if (m.captured(2).toInt() > 1 && m.captured(3).toInt() > 1 && Shown(m.captured(1))) return true;
    }
    return false;
  }
  // The game's window, once the window manager shows it ("" when it does
  // not): the game's start is over before the window manager, on a busy
  // machine, has put the window on the screen, and a key pressed meanwhile
  // goes to no window of the game's.
  QString MainWindow() const {
    QString main;
    EXPECT_TRUE(DesktopSession::WaitFor([&] {
      main = Titled(kMainTitle).value(0);
      return !main.isEmpty();
    })) << "the game's window is not shown";
    return main;
  }
  // Keys in the game's window: a menu opened by the first (Alt and its
  // letter) is waited for, as the player waits to see it, before the keys
  // that choose in it.
  void GameKeys(const QStringList& keys) const {
    if (keys.isEmpty()) return;
    const QString main = MainWindow();
    if (keys.size() < 2 || !keys.first().startsWith("alt+")) {
      Keys(main, keys);
      return;
    }
    Keys(main, {keys.first()});
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return MenuShown(); })) << "the menu did not open";
    desktop->Run("xdotool", QStringList{"key", "--clearmodifiers"} + keys.mid(1));
  }

  // Starts the game the row needs; false when it did not come up.
  bool StartGame(Start start) {
    const QString files = game->Home() + "/Documents/Larkmoor Games/Duravozo";
    if (start == Start::kMidRound || start == Start::kMidRoundDeals) {
      QDir().mkpath(files);
      for (const char* file : {"player.cbs", "player.cbk"})
        QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file, files + "/" + file);
      game->Store("Duravozo", "LastPlayer", "Player");
      game->Store("Duravozo", "AutoResume", -1);
      if (start == Start::kMidRoundDeals) game->Store("Duravozo\\Player", "AutoStart", -1);
    }
    if (start == Start::kDamaged) {
      QDir().mkpath(files);
      QFile damaged(files + "/player.cbs");
      if (!damaged.open(QIODevice::WriteOnly) || damaged.write("52,9x6,3\r\n") < 0) return false;
      game->Store("Duravozo", "LastPlayer", "Player");
    }
    if (start == Start::kFirstRun) game->Store("Duravozo", "FirstRun", 1);
    if (start == Start::kAfterAbnormalEnd) game->Store("Duravozo", "LastExitOK", 0);
    if (!game->Start(game->First())) return false;
    // The boxes of the start-up come up while it is under way; otherwise the
    // player acts once the start is over.
    return start == Start::kFirstRun || start == Start::kDamaged || start == Start::kAfterAbnormalEnd ||
           game->Running();
  }

  // The hint's "Do It" and Return in every box, until the round's end.
  bool PlayToTheRoundsEnd() {
    QStringList seen;
    for (int turn = 0; turn < 80; ++turn) {
      if (!Titled(kRoundEnd).isEmpty()) return true;
      const QString main = MainWindow();
      const QString active = desktop->Run("xdotool", {"getactivewindow"});
      if (active != main && !active.isEmpty()) {
        const QString name = desktop->Run("xdotool", {"getwindowname", active});
        // The round's end may have come up since it was looked for.
        if (name == kRoundEnd) return true;
        seen << name;
        Keys(active, {"Return"});
      } else {
        // The menu opens only while the game waits for the player.
        Keys(main, {"alt+a", "s"});
      }
      DesktopSession::WaitFor([&] { return desktop->Run("xdotool", {"getactivewindow"}) != active; }, 3000);
    }
    if (!Titled(kRoundEnd).isEmpty()) return true;
    ADD_FAILURE() << "the round did not end; the boxes answered: " << seen.join(", ").toStdString();
    return false;
  }

  // The window of a step's box, once it has come up ("" when it did not).
  QString WaitForBox(const QString& title) {
    QString box;
    const QString main = title.isEmpty() ? MainWindow() : QString();
    DesktopSession::WaitFor([&] {
      if (title.isEmpty()) {
        const QString active = desktop->Run("xdotool", {"getactivewindow"});
        box = active != main ? active : QString();
      } else {
        box = Titled(title).value(0);
      }
      return !box.isEmpty();
    });
    return box;
  }

  // What the window manager offers on a box: neither minimise, maximise nor
  // full screen, and in a title bar the close button alone.
  void ExpectNeitherMinimiseNorMaximise(const QString& box) const {
    const QString actions = desktop->Property(box, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_FALSE(actions.isEmpty());
    for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN"})
      EXPECT_FALSE(actions.contains(refused)) << refused << ": " << actions.toStdString();
    const int buttons = desktop->TitleButtonsOnTheRight(box);
    EXPECT_TRUE(buttons == 1 || buttons == -1) << buttons << " buttons in the title bar";
  }

  // Something listens on the game's port, where a guest would join.
  bool Listening() const {
    QTcpSocket guest;
    guest.connectToHost(QHostAddress::LocalHost, port);
    return guest.waitForConnected(3000);
  }

  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<DesktopGame> game;
  quint16 port = 0;
};

TEST_P(BoxAnswers, AsThePlayerAnswersIt) {
  const Row& row = GetParam();
  ASSERT_TRUE(StartGame(row.start)) << "the game did not start";
  QString box;
  for (const Step& step : row.steps) {
    SCOPED_TRACE(step.box.toStdString());
    if (step.again) {
      ASSERT_TRUE(Titled(step.box).contains(box)) << "the box closed; shown: " << ShownTitles().toStdString();
    } else {
      // The box before has gone: a box of the same title that comes up is another.
      const QString before = box;
      ASSERT_TRUE(before.isEmpty() || DesktopSession::WaitFor([&] { return !Shown(before); }))
          << "the box before is still up; shown: " << ShownTitles().toStdString();
      if (step.inGame == QStringList{kPlayToTheRoundsEnd})
        ASSERT_TRUE(PlayToTheRoundsEnd()) << ShownTitles().toStdString();
      else
        GameKeys(step.inGame);
      box = WaitForBox(step.box);
    }
    ASSERT_FALSE(box.isEmpty()) << "the box did not come up; shown: " << ShownTitles().toStdString()
                                << (MenuShown() ? "; a menu is still open" : "; no menu is open");
    ExpectNeitherMinimiseNorMaximise(box);
    if (step.keys.isEmpty())
      ASSERT_TRUE(desktop->PressCloseButton(box)) << "no close button in the box's title bar";
    else
      Keys(box, step.keys);
  }
  if (!row.then.isEmpty()) {
    // The keys of the game's window wait until the box has answered.
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !Shown(box); }))
        << "the box is still up; shown: " << ShownTitles().toStdString();
    ASSERT_TRUE(game->Running()) << "the start did not finish";
    if (row.then == QStringList{kPlayToTheRoundsEnd})
      EXPECT_TRUE(PlayToTheRoundsEnd()) << ShownTitles().toStdString();
    else
      GameKeys(row.then);
  }
  if (row.next.isEmpty()) {
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return game->First().state() == QProcess::NotRunning; }))
        << "the game did not end; shown: " << ShownTitles().toStdString();
    return;
  }
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return !Titled(row.next).isEmpty(); }))
      << "\"" << row.next.toStdString() << "\" did not come up; shown: " << ShownTitles().toStdString();
  EXPECT_EQ(game->First().state(), QProcess::Running);
  if (row.listensNowhere) {
    EXPECT_FALSE(Listening()) << "the game waits for a guest on port " << port;
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxAnswers, ::testing::ValuesIn(kRows), [](const auto& info) {
  QString name = info.param.what;
  name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
  return name.toStdString();
});

}  // namespace
