// The show and the end of a round and of a game: the order of the counts,
// the three-card deal without a crib, the goal reached mid-show, Replay,
// Undo that cannot go back, the skunks, and the play-another question.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_end.h"
#include "rules/engine/show.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/clickable_buttons.h"
#include "tests/support/test_support.h"

namespace {

constexpr CardCode C(int suit, int rank) { return MakeCard(suit, rank); }

class ShowAndRoundEnd : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::SetTickSource([this] { return tick_ += 1000; });
    Options.NoAnimation = Options.QuickDeal = Options.QuietDeal = Options.QuickDisplayNow = -1;
    Options.NewGameDealCut = 0;
    Options.AutoPegPlay = Options.AutoPegShow = -1;
    Options.OpponentSkill = 5;
    for (int i = 1; i <= 52; ++i) Game.Stock[i] = static_cast<CardCode>(i * 10);
    SetEndRoundResponder([this](const QString&, const QString& standing) {
      turnsAtBox = LoggedTurns();
      standingAtBox = standing;
      if (!boxAnswers.empty()) {
        const int answer = boxAnswers.front();
        boxAnswers.erase(boxAnswers.begin());
        return answer;
      }
      stop = true;
      return int(kEndRoundOk);
    });
  }
  void TearDown() override {
    SetEndRoundResponder({});
    platform::SetTickSource({});
    GameTest::TearDown();
  }

  // The end of a play in round `round` of game 1 that the player started:
  // every hand and the crib score, the starter is the two of clubs.
  void EndOfPlay(int round) {
    Game.GameNumber = 1;
    Game.RoundNumber = static_cast<std::int16_t>(round);
    Game.GameStarter = kPlayerSide;
    Game.RoundPhase = kPhasePlay;
    Game.PlayedCount = 0;
    const CardCode player[] = {C(2, 5), C(3, 5), C(4, 10), C(1, 13)};  // 5 5 10 K
    const CardCode opponent[] = {C(2, 7), C(3, 8), C(4, 9), C(2, 1)};  // 7 8 9 A
    Game.PlayerHandCount = Game.OpponentHandCount = 4;
    for (int k = 0; k < 4; ++k) {
      Game.PlayerHand[k + 1] = player[k];
      Game.OpponentHand[k + 1] = opponent[k];
    }
    Game.PlayerLiveCards = Game.OpponentLiveCards = 4;
    Game.PlayerCribCount = Game.OpponentCribCount = 2;
    Game.PlayerCribCards[1] = C(1, 5);
    Game.PlayerCribCards[2] = C(2, 10);
    Game.OpponentCribCards[1] = C(3, 6);
    Game.OpponentCribCards[2] = C(4, 4);
    Game.StockIndex = 13;
    Game.Stock[13] = C(1, 2);
  }

  // The turns of the round's logged items, each count once, in order.
  static std::vector<int> LoggedTurns() {
    std::vector<int> turns;
    for (int i = 1; i <= Records.RoundScoreLogCount; ++i) {
      const int t = Records.RoundScoreLog[i].Turn;
      if (t >= 98 && (turns.empty() || turns.back() != t)) turns.push_back(t);
    }
    return turns;
  }

  std::uint32_t tick_ = 0;
  std::vector<int> turnsAtBox;
  QString standingAtBox;
  std::vector<int> boxAnswers;
  bool stop = false;
};

TEST_F(ShowAndRoundEnd, TheNonDealerCountsFirstThenTheDealerThenTheCrib) {
  struct Case {
    int round;
    bool deal3;
    std::vector<int> turns;
  } cases[] = {
      {1, false, {kTurnPlayerHand, kTurnOpponentHand, kTurnCrib}},  // the computer deals
      {2, false, {kTurnOpponentHand, kTurnPlayerHand, kTurnCrib}},  // the player deals
      {1, true, {kTurnPlayerHand, kTurnOpponentHand}},              // no crib with three cards
      {2, true, {kTurnOpponentHand, kTurnPlayerHand}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "round " << c.round << " deal3 " << c.deal3);
    // Exactly one deal size is flagged, as the rule options always set them.
    Options.Deal3 = c.deal3 ? -1 : 0;
    Options.Deal6 = c.deal3 ? 0 : -1;
    Records.RoundScoreLogCount = 0;
    turnsAtBox.clear();
    EndOfPlay(c.round);
    DoFirstHandPoints();
    EXPECT_EQ(turnsAtBox, c.turns);
  }
}

TEST_F(ShowAndRoundEnd, TheGoalReachedWithAHandEndsTheRoundAtOnce) {
  EndOfPlay(1);  // the player is the non-dealer and counts first
  Game.PlayerScore = Game.PlayerFrontPeg = 119;
  Game.OpponentScore = Game.OpponentFrontPeg = 80;
  std::vector<int> turns;
  int playerScore = -1, roundPoints = -1;
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    if (title.startsWith("END OF GAME")) {
      turns = LoggedTurns();
      playerScore = Game.PlayerScore;
      roundPoints = Records.RoundTable[Game.RoundCount][3];
      return 2;  // No: the session's end follows
    }
    return 0;
  });
  DoFirstHandPoints();
  EXPECT_TRUE(App.ShutdownComplete);
  EXPECT_EQ(turns, std::vector<int>{kTurnPlayerHand});
  EXPECT_EQ(playerScore, 121);
  EXPECT_EQ(roundPoints, 2) << "the round keeps only what the goal needed";
  EXPECT_TRUE(turnsAtBox.empty()) << "no end-of-round box when the game ends";
  EXPECT_EQ(Records.GamesWon, 1);
  EXPECT_EQ(Records.DoubleSkunksWon, 0);
  EXPECT_EQ(Records.SkunksWon, 1);  // 121 against 80
}

TEST_F(ShowAndRoundEnd, ReplayPutsEverythingBackAndDealsTheSameStock) {
  EndOfPlay(3);
  Game.PlayerScore = Game.PlayerFrontPeg = 40;
  Game.OpponentScore = Game.OpponentFrontPeg = 50;
  Game.PlayerBackPegAtDeal = 35;
  Game.OpponentBackPegAtDeal = 44;
  Game.RoundsWon = 1;
  Game.RoundsLost = 1;
  Game.RoundCount = 2;
  Records.RoundTable[2][5] = 35;  // the back pegs after round 2: those of this deal
  Records.RoundTable[2][6] = 44;
  Records.RoundSkill = 5;
  CardCode stock[53];
  std::copy(Game.Stock, Game.Stock + 53, stock);
  boxAnswers = {kEndRoundReplay};
  messageAnswer = 1;  // "Are You Sure?" Yes
  DoFirstHandPoints();
  ASSERT_TRUE(messages.join("\n").contains("Restart Round 3|Are You Sure?"));
  EXPECT_EQ(Game.RoundNumber, 3);
  EXPECT_EQ(Game.PlayerScore, 40);
  EXPECT_EQ(Game.OpponentScore, 50);
  EXPECT_EQ(Game.PlayerFrontPeg, 40);
  EXPECT_EQ(Game.OpponentFrontPeg, 50);
  EXPECT_EQ(Game.PlayerBackPeg, 35);
  EXPECT_EQ(Game.OpponentBackPeg, 44);
  EXPECT_EQ(Game.RoundsWon, 1);
  EXPECT_EQ(Game.RoundsLost, 1);
  EXPECT_EQ(Game.RoundCount, 2);
  EXPECT_FALSE(Game.GameOverFlag);
  for (int i = 1; i <= 52; ++i) ASSERT_EQ(Game.Stock[i], stock[i]) << i;
  EXPECT_EQ(Game.PlayerRoundPoints + Game.OpponentRoundPoints, 0);
}

TEST_F(ShowAndRoundEnd, AnUndoThatCannotGoBackKeepsTheRoundAndSaysSo) {
  EndOfPlay(3);
  Game.PlayerScore = Game.PlayerFrontPeg = 40;
  Game.OpponentScore = Game.OpponentFrontPeg = 50;
  Game.RoundCount = 2;
  Game.TurnSaved = 4;  // a turn that has no file
  Options.NoTurnSave = 0;
  boxAnswers = {kEndRoundUndo};
  DoFirstHandPoints();
  EXPECT_EQ(Game.RoundNumber, 4);
  EXPECT_GT(Game.PlayerScore + Game.OpponentScore, 90);
  EXPECT_EQ(Game.RoundCount, 3);
  EXPECT_TRUE(messages.join("\n").contains(" Undo|The saved turn could not be restored"));
  EXPECT_FALSE(messages.join("\n").contains("You have returned"));
}

TEST_F(ShowAndRoundEnd, ThePlayAnotherQuestionClosedWithoutAButtonStartsTheNextGame) {
  EndOfPlay(1);
  Game.PlayerScore = Game.PlayerFrontPeg = 20;
  Game.OpponentScore = Game.OpponentFrontPeg = 119;
  Game.SavedSeed = 1234;
  QString question;
  SetMessageResponder([&](const QString& text, const QString& title) {
    if (title.startsWith("END OF GAME")) question = title + "|" + text;
    return 0;
  });
  // The player counts first (10 points) but does not reach the goal; the
  // computer's hand does.
  DoFirstHandPoints();
  EXPECT_EQ(question.toStdString(), "END OF GAME  1|You Lost This Game (30 vs. 121)\n\n     Play Another?");
  EXPECT_EQ(Game.GameNumber, 2);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Records.GamesLost, 1);
  EXPECT_EQ(Records.DoubleSkunksLost, 1);
  EXPECT_EQ(Records.SkunksLost, 0);
}

// "Details" comes back to the question however often the player asks for
// it: the next game waits for his own answer.
TEST_F(ShowAndRoundEnd, ThePlayAnotherQuestionWaitsForAnAnswerWhateverIsLookedAtFirst) {
  EndOfPlay(1);
  Game.PlayerScore = Game.PlayerFrontPeg = 20;
  Game.OpponentScore = Game.OpponentFrontPeg = 119;
  SetMessageResponder({});  // the real box, clicked where its buttons are drawn
  constexpr int kLooks = 60;
  int asked = 0, details = 0;
  bool dealtBeforeTheAnswer = false;
  // Each time a box is shown it is answered once it stands on the screen:
  // the question by a click on "Details", and at last on "Yes"; the round's
  // details and any other box with its default.
  MessageBoxAnswerer answerer([&](QWidget* box) {
    if (!box->windowTitle().startsWith("END OF GAME")) {
      if (box->windowTitle().startsWith("Points Scored In Round")) ++details;
      CloseMessageBox();
      return;
    }
    ++asked;
    if (Game.GameNumber != 1) dealtBeforeTheAnswer = true;
    ClickCaptionWhereDrawn(box, asked <= kLooks ? "Details" : "Yes");
  });
  DoFirstHandPoints();
  EXPECT_EQ(asked, kLooks + 1);
  EXPECT_EQ(details, kLooks) << "each Details shows the round's points";
  EXPECT_FALSE(dealtBeforeTheAnswer);
  EXPECT_EQ(Game.GameNumber, 2) << "Yes deals the next game";
  EXPECT_EQ(Game.RoundNumber, 1);
}

TEST_F(ShowAndRoundEnd, TheSkunkTable) {
  struct Case {
    int margin;
    int skunks, doubles;
  } cases[] = {{1, 0, 0}, {30, 0, 0}, {31, 1, 0}, {60, 1, 0}, {61, 0, 1}, {120, 0, 1}};
  for (const Case& c : cases) {
    for (bool won : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.margin << (won ? " won" : " lost"));
      Records.SkunksWon = Records.SkunksLost = Records.DoubleSkunksWon = Records.DoubleSkunksLost = 0;
      CountSkunks(won, c.margin);
      EXPECT_EQ(won ? Records.SkunksWon : Records.SkunksLost, c.skunks);
      EXPECT_EQ(won ? Records.DoubleSkunksWon : Records.DoubleSkunksLost, c.doubles);
      EXPECT_EQ(won ? Records.SkunksLost + Records.DoubleSkunksLost : Records.SkunksWon + Records.DoubleSkunksWon, 0);
    }
  }
}

TEST_F(ShowAndRoundEnd, EnterInTheEndOfRoundBoxChoosesOk) {
  SetEndRoundResponder({});
  EndOfPlay(3);
  Game.PlayerScore = Game.PlayerFrontPeg = 40;
  Game.OpponentScore = Game.OpponentFrontPeg = 50;
  Game.RoundCount = 2;
  QString caption, standing;
  bool undoShown = true;
  int presses = 0;
  std::function<void()> press = [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box->objectName() != "EndRnd") {
      if (++presses < 50) QTimer::singleShot(10, press);
      return;
    }
    caption = box->windowTitle();
    standing = box->findChild<QLabel*>("Label1")->text();
    undoShown = !box->findChild<QPushButton*>("Command3")->isHidden();
    QTest::keyClick(box, Qt::Key_Return);
  };
  QTimer::singleShot(0, press);
  DoFirstHandPoints();
  EXPECT_EQ(caption.toStdString(), "End Of Round  3");
  EXPECT_TRUE(standing.startsWith("You are currently ")) << standing.toStdString();
  EXPECT_FALSE(undoShown) << "no turn saved: no Undo";
  EXPECT_FALSE(messages.join("\n").contains("Are You Sure?")) << "Enter is OK, never Replay";
  EXPECT_EQ(Game.RoundNumber, 4);
}

TEST_F(ShowAndRoundEnd, LoserStartsReadsThePreviousRoundsOwnRow) {
  Options.LoserStarts = -1;
  Game.GameNumber = 1;
  Game.GameStarter = kPlayerSide;
  Game.RoundCount = 3;            // a row for round 3 too: its replay is being dealt
  Records.RoundTable[2][3] = 10;  // round 2: the player won
  Records.RoundTable[2][4] = 5;
  Records.RoundTable[3][3] = 4;  // round 3 as first played: a tie
  Records.RoundTable[3][4] = 4;
  EXPECT_EQ(WhoStartsRound(3), kOpponentSide) << "the loser of round 2 leads";
  Records.RoundTable[2][4] = 10;  // round 2 tied: the rounds alternate
  EXPECT_EQ(WhoStartsRound(3), kPlayerSide);
}

}  // namespace
