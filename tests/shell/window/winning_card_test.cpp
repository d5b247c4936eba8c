// The card that wins the game in the play, as the player meets it: five
// cards to 61, the computer's six of clubs on the pile, and the player's
// nine of spades laid on it for fifteen. Whether the game pegs his points
// for him or he claims them, whether the card flies or jumps, laid by a
// double click on the hand or by the hint's "Do It", the END OF GAME
// question comes up over a table that shows the nine on the pile and the
// count of fifteen in the status bar. So it does for the player's last card
// (one for last) and for the computer's card that wins.

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/status_codes.h"
#include "rules/scoring/scoring_state.h"
#include "shell/window/main_form.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/table_cards.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/clickable_buttons.h"

namespace {

// The claim buttons' box: the fifteen's button.
constexpr int kFifteenButton = 1;

enum class LaidBy { kDoubleClick, kClaimThenDoubleClick, kHintDoIt };

// The cards of the round's play and the scores it starts from.
struct PlayDeal {
  int playerScore, opponentScore;
  std::vector<CardCode> hand, computerHolds;
  CardCode played;                // the player's card
  std::vector<CardCode> wonPile;  // the pile under the question
  bool playerWins;
};

struct WinningCase {
  const char* name;
  bool autoPegPlay, flights;
  LaidBy laidBy;
  const PlayDeal* deal;
};

// The case by its name in the reports.
void PrintTo(const WinningCase& c, std::ostream* os) { *os << c.name; }

const CardCode kSixClubs = Card(1, 6), kNineSpades = Card(3, 9), kFiveHearts = Card(4, 5), kJackClubs = Card(1, 11),
               kFourHearts = Card(4, 4), kKingHearts = Card(4, 13);

// The player at 59; his nine makes fifteen two.
const PlayDeal kNineForFifteen{
    59,  50, {kFiveHearts, kNineSpades, kJackClubs}, {kFourHearts, kKingHearts}, kNineSpades, {kSixClubs, kNineSpades},
    true};
// The player at 60; his king, his last card, makes sixteen and one for last.
const PlayDeal kKingForLast{60, 50, {kKingHearts}, {}, kKingHearts, {kSixClubs, kKingHearts}, true};
// The computer at 59; the player's five makes eleven, and the computer's only
// card, the four, fifteen two.
const PlayDeal kComputersFour{
    40, 59, {kFiveHearts, kJackClubs}, {kFourHearts}, kFiveHearts, {kSixClubs, kFiveHearts, kFourHearts}, false};

// What the player sees of the play: the pile where it lies on the table
// (with whatever card flies over it) and the count field of the status bar.
struct PlaySeen {
  QImage pile, count;
};

class WinningCard : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    Options.Deal5 = Options.Game61 = -1;
    Options.Deal6 = Options.Game121 = 0;
    Game.PointsGoal = 61;
    Options.OpponentSkill = 2;
    Options.AutoPegShow = -1;
    Options.NoAutoCard = 0;
    Options.NoScoreBar = 0;
    Options.MatEffect = 0;  // a plain cloth
    Options.NoRUSure = -1;  // "No" to another game leaves without asking again
    Records.PlayerName = "Player";
    Game.RoundNumber = 8;
  }

  PlaySeen Seen() const {
    const QRect pile(form->DiscardArea->mapTo(form.get(), QPoint(0, 0)), form->DiscardArea->size());
    const int barHeight = form->picStatusBar->height();
    const QRect count(form->picStatusBar->mapTo(form.get(), QPoint(Layout.ButtonRowRight, 0)),
                      QSize(Layout.CountFieldWidth, barHeight));
    QApplication::processEvents();
    return {form->grab(pile).toImage(), form->grab(count).toImage()};
  }

  // The table as the bar and the pile draw it for these cards of the count.
  PlaySeen Drawn(const std::vector<CardCode>& pile) {
    Pile(pile);
    ShowDiscard();
    RedrawStatusBar(true);
    return Seen();
  }

  // The computer's cards on the odd places, the player's on the even.
  void Pile(const std::vector<CardCode>& cards) {
    Playing({});
    Game.PlayedCount = static_cast<std::int16_t>(cards.size());
    for (size_t k = 0; k < cards.size(); ++k)
      Game.PlayedPile[k + 1] = static_cast<CardCode>(cards[k] + (k % 2 == 0 ? 1 : 2));
  }

  // The eighth round, the player dealt: the computer has led the six of clubs.
  void LayTheRound(const WinningCase& c) {
    Options.AutoPegPlay = c.autoPegPlay ? -1 : 0;
    Options.NoAnimation = c.flights ? 0 : -1;
    Game.PlayerScore = Game.PlayerFrontPeg = static_cast<std::int16_t>(c.deal->playerScore);
    Game.OpponentScore = Game.OpponentFrontPeg = static_cast<std::int16_t>(c.deal->opponentScore);
    Game.PlayerBackPeg = Game.PlayerBackPegAtDeal = static_cast<std::int16_t>(c.deal->playerScore - 8);
    Game.OpponentBackPeg = Game.OpponentBackPegAtDeal = static_cast<std::int16_t>(c.deal->opponentScore - 7);
    Game.RoundStarter = kOpponentSide;
    Pile({kSixClubs});
    Hand(c.deal->hand);
    Game.OpponentHandCount = static_cast<std::int16_t>(c.deal->computerHolds.size());
    for (size_t k = 0; k < c.deal->computerHolds.size(); ++k) Game.OpponentHand[k + 1] = c.deal->computerHolds[k];
    Game.OpponentLiveCards = Game.OpponentHandCount;
    Game.OpponentCardsUsed = 0;
    SetButtonPositions();
    form->picScoreButts->show();
    SetScoreButtons(true);
    RefreshPegButtons();
    ShowDiscard();
    RedrawStatusBar(true);
  }

  int SlotOf(CardCode card) const {
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] == card) return k;
    return 0;
  }

  // A double click on the card where the hand draws it, its releases in the
  // order the desktop reports them.
  void DoubleClick(CardCode card) {
    const QPoint p = SlotPoint(SlotOf(card));
    Press(p);
    Release(p);
    QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, p);
    Release(p);
  }

  // Lays the case's card as the player does and returns what the table
  // showed while the END OF GAME question stood on the screen.
  PlaySeen PlayToTheEnd(const WinningCase& c, QString& question) {
    SetMessageResponder({});  // the real boxes, answered where their buttons are drawn
    PlaySeen seen;
    MessageBoxAnswerer answerer([&](QWidget* box) {
      const QString title = box->windowTitle();
      if (title.startsWith("END OF GAME")) {
        question = title;
        seen = Seen();
        ClickCaptionWhereDrawn(box, "No");
      } else if (title.startsWith("Duravozo Hint")) {
        ClickCaptionWhereDrawn(box, "Do It");
      } else if (title == "Points Pegged By Opponent") {
        ClickCaptionWhereDrawn(box, "OK");
      } else {
        ADD_FAILURE() << "a box of its own: " << title.toStdString();
        ClickCaptionWhereDrawn(box, "OK");
      }
    });
    switch (c.laidBy) {
      case LaidBy::kClaimThenDoubleClick:
        QTest::mouseClick(form->cmdScore[kFifteenButton], Qt::LeftButton);
        EXPECT_TRUE(Scoring.PegTotalSet) << "fifteen claimed";
        DoubleClick(c.deal->played);
        break;
      case LaidBy::kHintDoIt:
        EXPECT_TRUE(ClickStatus(kBarHintButton));
        break;
      case LaidBy::kDoubleClick:
        DoubleClick(c.deal->played);
        break;
    }
    for (int guard = 0; guard < 2000 && question.isEmpty(); ++guard) QTest::qWait(5);
    return seen;
  }
};

class WinningCards : public WinningCard, public ::testing::WithParamInterface<WinningCase> {};

TEST_P(WinningCards, TheQuestionComesOverTheCardOnThePileAndItsCount) {
  const WinningCase& c = GetParam();
  // What the table shows for the count before the card and for the count
  // the card makes, drawn by the pile and the bar themselves.
  const PlaySeen before = Drawn({kSixClubs});
  const PlaySeen won = Drawn(c.deal->wonPile);
  ASSERT_NE(won.count, before.count) << "the two counts read apart";
  ASSERT_NE(won.pile, before.pile);

  LayTheRound(c);
  QString question;
  const PlaySeen seen = PlayToTheEnd(c, question);
  ASSERT_EQ(question, "END OF GAME  1") << "the card ended the game";
  EXPECT_EQ(c.deal->playerWins ? Game.PlayerScore : Game.OpponentScore, 61);
  EXPECT_EQ(seen.pile, won.pile) << "the winning card lies on the pile";
  EXPECT_EQ(seen.count, won.count) << "the count field reads the count the card made";
}

const WinningCase kCases[] = {
    {"PeggedForHimWithoutFlights", true, false, LaidBy::kDoubleClick, &kNineForFifteen},
    {"PeggedForHimWithFlights", true, true, LaidBy::kDoubleClick, &kNineForFifteen},
    {"ClaimedByHim", false, false, LaidBy::kClaimThenDoubleClick, &kNineForFifteen},
    {"TheHintsDoItPeggedForHim", true, false, LaidBy::kHintDoIt, &kNineForFifteen},
    {"TheHintsDoItPeggedAhead", false, false, LaidBy::kHintDoIt, &kNineForFifteen},
    {"HisLastCardPeggedForHim", true, false, LaidBy::kDoubleClick, &kKingForLast},
    {"TheComputersCard", true, false, LaidBy::kDoubleClick, &kComputersFour},
};

INSTANTIATE_TEST_SUITE_P(Cases, WinningCards, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
