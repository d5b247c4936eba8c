// Muggins on the computer's counts in the show, under the mouse: the
// computer deals and counts its hand and its crib at Carefree skill, which
// overlooks points; the "Muggins" button of its count's box opens the claim,
// the player marks the cards and the starter with clicks where they are
// drawn and presses a score button; a valid claim is pegged for what the
// computer missed, a wrong one is refused, and the round goes on to its end.

#include <QPushButton>
#include <QSet>
#include <QTest>
#include <iterator>
#include <memory>
#include <vector>

#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_end.h"
#include "rules/engine/show.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/status_layout.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/clickable_buttons.h"

namespace {

enum PanelButton { kFifteenButton = 1, kPairButton = 2 };

// The crib is worth twelve: a pair royal and three fifteens.
constexpr int kCribWorth = 12;

class ShowMuggins : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    SetMessageResponder({});  // the real boxes, clicked where their buttons are drawn
    Options.PlayMuggins = -1;
    Options.SuppressMakeDialogs = -1;  // muggins in the show
    Options.AutoPegPlay = 0;
    Options.AutoPegShow = -1;
    Options.OppShowDetail = -1;
    Options.PlayerShowDetail = 0;
    Options.ScoreConfirmation = 0;
    Options.NoPegAnimation = -1;
    Options.NoScoreBar = 0;
    Options.NoStartReminder = -1;  // the next deal follows the box without a word or a wait
    Options.AutoStart = -1;
    Options.OpponentSkill = 0;  // Carefree
    Game.PointsGoal = 121;
    SetButtonPositions();
    // What the round's end finds, before the next deal clears the round.
    SetEndRoundResponder([this](const QString&, const QString& standing) {
      endOfRound = standing;
      atEnd.playerRoundPoints = Game.PlayerRoundPoints;
      atEnd.recent = Scoring.PlayerRecentScore;
      atEnd.computersCrib = Logged(kOpponentSide, kTurnCrib, false);
      for (int kind = 1; kind < int(std::size(atEnd.claimedByKind)); ++kind)
        atEnd.claimedByKind[kind] = Logged(kPlayerSide, kTurnCrib, true, kind);
      atEnd.claimed = Logged(kPlayerSide, kTurnCrib, true);
      return int(kEndRoundOk);
    });
  }
  void TearDown() override {
    SetEndRoundResponder({});
    PointerTest::TearDown();
  }

  // The end of the play of round 1, dealt by the computer: the player counts
  // first, then the computer its hand, then its crib of the twos of clubs
  // and hearts and the player's four and seven of diamonds, with the two of
  // spades cut: the crib is worth twelve, a pair royal and three fifteens.
  void EndOfPlay(const std::vector<CardCode>& computersHand) {
    Game.GameStarter = kPlayerSide;
    Game.RoundPhase = kPhasePlay;
    Game.PlayerScore = Game.PlayerFrontPeg = 40;
    Game.OpponentScore = Game.OpponentFrontPeg = 38;
    const CardCode player[] = {Card(1, 9), Card(2, 10), Card(3, 11), Card(1, 13)};  // 9 10 J K: a run of three
    Game.PlayerHandCount = Game.OpponentHandCount = 4;
    for (int k = 0; k < 4; ++k) {
      Game.PlayerHand[k + 1] = player[k];
      Game.OpponentHand[k + 1] = computersHand[k];
    }
    Game.PlayerLiveCards = Game.OpponentLiveCards = 0;
    // The hands come back from the pile for the show: the player's cards
    // are marked 2 there, the computer's 1.
    Game.PlayedCount = 8;
    for (int k = 0; k < 4; ++k) {
      Game.PlayedPile[2 * k + 1] = static_cast<CardCode>(player[k] + 2);
      Game.PlayedPile[2 * k + 2] = static_cast<CardCode>(computersHand[k] + 1);
    }
    Game.CountStart = 1;
    Game.PlayerCribCount = Game.OpponentCribCount = 2;
    Game.OpponentCribCards[1] = Card(1, 2);  // 2 of clubs
    Game.OpponentCribCards[2] = Card(4, 2);  // 2 of hearts
    Game.PlayerCribCards[1] = Card(2, 4);    // 4 of diamonds
    Game.PlayerCribCards[2] = Card(2, 7);    // 7 of diamonds
    Game.StockIndex = 13;
    Game.Stock[13] = Card(3, 2);  // 2 of spades
  }

  // Clicks a card of the crib where it is drawn: 1 and 2 the computer's own
  // two, 3 and 4 the player's.
  void ClickCribCard(int index) {
    const bool computers = index <= 2;
    const int left = computers ? Layout.OpponentCribX : Layout.PlayerCribX;
    const int width = computers ? Layout.OpponentCribWidth : Layout.PlayerCribWidth;
    const int top = computers ? Layout.OpponentCribY : Layout.PlayerCribY;
    const int quarter = Layout.CardPitch / 4;
    const int x = index % 2 == 1 ? left + quarter / 2 : left + width - 4;
    QTest::mouseClick(form->Table, Qt::LeftButton, {}, QPoint(x, top + Layout.CardHeight / 2));
  }
  void ClickStarter() {
    ASSERT_TRUE(form->DeckBox->isVisible() && form->DeckBox->isEnabled()) << "the starter can be clicked";
    QTest::mouseClick(form->DeckBox, Qt::LeftButton, {}, QPoint(Layout.CardWidth / 2, Layout.CardHeight / 2));
  }
  // Clicks each card of the computer's hand of that rank where it is drawn.
  void ClickComputersCards(int rank) {
    for (int slot = 1; slot <= Game.OpponentHandCount; ++slot) {
      if (Game.OpponentHand[slot] == kEmptySlot || Valueof(Game.OpponentHand[slot]) != rank) continue;
      const int x = Layout.OpponentSpreadLeft + (slot - 1) * Layout.OpponentCardStep + Layout.OpponentCardStep / 2;
      QTest::mouseClick(form->OpponentArea, Qt::LeftButton, {}, QPoint(x, Layout.CardHeight / 2));
    }
  }
  void ClickPanel(int index) {
    QPushButton* button = form->cmdScore[index];
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The points the round logged for a side at a turn, of one kind (0 all),
  // with the muggins mark or without.
  static int Logged(int side, int turn, bool muggins, int kind = 0) {
    int points = 0;
    for (int i = 1; i <= Records.RoundScoreLogCount; ++i) {
      const ScoreItem& item = Records.RoundScoreLog[i];
      if (item.Side == side && item.Turn == turn && (item.Muggins != 0) == muggins && (kind == 0 || item.Kind == kind))
        points += item.Points;
    }
    return points;
  }
  // Answers the boxes of the show as the player does, by title: the
  // computer's crib with "Muggins", its hand with "Muggins" when claimHand
  // is set, else "OK" (or "No" when it pegged nothing); the claim's
  // confirmation with "Done"; the question after a refused claim with the
  // next of `finished`.
  void AnswerBoxes(bool claimHand) {
    answerer = std::make_unique<MessageBoxAnswerer>([this, claimHand](QWidget* box) {
      const QString title = box->windowTitle();
      titles << title;
      if (title == "Crib Points Pegged By Opponent" || title == "Hand Points Pegged By Opponent")
        ClickCaptionWhereDrawn(box, title.startsWith("Crib") || claimHand ? "Muggins" : "OK");
      else if (title == " Nothing Pegged By Opponent")
        ClickCaptionWhereDrawn(box, "No");
      else if (title == "Muggins Points Pegged By Player")
        ClickCaptionWhereDrawn(box, "Done");
      else if (title == "Claiming Muggins" && !finished.isEmpty())
        ClickCaptionWhereDrawn(box, finished.takeFirst());
      else
        CloseMessageBox();
    });
  }
  // The claim is open on the crib and waits for the player's marks.
  void ExpectTheCribClaimOpen() {
    ASSERT_TRUE(titles.contains("Crib Points Pegged By Opponent")) << titles.join(" / ").toStdString();
    ASSERT_TRUE(endOfRound.isEmpty()) << "the claim holds the round: " << endOfRound.toStdString();
    ASSERT_TRUE(Scoring.ClaimingMuggins);
    ASSERT_EQ(Game.ShowingCrib, kOpponentSide);
    EXPECT_EQ(Layout.StatusText, "Muggins: Select combination.");
  }
  // The computer counted the crib's fifteens and overlooked its pair royal,
  // the crib's two twos and the starter: the player marks them and presses
  // Pair.
  void ClaimThePairRoyal() {
    ASSERT_EQ(Logged(kOpponentSide, kTurnCrib, false, kScoreFifteen), 6) << "the three fifteens";
    ASSERT_EQ(Logged(kOpponentSide, kTurnCrib, false), 6) << "and nothing else";
    ClickCribCard(1);
    ClickCribCard(2);
    EXPECT_EQ(Scoring.CribHiliteCount, 2);
    ASSERT_NO_FATAL_FAILURE(ClickStarter());
    EXPECT_TRUE(Scoring.StarterHilited);
    EXPECT_EQ(Layout.StatusText, "Muggins: Click a score button.");
    ASSERT_NO_FATAL_FAILURE(ClickPanel(kPairButton));
  }
  // The computer counted the pair royal and two of the three fifteens (each
  // two twos, the four and the seven): the player marks the one it missed,
  // found by its twos, and presses 15.
  void ClaimTheMissedFifteen() {
    ASSERT_EQ(Logged(kOpponentSide, kTurnCrib, false, kScorePair), 6) << "the pair royal";
    ASSERT_EQ(Logged(kOpponentSide, kTurnCrib, false, kScoreFifteen), 4) << "two fifteens";
    // The fifteens counted, each by its two twos; the missed one has the other two.
    const CardCode clubs = Card(1, 2), hearts = Card(4, 2), spades = Card(3, 2);
    QList<QSet<CardCode>> missed = {{clubs, hearts}, {clubs, spades}, {hearts, spades}};
    for (int i = 1; i <= Records.RoundScoreLogCount; ++i) {
      const ScoreItem& item = Records.RoundScoreLog[i];
      if (item.Side != kOpponentSide || item.Turn != kTurnCrib || item.Kind != kScoreFifteen) continue;
      QSet<CardCode> twos;
      for (int k = 1; k <= item.NumCards; ++k)
        if (Valueof(item.Card(k)) == 2) twos << static_cast<CardCode>(item.Card(k) / 10 * 10);
      missed.removeAll(twos);
    }
    ASSERT_EQ(missed.size(), 1) << "one fifteen missed";
    const bool withClubs = missed[0].contains(clubs);
    const bool withHearts = missed[0].contains(hearts);
    const bool withSpades = missed[0].contains(spades);
    if (withClubs) ClickCribCard(1);
    if (withHearts) ClickCribCard(2);
    ClickCribCard(3);
    ClickCribCard(4);
    if (withSpades) {
      ASSERT_NO_FATAL_FAILURE(ClickStarter());
    }
    EXPECT_EQ(Scoring.CribHiliteCount + int(Scoring.StarterHilited), 4);
    ASSERT_NO_FATAL_FAILURE(ClickPanel(kFifteenButton));
  }
  // The crib's claim was pegged for what the computer overlooked, of one
  // kind, with the muggins score entry; "Done" and the round went on to its end.
  void ExpectTheCribClaimPegged(int playerBefore, int kind, const QString& code) {
    EXPECT_TRUE(titles.contains("Muggins Points Pegged By Player")) << titles.join(" / ").toStdString();
    ASSERT_FALSE(endOfRound.isEmpty()) << "Done: the round ends. " << titles.join(" / ").toStdString();
    const int missed = kCribWorth - atEnd.computersCrib;
    EXPECT_EQ(atEnd.claimedByKind[kind], missed);
    EXPECT_EQ(atEnd.claimed, missed);
    EXPECT_EQ(atEnd.recent, "(M)C:" + code + QString::number(missed));
    EXPECT_EQ(atEnd.playerRoundPoints, playerBefore + missed);
    EXPECT_FALSE(Scoring.ClaimingMuggins);
  }

  QString endOfRound;
  struct {
    int playerRoundPoints = -1, computersCrib = -1, claimed = -1;
    int claimedByKind[12] = {};
    QString recent;
  } atEnd;
  QStringList titles;    // the boxes shown, by title, in order
  QStringList finished;  // the answers to "Have you finished claiming Muggins?"
  std::unique_ptr<MessageBoxAnswerer> answerer;
};

// The computer's hand: king, queen, eight and six score nothing with the two.
const std::vector<CardCode> kNothingHand = {Card(3, 13), Card(4, 12), Card(1, 8), Card(4, 6)};
// King, king, five and six: two fifteens and a pair of kings.
const std::vector<CardCode> kKingsHand = {Card(3, 13), Card(4, 13), Card(1, 5), Card(4, 6)};

TEST_F(ShowMuggins, TheComputersOverlookedCribIsClaimedWithItsCardsAndTheStarter) {
  EndOfPlay(kNothingHand);
  AnswerBoxes(false);
  // The computer's skill checks at Carefree start from the beginning: it
  // counts the crib's fifteens and overlooks the pair royal.
  DoFirstHandPoints();
  ASSERT_NO_FATAL_FAILURE(ExpectTheCribClaimOpen());
  const int before = Game.PlayerRoundPoints;
  ASSERT_NO_FATAL_FAILURE(ClaimThePairRoyal());
  ExpectTheCribClaimPegged(before, kScorePair, "P");
}

// The claim on the computer's hand is pegged and done; the crib's box then
// offers its own claim, which stays open for the player's marks.
TEST_F(ShowMuggins, AClaimOnTheHandIsPeggedAndTheCribCanBeClaimedAfterIt) {
  EndOfPlay(kKingsHand);
  AnswerBoxes(true);
  // From here the computer's skill checks at Carefree let it count the
  // fifteens of its hand and overlook the kings.
  Scoring.SkillCheckValue = 300;
  DoFirstHandPoints();
  ASSERT_TRUE(titles.contains("Hand Points Pegged By Opponent")) << titles.join(" / ").toStdString();
  ASSERT_TRUE(Scoring.ClaimingMuggins);
  ASSERT_EQ(Game.ShowHandOwner, kOpponentSide);
  ASSERT_EQ(Game.ShowingCrib, kNobody);
  EXPECT_EQ(Layout.StatusText, "Muggins: Select combination.");
  ASSERT_EQ(Logged(kOpponentSide, kTurnOpponentHand, false, kScorePair), 0) << "the kings were overlooked";
  const int hand = Game.PlayerRoundPoints;
  ClickComputersCards(13);
  EXPECT_EQ(Game.OpponentSelectedCount, 2);
  ASSERT_NO_FATAL_FAILURE(ClickPanel(kPairButton));
  EXPECT_EQ(Game.PlayerRoundPoints - hand, 2) << "the pair of kings";
  EXPECT_EQ(Logged(kPlayerSide, kTurnOpponentHand, true, kScorePair), 2);
  EXPECT_EQ(Scoring.PlayerRecentScore, "(M)H:P2");

  ASSERT_NO_FATAL_FAILURE(ExpectTheCribClaimOpen());
  const int before = Game.PlayerRoundPoints;
  ASSERT_NO_FATAL_FAILURE(ClaimTheMissedFifteen());
  ExpectTheCribClaimPegged(before, kScoreFifteen, "F");
}

// A claim of the crib that makes nothing is refused as on a hand: "No" to
// "Have you finished claiming Muggins?" keeps the claim open for the right
// one; "Yes" ends it with nothing pegged and the round goes on to its end.
TEST_F(ShowMuggins, AWrongClaimOnTheCribIsRefused) {
  for (const bool tryAgain : {true, false}) {
    SCOPED_TRACE(tryAgain ? "No, then the right claim" : "Yes");
    ClearInGameVariables();
    Records.RoundScoreLogCount = 0;
    titles.clear();
    endOfRound.clear();
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    EndOfPlay(kNothingHand);
    finished = {tryAgain ? "No" : "Yes"};
    AnswerBoxes(false);
    DoFirstHandPoints();
    ASSERT_NO_FATAL_FAILURE(ExpectTheCribClaimOpen());
    const int before = Game.PlayerRoundPoints;
    // The two of clubs and the seven of diamonds make no fifteen.
    ClickCribCard(1);
    ClickCribCard(4);
    ASSERT_NO_FATAL_FAILURE(ClickPanel(kFifteenButton));
    EXPECT_TRUE(titles.contains("Claiming Muggins")) << titles.join(" / ").toStdString();
    if (tryAgain) {
      EXPECT_EQ(Game.PlayerRoundPoints, before) << "nothing pegged";
      EXPECT_EQ(Scoring.CribHiliteCount, 0) << "the marks are let go";
      ASSERT_TRUE(Scoring.ClaimingMuggins) << "the claim stays open";
      EXPECT_TRUE(endOfRound.isEmpty());
      EXPECT_EQ(Layout.StatusText, "Muggins: Select combination.");
      ASSERT_NO_FATAL_FAILURE(ClaimThePairRoyal());
      ExpectTheCribClaimPegged(before, kScorePair, "P");
    } else {
      EXPECT_FALSE(Scoring.ClaimingMuggins);
      ASSERT_FALSE(endOfRound.isEmpty()) << "the round ends";
      EXPECT_EQ(atEnd.claimed, 0);
      EXPECT_EQ(atEnd.playerRoundPoints, before);
    }
  }
}

}  // namespace
