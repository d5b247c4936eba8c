// Pegging: the pegs' animation, the go and last card, the goal, the
// summaries of the latest score, and a failure that leaves nothing half done.

#include "foundation/app/app_state.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "rules/scoring/pegboard.h"
#include "table/cards/flying_card.h"
#include "tests/rules/scoring/pegging_support.h"

using testcards::Card;
using testcards::Cards;

// Checks how points already found become peg moves, log entries and spoken or written summaries.
// The tests put items into Scoring.PegScenario with AddItem, or leave it empty so that pegging
// itself finds the go or last card, then call PegPlayerPoints or PegOpponentPoints. Those calls
// move the pegs, add to the round's points and log, and end the round when the goal is reached.
// The pure helpers PegAnimationSteps, PegCode and TurnDescCode are checked on their own.
TEST(PegAnimation, WorkedCaseHolesAndWaits) {
  // Back peg 10, front 20, five points: the peg behind hops past the other
  // three holes at a time at a tenth of a step, then a full step a hole.
  const auto steps = PegAnimationSteps(10, 20, 25, 300);
  // A full step is 300 / 5 = 60 and a tenth of it 6. After 11 the peg goes up by threes to 23, the
  // first stop past the front peg at 20, and from there hole by hole. The target 25 is not among
  // the steps.
  std::vector<std::pair<int, int>> got;
  for (const PegStep& s : steps) got.push_back({s.hole, s.waitMs});
  const std::vector<std::pair<int, int>> want = {{11, 6}, {14, 6}, {17, 6}, {20, 6}, {23, 60}, {24, 60}};
  EXPECT_EQ(got, want);
}

TEST(PegAnimation, StepRoundsHalvesToEven) {
  // 300 / 8 = 37.5 becomes 38; 250 / 4 = 62.5 becomes 62.
  EXPECT_EQ(PegAnimationSteps(10, 10, 18, 300).back().waitMs, 38);
  // This is the case that tells the roundings apart: rounding halves up would give 63, while 37.5
  // becomes 38 either way.
  EXPECT_EQ(PegAnimationSteps(10, 10, 14, 250).back().waitMs, 62);
}

TEST_F(PeggingTest, OpponentPegMovesHoleByHole) {
  Game.OpponentBackPeg = 10;
  Game.OpponentFrontPeg = 20;
  Game.OpponentScore = 20;
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Options.OppShowDetail = 0;
  AddItem(kOpponentSide, kScoreFifteen, Cards({"5C", "10D"}), 2);
  AddItem(kOpponentSide, kScoreSequence, Cards({"8C", "9D", "10H"}), 3);
  PegOpponentPoints();
  // The step time is shared among the points, 2 + 3 = 5, the same figures as in the worked case
  // above.
  const int full = NormalFightTime() / 5;
  const std::vector<Step> want = {{5, 11, full / 10}, {5, 14, full / 10}, {5, 17, full / 10},
                                  {5, 20, full / 10}, {5, 23, full},      {5, 24, full}};
  EXPECT_EQ(steps, want);
  // The pegs leapfrog: the old front peg at 20 becomes the back one, and the one from 10 lands on
  // 25.
  EXPECT_EQ(Game.OpponentBackPeg, 20);
  EXPECT_EQ(Game.OpponentFrontPeg, 25);
  EXPECT_EQ(Game.OpponentRoundPoints, 5);
  EXPECT_EQ(Records.RoundScoreLogCount, 2);
  EXPECT_EQ(Scoring.OpponentKeptScores[0].NumCards, 2);
  EXPECT_EQ(Scoring.PegScores[0], 0);
}

TEST_F(PeggingTest, PegsJumpAtTheFirstPointsAndWithAnimationOff) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  // Both pegs still stand at 0, so the first points are set without any steps even though
  // animation is on.
  AddItem(kPlayerSide, kScoreFifteen, Cards({"5C", "10D"}), 2);
  PegPlayerPoints();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(Game.PlayerFrontPeg, 2);
  EXPECT_EQ(Game.PlayerBackPeg, 0);

  Options.NoPegAnimation = -1;
  // AddItem appends after the last item, so the count is reset or the fifteen would still be in
  // the list.
  Scoring.PegScenarioCount = 0;
  AddItem(kPlayerSide, kScorePair, Cards({"7C", "7D"}), 2);
  PegPlayerPoints();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(Game.PlayerBackPeg, 2);
  EXPECT_EQ(Game.PlayerFrontPeg, 4);
}

TEST_F(PeggingTest, FrontPegStopsAtTheGoalAndTheRoundEnds) {
  // 110 before the round plus 8 in it make the 118 of the front peg. Six more would be 124: the
  // peg stops at 121, while the round's points keep the full 14.
  Game.PlayerScore = 110;
  Game.PlayerFrontPeg = 118;
  Game.PlayerBackPeg = 112;
  Game.PlayerRoundPoints = 8;
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Options.NoPegAnimation = -1;
  AddItem(kPlayerSide, kScoreFifteen, Cards({"5C", "10D"}), 2);
  AddItem(kPlayerSide, kScoreFifteen, Cards({"5C", "JD"}), 2);
  AddItem(kPlayerSide, kScorePair, Cards({"JD", "JS"}), 2);
  PegPlayerPoints();
  EXPECT_EQ(Game.PlayerFrontPeg, 121);
  EXPECT_EQ(Game.PlayerRoundPoints, 14);
  EXPECT_TRUE(Game.GoalReached);
  EXPECT_EQ(RoundFlowCalls, QStringList{"EndRound(0)"});
  ASSERT_FALSE(spoken.isEmpty());
  EXPECT_TRUE(spoken.last().endsWith("and that wins the game.")) << spoken.last().toStdString();
}

// One way for the play to end: the card that follows two tens and whether a point for the last
// card is due.
struct LastCardCase {
  const char* last;  // the last card laid after two tens
  bool pegged;
};
class LastCardTest : public PeggingTest, public ::testing::WithParamInterface<LastCardCase> {};

TEST_P(LastCardTest, OneForLastOnlyBelowThirtyOne) {
  const auto c = GetParam();
  // Tens and a balancing card that bring the count to the case's total.
  std::vector<CardCode> pile = Cards({"10C", "10D"});
  pile.push_back(Card(c.last));
  // The eight ends the count at 28 and earns the point. The jack makes 30 and needs the ace to
  // reach 31, where no point for last is given.
  if (std::string(c.last) == "JS") pile.push_back(Card("AS"));  // exactly 31
  // No live cards on either side is what makes this the end of the play. The scenario stays empty,
  // so pegging has to find the point by itself.
  SetPlay(pile, 0, 0);
  Game.OpponentFrontPeg = Game.OpponentBackPeg = 30;
  Game.OpponentScore = 30;
  Options.OppPlayDetail = 0;
  PegOpponentPoints();
  if (c.pegged) {
    ASSERT_EQ(Records.RoundScoreLogCount, 1);
    EXPECT_EQ(Records.RoundScoreLog[1].Kind, kScoreLastCard);
    EXPECT_EQ(Records.RoundScoreLog[1].Points, 1);
    EXPECT_EQ(Game.OpponentRoundPoints, 1);
    EXPECT_EQ(Scoring.OpponentRecentScore, QString::number(Game.PlayedCount) + ":L1");
  } else {
    EXPECT_EQ(Records.RoundScoreLogCount, 0);
    EXPECT_EQ(Game.OpponentRoundPoints, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Counts, LastCardTest, ::testing::Values(LastCardCase{"8S", true}, LastCardCase{"JS", false}));

TEST_F(PeggingTest, RestrictLastWithholdsTheWinningPoint) {
  SetPlay(Cards({"10C", "10D", "8S"}), 0, 0);
  Game.OpponentScore = 100;
  // 100 + 20 = 120, so the one point for last would reach the goal of 121. With RestrictLast on it
  // is neither logged nor pegged.
  Game.OpponentRoundPoints = 20;
  Game.OpponentFrontPeg = 120;
  Game.OpponentBackPeg = 118;
  Options.RestrictLast = -1;
  PegOpponentPoints();
  EXPECT_EQ(Records.RoundScoreLogCount, 0);
  EXPECT_EQ(Game.OpponentFrontPeg, 120);
  EXPECT_TRUE(RoundFlowCalls.isEmpty());

  // The first call left the table as it was, so the same position can be pegged again with the
  // rule off.
  Options.RestrictLast = 0;
  PegOpponentPoints();
  EXPECT_EQ(Game.OpponentFrontPeg, 121);
  EXPECT_EQ(RoundFlowCalls, QStringList{"EndRound(0)"});
}

TEST_F(PeggingTest, GoWhileTheCountRestarts) {
  SetPlay(Cards({"10C", "10D", "5S"}), 2, 1);
  // Cards are still live on both sides and the count is 25, so the point is logged as a go and not
  // as the last card.
  Game.CountRestarting = true;
  Options.OppPlayDetail = 0;
  PegOpponentPoints();
  ASSERT_EQ(Records.RoundScoreLogCount, 1);
  EXPECT_EQ(Records.RoundScoreLog[1].Kind, kScoreGo);
}

TEST_F(PeggingTest, RecentSummariesAddUpAtOneTurn) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  AddItem(kPlayerSide, kScoreFifteen, Cards({"5C", "10D"}), 2);
  AddItem(kPlayerSide, kScoreFifteen, Cards({"5C", "JD"}), 2);
  PegPlayerPoints();
  EXPECT_EQ(Scoring.PlayerRecentScore, "H:F4");
  // Only the new pair is to be pegged; its P2 joins the fifteens after a slash because the turn is
  // still the hand.
  Scoring.PegScenarioCount = 0;
  AddItem(kPlayerSide, kScorePair, Cards({"10D", "10S"}), 2);
  PegPlayerPoints();
  EXPECT_EQ(Scoring.PlayerRecentScore, "H:F4/P2");

  // The crib starts afresh; a muggins pegging is marked.
  Game.ShowHandOwner = kNobody;
  Game.ShowingCrib = kOpponentSide;
  Scoring.ClaimingMuggins = true;
  Scoring.PegScenarioCount = 0;
  AddItem(kPlayerSide, kScoreFifteen, Cards({"7C", "8D"}), 2, -1);
  PegPlayerPoints();
  // The turn letter changes from H to C, so the hand's F4/P2 is not carried over.
  EXPECT_EQ(Scoring.PlayerRecentScore, "(M)C:F2");
}

TEST_F(PeggingTest, CardSummaryNamesTheCardAndItsKinds) {
  SetPlay(Cards({"7C", "8D", "7S"}), 2, 2);
  Options.OppPlayDetail = 0;
  Game.OpponentFrontPeg = Game.OpponentBackPeg = 5;
  Game.OpponentScore = 5;
  // 7 + 8 = 15 is not the last card's; the pair of sevens is made on card 3.
  AddItem(kOpponentSide, kScoreFifteen, {}, 2);
  AddItem(kOpponentSide, kScorePair, Cards({"7C", "7S"}), 2);
  PegOpponentPoints();
  // The number before the colon is the position of the card in the pile, here the third.
  EXPECT_EQ(Scoring.OpponentRecentScore, "3:F2/P2");
}

TEST_F(PeggingTest, NothingFromTheOpponentsHandIsSaidAndStillConfirmed) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  // No items are added. With the detail option on, even an empty count brings up a box.
  Options.OppShowDetail = -1;
  PegOpponentPoints();
  EXPECT_TRUE(spoken.contains("1:Nothing scored from my hand"));
  EXPECT_EQ(Game.OpponentRoundPoints, 0);
  ASSERT_EQ(boxes.size(), 1);
}

TEST_F(PeggingTest, OnlineNobThatWinsSendsTheCount) {
  LoopbackPeer peer;
  // The peer waits for this side's count and acknowledges the action.
  peer.onData = [&](const QByteArray& chunk) {
    if (chunk.contains("~M8/OR=")) peer.Send("~M8/AK=OK");
  };
  Online.OnlineGame = true;
  Online.PeerWaiting = true;
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kNobody;
  Game.ShowingCrib = kPlayerSide;
  // One point for the nob brings 120 to 121. The count must reach the peer even though the same
  // pegging ends the round.
  Game.PlayerScore = 120;
  Game.PlayerFrontPeg = 120;
  Game.PlayerBackPeg = 115;
  Options.NoPegAnimation = -1;
  AddItem(kPlayerSide, kScoreNob, {0}, 1);
  PegPlayerPoints();
  EXPECT_TRUE(peer.Received().contains("~M8/OR=SC/")) << peer.Received().toStdString();
  EXPECT_EQ(RoundFlowCalls, QStringList{"EndRound(0)"});
}

TEST_F(PeggingTest, AFailedPeggingChangesNothing) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.PlayerScore = 40;
  Game.PlayerFrontPeg = 40;
  Game.PlayerBackPeg = 35;
  Options.NoPegAnimation = -1;
  AddItem(kPlayerSide, kScoreFifteen, Cards({"5C", "10D"}), 2);
  // A base beyond the count cannot be recorded: the pegs must not move either.
  Scoring.PegScenarioBase = 3;
  App.ContinueMode = true;
  // Returning and throwing ProcessEnded are both accepted here. What matters is that pegs, points,
  // log and summary are all as before the call.
  try {
    PegPlayerPoints();
  } catch (const ProcessEnded&) {
  }
  EXPECT_EQ(Game.PlayerFrontPeg, 40);
  EXPECT_EQ(Game.PlayerBackPeg, 35);
  EXPECT_EQ(Game.PlayerRoundPoints, 0);
  EXPECT_EQ(Records.RoundScoreLogCount, 0);
  EXPECT_TRUE(Scoring.PlayerRecentScore.isEmpty());
}

TEST(PegLetters, CodesAndTurns) {
  // These letters make up the summaries seen above, such as "3:L1" for one point on the third
  // card; a kind without a letter gives an empty string.
  EXPECT_EQ(PegCode(10), "Fl");
  EXPECT_EQ(PegCode(11), "L");
  EXPECT_EQ(PegCode(12), "");
  EXPECT_EQ(TurnDescCode(0), "D");
  // 98 and 99 both read as a hand and 100 as the crib, while a plain card position such as 7 is
  // written as its number.
  EXPECT_EQ(TurnDescCode(98), "H");
  EXPECT_EQ(TurnDescCode(99), "H");
  EXPECT_EQ(TurnDescCode(100), "C");
  EXPECT_EQ(TurnDescCode(7), "7");
}
