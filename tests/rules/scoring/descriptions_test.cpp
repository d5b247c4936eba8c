// The confirmations of a pegging and the names of combinations.

#include "rules/scoring/descriptions.h"

#include <functional>

#include "records/score_log.h"
#include "rules/scoring/muggins.h"
#include "tests/rules/scoring/pegging_support.h"

using testcards::Cards;

// Checks the exact wording shown and spoken after points are pegged. The table-driven cases ask
// DescribePegType for single names. Most other tests fill the shared Game, Options and Scoring
// state, log items through Log or PegOpponentPoints, have the pegging described, and read what the
// fixture recorded in boxes (as title|text), spoken and RoundFlowCalls. The phase and turn are set
// before Log, because entries are logged for the present turn. The last test reads held items
// straight from Scoring, without the log.
struct TypeCase {
  // Form 1 shows the points, while form 2 gives the bare name of a combination at full value:
  // three cards for 3 points are "Sequence (3)" or "Sequence". A sequence or flush worth less than
  // its cards becomes an Extension, or Underpegged when muggins is -1. For a fifteen in form 1,
  // points is the running total, so 4 gives "15-4".
  int form, type, cards, points, muggins;
  const char* name;
};
class DescribePegTypeTest : public PeggingTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DescribePegTypeTest, Names) {
  const auto c = GetParam();
  EXPECT_EQ(DescribePegType(c.form, c.type, c.cards, c.points, c.muggins), QString(c.name));
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, DescribePegTypeTest,
    ::testing::Values(TypeCase{2, 4, 2, 2, 0, "Fifteen"}, TypeCase{1, 4, 2, 4, 0, "15-4"},
                      TypeCase{1, 8, 3, 3, 0, "Sequence (3)"}, TypeCase{2, 8, 3, 3, 0, "Sequence"},
                      TypeCase{2, 8, 4, 1, 0, "Sequence Extension (1)"},
                      TypeCase{1, 8, 4, 1, -1, "Underpegged Sequence (1)"}, TypeCase{1, 5, 2, 2, 0, "25(2)"},
                      TypeCase{2, 5, 2, 2, 0, "Twenty-five"}, TypeCase{1, 7, 2, 2, 0, "Pair (2)"},
                      TypeCase{1, 7, 3, 6, 0, "Pair Royal (6)"}, TypeCase{1, 7, 3, 4, -1, "Underpegged Pair Royal (4)"},
                      TypeCase{2, 7, 4, 12, 0, "Double Pair Royal"}, TypeCase{1, 10, 4, 4, 0, "Flush (4)"},
                      TypeCase{2, 10, 5, 1, 0, "Flush Extension (1)"}, TypeCase{1, 9, 1, 1, 0, ""}));

TEST_F(PeggingTest, TwoForASequenceOfThreeIsAWholeSequence) {
  // Under this option 2 points are the full value of three cards, so 2 < 3 must not be taken for
  // an extension. The points are still shown, even in form 2.
  Options.TwoForSeq = -1;
  EXPECT_EQ(DescribePegType(2, 8, 3, 2, 0), "Sequence (2)");
}

// Logs side's items at the present turn, as a pegging would.
static void Log(int side, int kind, std::vector<CardCode> cards, int points, int muggins = 0) {
  // The scenario list counts from 1, so the single item goes into slot 1 and the count must cover
  // it while it is logged.
  Scoring.PegScenarioCount = 1;
  ScoreItem& item = Scoring.PegScenario[1];
  item = ScoreItem{};
  item.Kind = static_cast<std::int16_t>(kind);
  item.NumCards = static_cast<std::int16_t>(cards.size());
  for (size_t k = 0; k < cards.size(); ++k) item.Card(static_cast<int>(k) + 1) = cards[k];
  item.Points = static_cast<std::int16_t>(points);
  item.Muggins = static_cast<std::int16_t>(muggins);
  AddScoreEntry(side, 1);
  // Emptied again so that the next Log or pegging does not find this item still pending.
  Scoring.PegScenarioCount = 0;
}

TEST_F(PeggingTest, ThreeFifteensCountOnAndLinesBreak) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Options.OppShowDetail = -1;
  // Each item carries its own 2 points. The describer must add them up to print 15-2, 15-4 and
  // 15-6.
  Log(kOpponentSide, kScoreFifteen, Cards({"5C", "10D"}), 2);
  Log(kOpponentSide, kScoreFifteen, Cards({"5C", "JD"}), 2);
  Log(kOpponentSide, kScoreFifteen, Cards({"5C", "QD"}), 2);
  // Five cards are one more than a line of this flush holds, so the fifth moves to an indented
  // second line. The heading's total is 2 + 2 + 2 + 5 = 11.
  Log(kOpponentSide, kScoreFlush, Cards({"2H", "4H", "6H", "8H", "10H"}), 5);
  Scoring.OpponentRecentScore = "H:F6/Fl5";
  Scoring.OpponentRecentTurn = kTurnOpponentHand;
  Game.OpponentRoundPoints = 11;
  Scoring.DescribingNewPegging = true;
  DescribePegScenario(kOpponentSide);
  ASSERT_EQ(boxes.size(), 1);
  const QString want =
      "Hand Points Pegged By Opponent|11 points scored:\r\n"
      "        15-2 : Five of Clubs, Ten of Diamonds\r\n"
      "        15-4 : Five of Clubs, Jack of Diamonds\r\n"
      "        15-6 : Five of Clubs, Queen of Diamonds\r\n"
      "        Flush (5) : Two of Hearts, Four of Hearts, Six of Hearts, Eight of Hearts, \r\n" +
      QString(33, ' ') + "Ten of Hearts";
  EXPECT_EQ(boxes[0], want);
}

TEST_F(PeggingTest, OnePointIsSingularAndTheHeaderNamesThePlace) {
  // DescribingNewPegging is not set here, which selects the "Most Recent Score" heading instead of
  // the "Points Pegged" one.
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 3;
  Game.CountStart = 1;
  // A go has no card to name: the single blank code 0 fills the slot and must not appear in the
  // text.
  Log(kOpponentSide, kScoreGo, {0}, 1);
  Scoring.OpponentRecentScore = "3:G1";
  Scoring.OpponentRecentTurn = 3;
  DescribePegScenario(kOpponentSide);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Most Recent Score (Opponent)|1 point for last pegging (Card #3):\r\n        One for Go");
}

// The computer's card scored a sequence and was described; a go or the last
// card is pegged later at the same card: its box lists that point alone.
TEST_F(PeggingTest, APointPeggedLaterAtTheSameCardIsDescribedAlone) {
  struct Case {
    const char* what;
    // Changes the state after the sequence is pegged, so that one further point falls due at the
    // same card.
    std::function<void()> then;
    const char* box;
  } cases[] = {
      {"the last card of the play", [] { Game.PlayerLiveCards = 0; }, "Points Pegged By Opponent|1 point scored:\r\n        One for Last"},
      {"the go that closes the count", [] { Game.CountRestarting = true; },
       "Points Pegged By Opponent|1 point scored:\r\n        One for Go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is set up once per test, not once per case, so the loop clears the state and
    // sets the game length again itself.
    ResetAllState();
    Game.PointsGoal = 121;
    Options.Game31 = Options.Game61 = Options.Game181 = 0;
    Options.Game121 = -1;
    boxes.clear();
    Options.OppPlayDetail = -1;
    // The cards count 9 + 10 + 10 = 29, neither 15 nor 31, so the sequence is the only combination
    // to peg.
    SetPlay(Cards({"9C", "10D", "JS"}), 2, 0);
    AddItem(kOpponentSide, kScoreSequence, Cards({"9C", "10D", "JS"}), 3);
    PegOpponentPoints();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("3 points scored:\r\n        Sequence (3)")) << boxes[0].toStdString();
    // The next scoring starts from an empty scenario, as the game's does.
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    c.then();
    // No card was played in between, so both peggings share one turn in the log, and the turn
    // alone cannot tell the new point from the old 3.
    PegOpponentPoints();
    ASSERT_EQ(boxes.size(), 2);
    // The whole box is compared, so a repeated sequence line or a total of 4 would fail.
    EXPECT_EQ(boxes[1].toStdString(), c.box);
    // The round's points still accumulate, 3 + 1, although the second box speaks of 1 only.
    EXPECT_EQ(Game.OpponentRoundPoints, 4);
  }
}

TEST_F(PeggingTest, UnderpeggedLinesBreakAfterTheThirdCard) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kNobody;
  // A crib on show takes the place of a hand, so the hand's owner is nobody and the turn below is
  // kTurnCrib.
  Game.ShowingCrib = kOpponentSide;
  Scoring.ClaimingMuggins = true;
  // Three sevens are worth 6. Only 4 are claimed, with the muggins mark -1, which makes this an
  // underpegged pair royal.
  Log(kOpponentSide, kScorePair, Cards({"7C", "7D", "7S"}), 4, -1);
  Log(kOpponentSide, kScoreSequence, Cards({"AC", "2D", "3S", "4H", "5C"}), 5, -1);
  Scoring.OpponentRecentScore = "(M)C:P4/S5";
  Scoring.OpponentRecentTurn = kTurnCrib;
  Scoring.DescribingNewPegging = true;
  DescribePegScenario(kOpponentSide);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Muggins Points Pegged By Opponent|9 points scored by calling \"Muggins\":\r\n"));
  // The longer underpegged label leaves room for three cards on the first line, against four in
  // the flush above.
  EXPECT_TRUE(boxes[0].contains("Three of Spades, \r\n" + QString(55, ' ') + "Four of Hearts"))
      << boxes[0].toStdString();
  // Describing the opponent's muggins also ends the claim.
  EXPECT_FALSE(Scoring.ClaimingMuggins);
}

TEST_F(PeggingTest, WinningTextAndNoMugginsOffer) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Options.SuppressMakeDialogs = -1;
  Game.OpponentScore = 115;
  // Points of the round are kept apart from the score, and the win depends on their sum: 115 + 6 =
  // 121.
  Game.OpponentRoundPoints = 6;
  Log(kOpponentSide, kScorePair, Cards({"7C", "7D"}), 2);
  Scoring.OpponentRecentScore = "H:P2";
  Scoring.OpponentRecentTurn = kTurnOpponentHand;
  Scoring.DescribingNewPegging = true;
  DescribePegScenario(kOpponentSide);
  ASSERT_EQ(boxes.size(), 1);
  // The winning line must come last, with no muggins question after it. The next test has the same
  // pair without the winning score, and there the offer is made.
  EXPECT_TRUE(boxes[0].endsWith("\r\n\r\n        ... and that wins the game!"));
}

TEST_F(PeggingTest, MugginsOfferedOnTheOpponentsShow) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Options.SuppressMakeDialogs = -1;
  Log(kOpponentSide, kScorePair, Cards({"7C", "7D"}), 2);
  Scoring.OpponentRecentScore = "H:P2";
  Scoring.OpponentRecentTurn = kTurnOpponentHand;
  Scoring.DescribingNewPegging = true;
  // Queued before the call, because the box takes its answer while DescribePegScenario is running.
  answers = {1};  // "Muggins"
  DescribePegScenario(kOpponentSide);
  EXPECT_TRUE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(spoken.contains("0:You are claiming Muggins."));
}

TEST_F(PeggingTest, DoneEndsTheClaimOnTheShow) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Scoring.ClaimingMuggins = true;
  // The player scores from the opponent's hand: the side is the player's, but the turn stays that
  // of the opponent's hand.
  Log(kPlayerSide, kScoreFifteen, Cards({"7C", "8D"}), 2, -1);
  Scoring.PlayerRecentScore = "(M)H:F2";
  Scoring.PlayerRecentTurn = kTurnOpponentHand;
  Scoring.DescribingNewPegging = true;
  answers = {0};
  // The test responder's 0 closes the box: the default, "Done", comes back.
  DescribePegScenario(kPlayerSide);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Muggins Points Pegged By Player|2 points automatically scored:"));
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  // Comparing the full list proves that ending the claim moves the show on exactly once.
  EXPECT_EQ(RoundFlowCalls, QStringList{"DoNextHandPoints"});
}

TEST_F(PeggingTest, PlayerWithoutScoreSeesNoScore) {
  DescribePegScenario(kPlayerSide);
  EXPECT_EQ(boxes, QStringList{"Most Recent Score (Player)|No score in this round."});
}

// A new pegging with nothing of its turn in the log: the box says so, and
// for the player's own side it is said aloud as well.
TEST_F(PeggingTest, NothingListedForANewPeggingIsSaidForThePlayerOnly) {
  struct Case {
    int who;
    const char* title;
    bool said;
  };
  for (const Case c : {Case{kPlayerSide, "Hand Points Pegged By Player", true},
                       Case{kOpponentSide, "Points Pegged By Opponent", false}}) {
    // Both sides run in one test, so the recordings of the first must go before the second is
    // counted.
    boxes.clear();
    spoken.clear();
    Game.RoundPhase = c.who == kPlayerSide ? kPhaseShow : kPhasePlay;
    Game.PlayedCount = 2;
    Game.ShowHandOwner = kPlayerSide;
    // Recent scores are filled in for both sides, so that the case differs from a round without
    // any score. Only the log is empty.
    Scoring.PlayerRecentScore = "H:F2";
    Scoring.OpponentRecentScore = "2:P2";
    Scoring.DescribingNewPegging = true;
    DescribePegScenario(c.who);
    ASSERT_EQ(boxes.size(), 1) << c.who;
    EXPECT_EQ(boxes[0], QString(c.title) + "|No points were scored.");
    EXPECT_EQ(spoken.contains("0:Nothing scored."), c.said) << c.who;
  }
}

TEST_F(PeggingTest, HeldItemsDescribedForTheCancelQuestion) {
  ScoreItem* held = Scoring.HeldPegScenario;
  // Slot 0 is a header whose NumCards holds the number of held items, here 2. The items themselves
  // start at slot 1.
  held[0].NumCards = 2;
  held[0].Spare = 0;
  held[1] = ScoreItem{};
  held[1].Kind = kScoreFifteen;
  held[1].NumCards = 2;
  held[1].Card(1) = testcards::Card("5C");
  held[1].Card(2) = testcards::Card("KD");
  held[1].Points = 2;
  held[1].Muggins = -1;
  held[2] = ScoreItem{};
  held[2].Kind = kScoreNob;
  held[2].NumCards = 1;
  // The nob is described without its card, so none is set. Its 1 point and the fifteen's 2 make
  // the 3 in the heading.
  held[2].Points = 1;
  held[2].Muggins = -1;
  EXPECT_EQ(GetHeldPegScenText(),
            "You pegged 3 points:\r\n        15-2 : Five of Clubs, King of Diamonds - Muggins!\r\n"
            "        One for His Nob - Muggins!\r\n\r\n");
  // The header still counts two items. With their points at zero there is nothing to report, so
  // the points decide, not the count.
  held[1].Points = 0;
  held[2].Points = 0;
  EXPECT_EQ(GetHeldPegScenText(), "");
}
