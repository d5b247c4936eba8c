// The hint's advice in each phase, its box and carrying the move out.

#include "rules/scoring/hint.h"
#include "rules/scoring/pegboard.h"

#include "online/online_state.h"
#include "rules/scoring/commentary_track.h"
#include "tests/rules/scoring/pegging_support.h"

using testcards::Card;
using testcards::Cards;

// Runs DoHint through the throw, the play, the show and a muggins claim, and checks both the
// wording of the box and what the chosen button sets off. A test lays out phase, hand and pile in
// the global Game, queues its button numbers in answers and then calls DoHint; the queue has to be
// filled first, because the responder takes from it while DoHint runs. Results are read back from
// the recorded boxes, from Scoring's planned moves and from RoundFlowCalls, where the round's next
// steps are noted instead of carried out.
class HintTest : public PeggingTest {
 protected:
  // The starter KH counts ten, so in the show tests a five in the hand makes a fifteen with it as
  // well.
  void SetUp() override {
    PeggingTest::SetUp();
    Options.NoPegAnimation = -1;
    Game.StockIndex = 13;
    Game.Stock[13] = Card("KH");
  }
  // Cards go into slots 1 and up, slot 0 staying unused. The count restarts at zero, so a second
  // call replaces the hand.
  void Hand(std::vector<CardCode> cards) {
    Game.PlayerHandCount = 0;
    for (CardCode c : cards) Game.PlayerHand[++Game.PlayerHandCount] = c;
  }
  // The play with the opponent's cards on the pile (tag 1) and the player's hand.
  void Play(std::vector<CardCode> pile, std::vector<CardCode> hand, int opponentLive) {
    // The units digit of a card code is free for the owner's tag: 1 is added for the opponent's
    // cards, 2 for the player's.
    std::vector<CardCode> tagged;
    for (CardCode c : pile) tagged.push_back(static_cast<CardCode>(c + 1));
    // The player's live cards are taken from the size of the hand, so the two agree.
    SetPlay(tagged, static_cast<int>(hand.size()), opponentLive);
    Hand(hand);
    Game.PlayStatus = kStatusPlayerActs;
  }
  // Everything after the first bar, which is the box's text without its title. With no box shown
  // it is empty, so a check fails instead of reading past the list.
  QString Text() const { return boxes.isEmpty() ? QString() : boxes.last().section('|', 1); }
};

TEST_F(HintTest, ThrowAdvice) {
  Game.RoundPhase = kPhaseThrow;
  Game.PlayStatus = kStatusPlayerThrows;
  Game.RoundNumber = 1;
  Hand(Cards({"5C", "5D", "10S", "JH", "2C", "9D"}));
  // Starts away from 0 so that the reset checked below can be seen.
  Game.PlayerLastTouched = 4;
  answers = {2};  // "No Thanks"
  DoHint(kHintShown);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(Game.PlayerLastTouched, 0) << "after the box the pointer comes back before the first card";
  EXPECT_TRUE(boxes[0].startsWith("Duravozo Hint|You could discard the "));
  EXPECT_TRUE(Text().contains(" and ")) << Text().toStdString();
  EXPECT_TRUE(Text().contains("\r\n\r\nThis would retain ")) << Text().toStdString();
  EXPECT_TRUE(Text().contains(" scoreable points in your hand."));
  // Kind 1 is a throw; the tests of the play find kind 2 for laying a card.
  EXPECT_EQ(Scoring.PlannedMoves[1].Kind, 1);
  EXPECT_EQ(Scoring.PlannedMoves[1].NumCards, 2);
  EXPECT_TRUE(RoundFlowCalls.isEmpty());
}

TEST_F(HintTest, OneCardThrownAdvisesOne) {
  Game.RoundPhase = kPhaseThrow;
  Game.PlayStatus = kStatusPlayerThrows;
  Hand(Cards({"5C", "5D", "10S", "JH", "2C"}));
  // One card is already in the crib, so a single card is left to throw.
  Game.PlayerCribCount = 1;
  answers = {2};
  DoHint(kHintShown);
  const QString t = Text();
  EXPECT_TRUE(t.startsWith("You could discard the ")) << t.toStdString();
  // Only the first line names the discard; the text on what is retained follows after a blank
  // line.
  EXPECT_FALSE(t.section("\r\n", 0, 0).contains(" and ")) << t.toStdString();
}

TEST_F(HintTest, MustPassAndDoItSaysGo) {
  // The count stands at 10 + 10 + 9 = 29 and both cards in hand count ten, so either would make
  // 39, over 31.
  Play(Cards({"10C", "10D", "9S"}), Cards({"KS", "QD"}), 1);
  answers = {1};  // "Do It"
  DoHint(kHintShown);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.first().section('|', 1), "You must pass.");
  // Doing it says go: the computer, unable to play, pegs one for the go.
  EXPECT_TRUE(AlreadyScored(kScoreGo, -998));
}

TEST_F(HintTest, LastCardMustBePlayed) {
  // With one card left, and 10 + 3 = 13 allowed, the text says "must" and names no points.
  Play(Cards({"10C"}), Cards({"3S"}), 3);
  answers = {2};
  DoHint(kHintShown);
  EXPECT_EQ(Text(), "You must play the Three of Spades");
  EXPECT_TRUE(RoundFlowCalls.isEmpty());
}

TEST_F(HintTest, ScoringCardIsAdvisedWithItsPoints) {
  // The five makes 10 + 5 = 15 for two points, while the deuce makes 12 and scores nothing.
  Play(Cards({"10C"}), Cards({"5S", "2D"}), 3);
  answers = {2};
  DoHint(kHintShown);
  EXPECT_EQ(Text(),
            "You could play the Five of Spades and peg 2 points:\r\n\r\n"
            "        15-2 : Five of Spades, Ten of Clubs");
}

TEST_F(HintTest, WinningPointsSayWinTheGame) {
  Play(Cards({"10C"}), Cards({"5S", "2D"}), 3);
  // 119 + 2 = 121, the PointsGoal set by the base fixture.
  Game.PlayerScore = 119;
  answers = {2};
  DoHint(kHintShown);
  EXPECT_TRUE(Text().startsWith("You could play the Five of Spades and peg 2 points and win the game:"))
      << Text().toStdString();
}

TEST_F(HintTest, ShowListsFifteensCountingOn) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.PlayStatus = kStatusShowStep;
  // The five makes fifteen with the ten, the jack and the starter. Each label carries the running
  // total, hence 15-2, 15-4 and 15-6.
  Hand(Cards({"5C", "10D", "JS", "2H"}));  // starter KH: three fifteens
  answers = {2};
  DoHint(kHintShown);
  const QString t = Text();
  EXPECT_TRUE(t.startsWith("You could peg 6 points:\r\n\r\n")) << t.toStdString();
  EXPECT_TRUE(t.contains("15-2 : ") && t.contains("15-4 : ") && t.contains("15-6 : ")) << t.toStdString();
  EXPECT_TRUE(RoundFlowCalls.isEmpty());
}

TEST_F(HintTest, ShowDoItPegsAndMovesOn) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.PlayStatus = kStatusShowStep;
  // 5 + 10, 5 + K, 3 + 2 + 10 and 3 + 2 + K give four times two, the 8 points expected below.
  Hand(Cards({"5C", "10D", "3S", "2H"}));  // with KH: four fifteens
  answers = {1, 1};
  DoHint(kHintShown);
  EXPECT_EQ(Game.PlayerRoundPoints, 8);
  EXPECT_TRUE(Game.PlayerShowDone);
  EXPECT_TRUE(RoundFlowCalls.contains("DoNextHandPoints"));
}

TEST_F(HintTest, NothingToClaimInTheMugginsClaimGivesUp) {
  // The count is 13 with no score in it. A king would still fit at 23, yet the answer only closes
  // the claim and lays no card.
  Play(Cards({"10C", "3D"}), Cards({"KS", "QD"}), 1);
  Scoring.ClaimingMuggins = true;
  answers = {1};  // "Continue"
  DoHint(kHintShown);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Duravozo Hint (Muggins)|Nothing to peg.");
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(RoundFlowCalls.isEmpty());  // no stale move is replayed
}

TEST_F(HintTest, MugginsChanceIsOfferedThenTheHintContinues) {
  // The opponent laid 7 on 8 and did not peg its fifteen.
  Play(Cards({"8C", "7D"}), Cards({"KS", "QD"}), 2);
  // Play tags the whole pile as the opponent's; the eight is given back to the player so that the
  // seven is the opponent's reply to it, 8 + 7 = 15.
  Game.PlayedPile[1] = static_cast<CardCode>(Card("8C") + 2);  // the player's card
  Options.PlayMuggins = -1;
  // The first answer takes the claim, the second turns down the card advice that follows it.
  answers = {1, 2};
  DoHint(kHintShown);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].startsWith("Duravozo Hint|Before playing, you could claim muggins and peg 2 points:"))
      << boxes[0].toStdString();
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  EXPECT_TRUE(boxes[1].startsWith("Duravozo Hint (Continued)|You could play the ")) << boxes[1].toStdString();
  EXPECT_FALSE(Scoring.ClaimingMuggins);
}

TEST_F(HintTest, AutoPlayMovesWithoutABoxAndAnalysisDoesNothing) {
  Play(Cards({"10C"}), Cards({"3S", "4D"}), 3);
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = Scoring.AutoPlayLoop = true;
  DoHint(kHintShown);
  EXPECT_TRUE(boxes.isEmpty());
  // The planned card was laid on the pile, as the player's own move.
  const CardCode planned = Scoring.PlannedMoves[1].Card(1);
  ASSERT_NE(planned, 0);
  // Only a lower bound, since more cards may follow the player's; slot 2 is the one that matters.
  ASSERT_GE(Game.PlayedCount, 2);
  EXPECT_EQ(Game.PlayedPile[2], planned / 10 * 10 + 2);

  Scoring.AutoPlayActive = Scoring.AutoPlayMode = Scoring.AutoPlayLoop = false;
  // The first half changed pile and hand, so the same table is laid again before the silent run.
  Play(Cards({"10C"}), Cards({"3S", "4D"}), 3);
  RoundFlowCalls.clear();
  DoHint(kHintSilent);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(RoundFlowCalls.isEmpty());
  // The silent hint still leaves a result: SetFinalScenario, called after it, yields one move of
  // kind 2 with a card in it.
  SetFinalScenario();
  EXPECT_EQ(Scoring.MoveCount, 1);
  EXPECT_EQ(Scoring.FinalMoves[1].Kind, 2);
  EXPECT_NE(Scoring.FinalMoves[1].Card(1), 0);
}

TEST_F(HintTest, ClaimInThePlayPegsTheItemsAndReplaysNoStaleMove) {
  // The opponent's 7 on the player's 8 made a fifteen it did not peg.
  Play(Cards({"8C", "7D"}), Cards({"KS", "QD"}), 2);
  Scoring.ClaimingMuggins = true;
  // A planned king is planted from an earlier hint. Pegging the claim has to empty it, leaving
  // Kind at 0, or the button would also lay the king.
  Scoring.PlannedMoves[1].Kind = 2;
  Scoring.PlannedMoves[1].NumCards = 1;
  Scoring.PlannedMoves[1].Card(1) = Card("KS");
  answers = {1};  // "OK"
  DoHint(kHintShown);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Duravozo Hint (Muggins)|You could peg 2 points:")) << boxes[0].toStdString();
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  EXPECT_FALSE(RoundFlowCalls.contains("DoPlayerScenario"));
  EXPECT_EQ(Scoring.PlannedMoves[1].Kind, 0);
}
