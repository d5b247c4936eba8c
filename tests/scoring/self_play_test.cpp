// The self-playing modes and the player's planned moves: AutoPlay's skill
// choice, AutoPlay and AutoStep giving the player's game back, the planned
// move carried out for the player, the show profile and the commentary
// track's bound.

#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <map>
#include <random>

#include "app/app_state.h"
#include "app/helpers.h"
#include "app/message_box.h"
#include "app/waits.h"
#include "display/display_state.h"
#include "display/status_tips.h"
#include "engine/game_state.h"
#include "engine/player_scenario.h"
#include "engine/round_end.h"
#include "engine/round_flow.h"
#include "platform/event_pump.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "records/switch_form.h"
#include "scoring/autoplay.h"
#include "scoring/commentary_track.h"
#include "scoring/hint.h"
#include "scoring/pegging.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "tests/scoring/card_notation.h"
#include "tests/support/test_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// Runs whole games without a user. The setup answers the dialogs through responders and records
// messages as title|text. Tests choose AutoPlay by setting AutoPlayMode and AutoStep by leaving it
// off, then call EnactAutoPlay(true), which returns when the run is over. The track observer sees
// the events during that call, and from inside it tests stop the run with EnactAutoPlay(false).
class SelfPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QuickPlay();
    Options.NewGameDealCut = 0;
    Options.OpponentSkill = 5;
    Options.NoTurnSave = -1;
    SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
    // Message boxes get 0, except AutoStep's closing box, which gets closingAnswer: 1 brings the
    // earlier game back, 2 keeps the game as played.
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return title.endsWith("AutoStep") && text.startsWith("Finished.") ? closingAnswer : 0;
    });
    Records.PlayerName = "Bob";
    LoadPlayerScoreboard();
  }
  void TearDown() override {
    // These hooks can hold the fixture or locals of a finished test by reference, so they are
    // emptied before the base teardown runs.
    SetEndRoundResponder({});
    SetAutoPlayerChooser({});
    SetScenarioTrackObserver({});
    platform::SetTickSource({});
    GameTest::TearDown();
  }

  // A game in progress: the first round dealt and the player to throw.
  void DealAGame() {
    Game.GameNumber = 1;
    StartRound(true);
    ASSERT_EQ(Game.RoundPhase, kPhaseThrow);
    ASSERT_FALSE(Game.NewGamePending);
  }

  // The whole game as its backup writes it (the online copy's file serves).
  QByteArray GameImage() {
    // Slot 4 is used because slot 3 holds AutoStep's copy, which must stay untouched. The file is
    // deleted after reading so that it does not turn up in a later comparison of files.
    WriteBackup(4);
    const QString path = GameBackupPath(4);
    const QByteArray image = readAll(path);
    QFile::remove(path);
    return image;
  }

  // Maps path to content, hidden files and subfolders included, so comparing two maps shows a file
  // added, removed or changed.
  std::map<QString, QByteArray> Files() {
    std::map<QString, QByteArray> files;
    QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files[path] = readAll(path);
    }
    return files;
  }

  // Stops the run when the first game of it has ended.
  void StopAfterAGame() {
    gamesEnded = 0;
    // Codes 122 and 123 mark the end of a game. The stop is requested from within the running
    // EnactAutoPlay(true), which then winds down by itself.
    SetScenarioTrackObserver([this](int, int code, int) {
      if (code == 122 || code == 123) {
        ++gamesEnded;
        EnactAutoPlay(false);
      }
    });
  }

  // The time for the speed test; its tick source moves this on by 10 at each reading.
  std::uint32_t tick_ = 0;
  int gamesEnded = 0;
  int closingAnswer = 2;  // AutoStep's closing box: "As Is"
};

TEST_F(SelfPlayTest, CancellingTheSkillChoiceLeavesGameAndFilesAsTheyWere) {
  for (const Flag16 autoRestore : {Flag16(0), Flag16(-1)}) {
    Options.AutoRestore = autoRestore;
    DealAGame();
    messages.clear();                  // the deal's notice of who dealt
    Records.ScoreboardChanged = true;  // the scoreboard on file lags: it would be offered for saving
    ASSERT_TRUE(ScoreSaveOutDated());
    // The image is taken before the files are listed, because taking it writes and removes a
    // backup. The checks below compare the files first for the same reason.
    const QByteArray image = GameImage();
    const auto files = Files();
    Layout.AwaitingStart = false;
    // A default-constructed choice stands for leaving the skill dialog without choosing.
    SetAutoPlayerChooser([] { return AutoPlayerChoice{}; });
    Scoring.AutoPlayMode = true;
    EnactAutoPlay(true);
    EXPECT_EQ(Files(), files) << "AutoRestore " << autoRestore;
    EXPECT_EQ(GameImage(), image);
    EXPECT_FALSE(Scoring.AutoPlayActive);
    EXPECT_FALSE(Scoring.AutoPlayLoop);
    EXPECT_FALSE(Game.MustWait);
    EXPECT_EQ(Records.PlayerName, "Bob");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  }
}

// AutoPlay plays a full game of its own at skill 5 and must then hand back the set-aside game byte
// for byte, with AutoRestore off as well as on.
TEST_F(SelfPlayTest, AutoPlayGivesThePlayersGameBackExactly) {
  for (const Flag16 autoRestore : {Flag16(0), Flag16(-1)}) {
    Options.AutoRestore = autoRestore;
    messages.clear();
    DealAGame();
    const QByteArray image = GameImage();
    SetAutoPlayerChooser([] { return AutoPlayerChoice{5, true, true}; });
    StopAfterAGame();
    Scoring.AutoPlayMode = true;
    EnactAutoPlay(true);
    // One game ended means that AutoPlay did play, so the equal image below is a game brought back
    // and not one that was never touched.
    EXPECT_EQ(gamesEnded, 1);
    EXPECT_EQ(GameImage(), image) << "AutoRestore " << autoRestore;
    EXPECT_FALSE(Game.NewGamePending);
    EXPECT_EQ(Records.PlayerName, "Bob");
    EXPECT_FALSE(Scoring.AutoPlayMode);
    EXPECT_FALSE(Scoring.AutoPlayActive);
    EXPECT_TRUE(messages.contains("Duravozo AutoPlayer|Finished.  Resume your game."))
        << messages.join("\n").toStdString();
  }
}

TEST_F(SelfPlayTest, AutoStepAsWasRestoresTheGameAndDeletesTheCopy) {
  DealAGame();
  const QByteArray image = GameImage();
  // The copy has to exist before the run, since answer 1 at the end reads the game back from it
  // and then deletes it.
  WriteBackup(3);  // the AutoStep command writes the copy first
  closingAnswer = 1;
  StopAfterAGame();
  Scoring.AutoPlayMode = Scoring.TutorialMode = false;
  EnactAutoPlay(true);
  EXPECT_TRUE(messages.contains("Duravozo AutoStep|Ready to start AutoStep.\r\n\r\nUse the status-bar buttons for control."));
  EXPECT_EQ(GameImage(), image);
  EXPECT_FALSE(FileExists(GameBackupPath(3)));
  EXPECT_FALSE(Scoring.AutoPlayActive);
}

TEST_F(SelfPlayTest, AutoStepAsWasKeepsACopyThatCannotBeRead) {
  DealAGame();
  const QByteArray broken = "not a game\r\n";
  // The text is no game, so reading it back fails at the end. The copy must then stay as it is,
  // and the player is told instead of losing the file silently.
  touch(GameBackupPath(3), broken);
  closingAnswer = 1;
  StopAfterAGame();
  EnactAutoPlay(true);
  EXPECT_EQ(readAll(GameBackupPath(3)), broken);
  EXPECT_TRUE(messages.last().startsWith("Duravozo AutoStep|The game as it was before AutoStep could not be read back."))
      << messages.join("\n").toStdString();
}

TEST_F(SelfPlayTest, AutoStepAsIsKeepsTheGameAsPlayedAndTheCopy) {
  DealAGame();
  const QByteArray image = GameImage();
  WriteBackup(3);
  const QByteArray copy = readAll(GameBackupPath(3));
  closingAnswer = 2;
  StopAfterAGame();
  EnactAutoPlay(true);
  // The game has to differ, or the test could not tell keeping the played game from restoring the
  // old one. Unlike answer 1, this answer leaves the copy on disk.
  EXPECT_NE(GameImage(), image);
  EXPECT_EQ(readAll(GameBackupPath(3)), copy);
}

TEST_F(SelfPlayTest, AutoStepHaltsBeforeEachMoveUntilNext) {
  DealAGame();
  WriteBackup(3);
  // The status bar shows the stepping controls once the opening box is up.
  SetMessageResponder([this](const QString& text, const QString& title) {
    messages << title + "|" + text;
    if (text.startsWith("Ready to start AutoStep.")) Layout.ButtonState[0] = 2;
    return 0;
  });
  int moves = 0, nexts = 0, movesBeyondNexts = 0;
  SetScenarioTrackObserver([&](int, int code, int value) {
    // Code 102 counts as a move, and 103 only with a value of at least 1, since 103 with 0 lays no
    // card. A move that arrives while moves exceeds nexts was made without a press of Next.
    if (code == 102 || (code == 103 && value >= 1)) {
      ++moves;
      if (moves > nexts) ++movesBeyondNexts;
    }
  });
  // EnactAutoPlay does not return until the run ends, so the presses must come from a timer that
  // fires while it handles events. An interval of 0 fires whenever events are processed.
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (!Scoring.AutoPlayActive) return;
    if (nexts == 6) {
      ProcessAPButton(3, 0);  // Stop
      return;
    }
    // The flag stays set until the halted run has taken up the last Next. Pressing only when it is
    // clear keeps one press to one step.
    if (!Scoring.AutoStepRequested) {
      ++nexts;
      ProcessAPButton(2, 0);  // Next
    }
  });
  presser.start(0);
  EnactAutoPlay(true);
  presser.stop();
  EXPECT_EQ(nexts, 6);
  // A step need not produce a counted move, so six presses promise fewer than six moves; the lower
  // bound shows that play did advance.
  EXPECT_GE(moves, 3);
  EXPECT_LE(moves, nexts);
  EXPECT_EQ(movesBeyondNexts, 0);
  EXPECT_FALSE(Scoring.AutoPlayActive);
  EXPECT_TRUE(messages.last().startsWith("Duravozo AutoStep|Finished.  Resume your game."));
}

TEST_F(SelfPlayTest, AutoPlayNeverAsksThePlayerToClaimMuggins) {
  // Muggins in the play, the computer at Carefree: it often pegs nothing for
  // a card laid after another of its own while the player's side has said Go.
  Options.PlayMuggins = -1;
  Options.OpponentSkill = 0;
  SetAutoPlayerChooser([] { return AutoPlayerChoice{0, true, true}; });
  StopAfterAGame();
  Scoring.AutoPlayMode = true;
  EnactAutoPlay(true);
  // The missing message means something only if a game was really played to its end.
  ASSERT_EQ(gamesEnded, 1);
  EXPECT_TRUE(messages.filter("Muggins").isEmpty()) << messages.join("\n").toStdString();
}

// The player's own game is played on in turns by AutoStep, AutoPlay (which
// sets the game aside and brings it back) and the player's own moves (the
// hint's "Do It"), switched at random points. Every deal of the game is held
// against the rules: the dealer alternates, the other side leads the play and
// counts first, and the dealer counts the crib.
TEST_F(SelfPlayTest, TheDealerFollowsTheRulesWhileAutoPlayAndAutoStepAreSwitchedAtRandom) {
  Options.LoserStarts = 0;
  SetAutoPlayerChooser([] { return AutoPlayerChoice{5, true, true}; });
  // The next deal of the player's own game waits for the start button.
  QTimer starter;
  // The button is pressed only outside the automatic modes. The player's own moves process events
  // after each hint, which gives this timer its chance.
  QObject::connect(&starter, &QTimer::timeout, [] {
    if (Layout.AwaitingStart && !Scoring.AutoPlayActive) ClickButtonToStart();
  });
  starter.start(5);
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    ResetGameState();
    ResetScoringState();
    Layout.AwaitingStart = false;
    std::mt19937 pick(seed);
    // untilStop counts the events left before the running mode is stopped, with 0 for no stop
    // planned. The other variables follow the deal being watched.
    int untilStop = 0, dealer = kNobody, lastDealer = kNobody, lastRound = 0, counts = 0;
    bool led = false, gameOver = false;
    QStringList faults;
    const auto fault = [&](const QString& what) { faults << QString("round %1: %2").arg(Game.RoundNumber).arg(what); };
    SetScenarioTrackObserver([&](int side, int code, int value) {
      // The countdown comes before the return below, because events of AutoPlay's own games must
      // use it up too; otherwise AutoPlay would not be stopped. Those games are then left out of
      // the checks.
      if (Scoring.AutoPlayActive && untilStop > 0 && --untilStop == 0) EnactAutoPlay(false);
      if (Scoring.AutoPlayActive && Scoring.AutoPlayMode) return;  // AutoPlay's own games
      switch (code) {
        case 101:  // the deal, by the dealer
          dealer = side;
          led = false;
          counts = 0;
          // Dealers are compared only between consecutive round numbers. At round 1 lastRound is 0
          // and lastDealer is kNobody, so the first deal raises no fault.
          if (lastRound == Game.RoundNumber - 1 && dealer == lastDealer) fault("the same dealer twice in a row");
          lastDealer = dealer;
          lastRound = Game.RoundNumber;
          break;
        case 103:  // a card of the play
          if (value > 0 && !led) {
            led = true;
            if (side == dealer) fault("the dealer led");
          }
          break;
        case 110:  // a hand counted in the show
          // The first hand must belong to the side that did not deal and the next one to the
          // dealer. If the dealer counts first, the left side is true and the right side false,
          // and the fault is noted.
          if ((++counts == 1) != (side != dealer)) fault("the hands counted in the wrong order");
          break;
        case 111:  // the crib counted
          if (side != dealer) fault("the crib counted for the side that did not deal");
          break;
        case 122:
        case 123:
          gameOver = true;
          break;
        default:
          break;
      }
    });
    DealAGame();
    // A seed ends after 40 legs, at the end of the game or once the fifth round is reached, so a
    // run that makes no progress still finishes.
    for (int leg = 0; leg < 40 && !gameOver && Game.RoundNumber <= 4; ++leg) {
      switch (pick() % 3) {
        case 0:  // AutoStep, kept "As Is"
          untilStop = 1 + int(pick() % 30);
          closingAnswer = 2;
          WriteBackup(3);
          Scoring.AutoPlayMode = Scoring.TutorialMode = false;
          EnactAutoPlay(true);
          break;
        case 1:  // AutoPlay, with the game set aside meanwhile
          untilStop = 1 + int(pick() % 60);
          Scoring.AutoPlayMode = true;
          Scoring.TutorialMode = false;
          EnactAutoPlay(true);
          break;
        default:  // the player's own moves
          for (int k = 1 + int(pick() % 4); k > 0 && !gameOver; --k) {
            // The hint works out a move and carries it out for the player, so these legs need no
            // mouse input.
            DoHint(kHintShown);
            GoDoEvents();
          }
          break;
      }
      // A leg can end before its countdown is used up, and the rest must not carry over.
      untilStop = 0;
      ASSERT_FALSE(Scoring.AutoPlayActive);
    }
    // The observer refers to locals of this loop pass, so it is removed before they go out of
    // scope.
    SetScenarioTrackObserver({});
    EXPECT_GE(lastRound, 3) << "the game went on to a third deal";
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  }
}

TEST_F(SelfPlayTest, APlannedThrowAndAPlannedCardAreCarriedOut) {
  DealAGame();
  // Entries count from 1. For a throw, Kind is 1 and the cards are slots of the hand, here the
  // second and fifth; for a card of the play, Kind is 2 and the card code itself is given.
  Scoring.PlannedMoves[1] = ScoreItem{};
  Scoring.PlannedMoves[1].Kind = 1;
  Scoring.PlannedMoves[1].NumCards = 2;
  Scoring.PlannedMoves[1].Card(1) = 2;
  Scoring.PlannedMoves[1].Card(2) = 5;
  // The codes are read before the move, since the throw takes the cards out of the hand. Dividing
  // by 10 drops the last digit, and comparing sums accepts either order in the crib.
  const CardCode second = Game.PlayerHand[2], fifth = Game.PlayerHand[5];
  DoPlayerScenario();
  ASSERT_EQ(Game.PlayerCribCount, 2);
  EXPECT_EQ(Game.PlayerCribCards[1] / 10 + Game.PlayerCribCards[2] / 10, second / 10 + fifth / 10);
  ASSERT_EQ(Game.RoundPhase, kPhasePlay);

  // A card of the play.
  const int before = Game.PlayedCount;
  int slot = 1;
  while (Game.PlayerHand[slot] == kEmptySlot) ++slot;
  const CardCode card = Game.PlayerHand[slot];
  Scoring.MoveCount = 1;
  Scoring.MoveSteps[1] = ScoreItem{};
  Scoring.MoveSteps[1].Kind = 2;
  Scoring.MoveSteps[1].NumCards = 1;
  Scoring.MoveSteps[1].Card(1) = card;
  // Takes the steps of the worked-out move over into PlannedMoves, from which DoPlayerScenario
  // then plays.
  HoldPlayerScenario();
  EXPECT_EQ(Scoring.PlannedMoves[1].NumCards, 1);
  DoPlayerScenario();
  // The computer may answer at once, so the pile can grow by more than one card. The player's card
  // is the first after the old end, and its last digit is 2: a code of 131 would lie there as 132.
  ASSERT_GT(Game.PlayedCount, before);
  EXPECT_EQ(Game.PlayedPile[before + 1], card / 10 * 10 + 2);
}

TEST_F(SelfPlayTest, AStoppedAutoPlayLeavesThePlannedMoveUndone) {
  DealAGame();
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = true;
  // Active with the loop flag off is the state of a run told to stop. The planned throw is
  // otherwise complete, so this flag alone holds it back.
  Scoring.AutoPlayLoop = false;
  Scoring.PlannedMoves[1] = ScoreItem{};
  Scoring.PlannedMoves[1].Kind = 1;
  Scoring.PlannedMoves[1].NumCards = 2;
  Scoring.PlannedMoves[1].Card(1) = 1;
  Scoring.PlannedMoves[1].Card(2) = 2;
  DoPlayerScenario();
  EXPECT_EQ(Game.PlayerCribCount, 0);
  EXPECT_EQ(Game.RoundPhase, kPhaseThrow);
}

TEST_F(SelfPlayTest, AutoStepWaitsItsSpeedBeforeThePlannedMoveAndAutoPlayDoesNot) {
  struct Case {
    bool autoPlayMode;
    bool waits;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    ResetGameState();
    ResetScoringState();
    // Readings of the clock advance it, so the wait of 1000 takes about 100 readings and no real
    // time.
    platform::SetTickSource([this] { return tick_ += 10; });
    DealAGame();
    Scoring.AutoPlayActive = Scoring.AutoPlayLoop = true;
    Scoring.AutoPlayMode = c.autoPlayMode;
    Options.AutoPlaySpeed = 1000;
    Scoring.PlannedMoves[1] = ScoreItem{};
    Scoring.PlannedMoves[1].Kind = 1;
    Scoring.PlannedMoves[1].NumCards = 2;
    Scoring.PlannedMoves[1].Card(1) = 1;
    Scoring.PlannedMoves[1].Card(2) = 2;
    // The clock runs on from the deal and from the previous case, so only the difference from here
    // counts.
    const std::uint32_t start = tick_;
    DoPlayerScenario();
    EXPECT_EQ(tick_ - start >= 1000, c.waits) << "AutoPlay " << c.autoPlayMode << ": " << tick_ - start;
    EXPECT_EQ(Game.PlayerCribCount, 2);
  }
}

TEST_F(SelfPlayTest, TheShowProfileOfTheHandAndOfTheCrib) {
  Game.PlayerHandCount = 4;
  const auto hand = Cards({"5C", "6D", "JH", "KS"});
  for (int k = 1; k <= 4; ++k) Game.PlayerHand[k] = hand[k - 1];
  Game.StockIndex = 10;
  // The stock card carries a last digit of 3, but the profile must hold the plain code. Hand cards
  // get the digit 1 instead.
  Game.Stock[10] = static_cast<CardCode>(Card("5H") + 3);
  LoadPlayerShowProfile();
  ASSERT_EQ(Scoring.PegTestCount, 5);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Scoring.PegTest[k], hand[k - 1] / 10 * 10 + 1);
  EXPECT_EQ(Scoring.PegTest[5], Card("5H"));

  // From here the profile is taken from the crib: the opponent's two cards, the player's two and
  // the starter, with the last digits removed. The hand filled above must no longer appear.
  Game.ShowingCrib = kPlayerSide;
  Game.OpponentCribCards[1] = static_cast<CardCode>(Card("2C") + 1);
  Game.OpponentCribCards[2] = static_cast<CardCode>(Card("3C") + 1);
  Game.PlayerCribCards[1] = static_cast<CardCode>(Card("4C") + 2);
  Game.PlayerCribCards[2] = static_cast<CardCode>(Card("AC") + 2);
  LoadPlayerShowProfile();
  ASSERT_EQ(Scoring.PegTestCount, 5);
  const auto crib = Cards({"2C", "3C", "4C", "AC", "5H"});
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Scoring.PegTest[k], crib[k - 1]);
}

TEST_F(SelfPlayTest, TheConfirmationIsShownOncePerAction) {
  Options.ScoreConfirmation = -1;
  Options.AutoPegPlay = -1;
  // The player's eight on the opponent's seven made fifteen, and it is pegged.
  Game.RoundPhase = kPhasePlay;
  Game.CountStart = 1;
  Game.PlayedCount = 2;
  Game.PlayedPile[1] = static_cast<CardCode>(Card("7D") + 1);
  Game.PlayedPile[2] = static_cast<CardCode>(Card("8C") + 2);
  Game.PlayerLiveCards = Game.OpponentLiveCards = 3;
  // The item is built by hand to match the pile, 7 + 8 = 15 for two points, and the score slot
  // repeats those points for the pegging.
  Scoring.PegScenarioCount = 1;
  ScoreItem& item = Scoring.PegScenario[1];
  item.Side = kPlayerSide;
  item.Kind = kScoreFifteen;
  item.NumCards = 2;
  item.Card(1) = Game.PlayedPile[1];
  item.Card(2) = Game.PlayedPile[2];
  item.Points = 2;
  Scoring.PegScores[kScoreFifteen] = 2;
  PegPlayerPoints();
  ASSERT_EQ(Game.PlayerRoundPoints, 2);
  messages.clear();
  // The flag is cleared so that the first call shows the box. That call sets it, and the second
  // call finds it set and stays silent.
  Scoring.PlayerScoreConfirmed = false;
  ConfirmScore();
  ConfirmScore();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Confirmation Of Points Pegged By Player|")) << messages[0].toStdString();
  EXPECT_TRUE(Scoring.PlayerScoreConfirmed);
  EXPECT_FALSE(Scoring.ConfirmingScore);
}

TEST_F(SelfPlayTest, TheCommentaryTrackHoldsAtMostItsEntriesWhileAStopIsPending) {
  Scoring.TutorialMode = true;
  App.AutoPlayStopping = true;
  // Adding to a full list drops the oldest entry and moves the rest down, so the newest value 40
  // ends in the last slot and slot 1 holds the oldest one kept.
  for (int k = 1; k <= 40; ++k) AddScenarioTrack(kPlayerSide, 103, k);
  EXPECT_EQ(Scoring.ScenarioTrackCount, kScenarioTrackEntries);
  EXPECT_EQ(Scoring.ScenarioTrack[kScenarioTrackEntries].Card(1), 40);  // the newest is kept
  EXPECT_EQ(Scoring.ScenarioTrack[1].Card(1), 40 - kScenarioTrackEntries + 1);

  Scoring.TutorialMode = false;
  Scoring.ScenarioTrackCount = 0;
  AddScenarioTrack(kPlayerSide, 103, 7);
  EXPECT_EQ(Scoring.ScenarioTrackCount, 0);  // only the tutorial keeps them
}

}  // namespace
