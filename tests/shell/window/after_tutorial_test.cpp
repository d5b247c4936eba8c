// The player's own game after the tutorial that the first start's welcome
// offers: the tutorial is watched a few steps with its panel's Next >> and
// stopped, and the player's next deal, at the status bar's "Deal", is his
// own. A fresh player is never dealt the tutorial's cards, whose every
// hidden one he has seen, neither at once nor after a kill and a new start;
// a game on the scoreboard deals its next round as it would have without
// the tutorial, which never deals that round before him.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/registry.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/shell/window/started_game.h"
#include "tests/support/clickable_buttons.h"

namespace {

// One deal as it lay once the cards were dealt: the six cards of each hand
// (by identity, sorted) and the card the starter is cut from.
struct Dealt {
  std::vector<int> player, computer;
  int starter = 0;
  bool operator==(const Dealt&) const = default;
};

Dealt DealNow() {
  Dealt d;
  for (int k = 1; k <= Game.PlayerHandCount; ++k) d.player.push_back(Game.PlayerHand[k] / 10);
  for (int k = 1; k <= Game.OpponentHandCount; ++k) d.computer.push_back(Game.OpponentHand[k] / 10);
  std::sort(d.player.begin(), d.player.end());
  std::sort(d.computer.begin(), d.computer.end());
  d.starter = Game.Stock[Game.StockIndex] / 10;
  return d;
}

std::string Shown(const Dealt& d) {
  std::string s = "player";
  for (const int c : d.player) s += " " + std::to_string(c);
  s += ", computer";
  for (const int c : d.computer) s += " " + std::to_string(c);
  return s + ", starter " + std::to_string(d.starter);
}

void PrintTo(const Dealt& d, std::ostream* os) { *os << Shown(d); }

// Round 5 of the game on tools/midgame's scoreboard (seed 123456, four rounds
// recorded), as the game deals it to a player who skips the tutorial.
const Dealt kRoundFiveOnFile = {{12, 16, 43, 47, 48, 52}, {2, 18, 20, 30, 32, 33}, 11};

struct Case {
  const char* what;
  bool gameOnFile;       // the scoreboard holds four rounds of a game
  bool watchTutorial;    // the welcome is answered "Tutorial", else "Skip"
  bool killedAfterStop;  // the run ends without a word after the tutorial, and starts again
};

class AfterTheTutorial : public StartedGame, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    QuickPlay();
    // A computer the game has never started on: the welcome comes.
    RegistryDeleteValue("Duravozo", "FirstRun");
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    for (const char* quick : {"NoAnimation", "QuickDeal", "QuickDisplay"}) Player(quick, -1);
    for (const char* quiet : {"SoundEnabled", "MusicEnabled", "SpeechModeType", "ShowTipOfTheDay"}) Player(quiet, 0);
    if (GetParam().gameOnFile)
      touch(App.UserFilesFolder + "/player.cbs", readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbs"));
    // A screen with room for the tutorial's panel under the status bar.
    Layout.ScreenOverride = Layout.UsableScreenOverride = QRect(0, 0, 1280, 1024);
    // Each deal as it lies once dealt: the tutorial's first, then the player's.
    SetScenarioTrackObserver([this](int, int code, int) {
      if (code != 101) return;
      if (Scoring.TutorialMode && tutorialDeals.empty()) tutorialDeals.push_back(DealNow());
      if (!Scoring.AutoPlayActive) playerDeals.push_back(DealNow());
    });
    // The real boxes, answered where their buttons are drawn: the welcome as
    // the case says, the tutorial started and its overview passed with
    // Next >>, the rest with their OK.
    SetMessageResponder({});
    answerer = std::make_unique<MessageBoxAnswerer>([this](QWidget* box) {
      const QString title = box->windowTitle(), text = BoxText(box);
      QString button = "OK";
      if (text.contains("As this is the first time"))
        button = GetParam().watchTutorial ? "Tutorial" : "Skip";
      else if (text.contains("The default player name"))
        button = "Skip";
      else if (title.endsWith("Opponent Skill Level"))
        button = "No";
      else if (text.contains("Ready to start the tutorial"))
        button = "Start";
      else if (text.contains("Before we start"))
        button = "Next >>";
      boxes << title.trimmed() + "|" + button;
      ClickCaptionWhereDrawn(box, button);
    });
  }
  void TearDown() override {
    SetScenarioTrackObserver({});
    answerer.reset();
    StartedGame::TearDown();
  }
  static void Player(const char* name, const QVariant& value) { RegistryWrite("Duravozo\\Player", name, value); }
  static QString BoxText(QWidget* box) {
    QString text;
    for (const QLabel* label : box->findChildren<QLabel*>()) text += label->text();
    return text;
  }

  // Starts the game as the player does on a new computer and answers the
  // welcome; the tutorial is watched for three of its pauses and stopped.
  void StartWithTheWelcome() {
    QTimer reader;
    reader.setInterval(1);
    QObject::connect(&reader, &QTimer::timeout, [&] {
      QPushButton* next = form->Command1[2];
      if (!next->isEnabled() || !next->isVisible() || !Commentary().PanelButtonsLive) return;
      ClickWhereDrawn(++pauses > 3 ? form->Command1[1] : next);  // Next >> three times, then Stop
    });
    reader.start();
    Start();
    reader.stop();
  }

  // The player clicks "Deal" on the status bar; the deal he is dealt.
  Dealt DealAtTheStatusBar() {
    const size_t before = playerDeals.size();
    EXPECT_TRUE(Layout.AwaitingStart) << "the table waits for the player's deal";
    EXPECT_TRUE(ClickStatusElement(*form, 998)) << "\"Deal\" shows on the status bar";
    QElapsedTimer t;
    t.start();
    while (playerDeals.size() == before && t.elapsed() < 30000) QCoreApplication::processEvents();
    EXPECT_GT(playerDeals.size(), before) << "a round was dealt";
    return playerDeals.size() > before ? playerDeals.back() : Dealt{};
  }

  // A start of its own after a run ended without a word, over the same folders.
  void StartAgain() {
    SetTheMainForm(nullptr);
    form.reset();
    const QString install = App.InstallFolder, program = App.ProgramFolder, appData = App.AppDataFolder,
                  userFiles = App.UserFilesFolder;
    ResetAllState();
    QuickPlay();
    App.InstallFolder = install;
    App.ProgramFolder = program;
    App.AppDataFolder = appData;
    App.UserFilesFolder = userFiles;
    RegistryWrite("", "RunState", 1);
    RegistryWrite("Duravozo", "LastExitOK", -1);
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    Start();
  }

  std::unique_ptr<MessageBoxAnswerer> answerer;
  int pauses = 0;  // the tutorial's pauses met
  std::vector<Dealt> tutorialDeals, playerDeals;
  QStringList boxes;
};

TEST_P(AfterTheTutorial, ThePlayersNextDealIsHisOwn) {
  const Case& c = GetParam();
  StartWithTheWelcome();
  if (c.watchTutorial) {
    ASSERT_EQ(tutorialDeals.size(), 1u) << "the tutorial dealt its round";
    EXPECT_EQ(pauses, 4) << "three pauses passed with Next >>, stopped at the fourth";
    EXPECT_TRUE(boxes.contains("Tutorial|OK")) << boxes.join("; ").toStdString();
    EXPECT_FALSE(Scoring.TutorialMode);
  }
  ASSERT_TRUE(playerDeals.empty()) << "nothing of the player's is dealt before he asks";
  // No turn of the tutorial is kept for Undo or Return To Turn to bring back.
  EXPECT_TRUE(QDir(App.AppDataFolder + "/Turn Data").entryList(QDir::Files).isEmpty());
  if (c.killedAfterStop) {
    ASSERT_NO_FATAL_FAILURE(StartAgain());
  }
  EXPECT_EQ(Game.RoundNumber, c.gameOnFile ? 5 : 1);

  const Dealt mine = DealAtTheStatusBar();
  ASSERT_EQ(mine.player.size(), 6u);
  ASSERT_EQ(mine.computer.size(), 6u);
  if (c.watchTutorial) {
    const Dealt& tutorial = tutorialDeals.front();
    EXPECT_NE(mine.player, tutorial.player) << "the six cards: " << Shown(mine);
    EXPECT_NE(mine.computer, tutorial.computer) << "the computer's hand: " << Shown(mine);
    EXPECT_FALSE(mine == tutorial) << "the six cards, the computer's and the starter: " << Shown(mine);
  }
  if (c.gameOnFile) {
    EXPECT_EQ(mine, kRoundFiveOnFile) << "the round the game on file deals without the tutorial";
  }
}

const Case kCases[] = {
    {"AFreshPlayer", false, true, false},
    {"AFreshPlayerKilledAfterTheTutorial", false, true, true},
    {"AGameOnFile", true, true, false},
    {"AGameOnFileTheTutorialSkipped", true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Welcome, AfterTheTutorial, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
