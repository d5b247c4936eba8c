// Muggins: the computer's call on the player's count, the player's claims
// with scripted answers, and the peer's muggins items checked before pegging.

#include "rules/scoring/muggins.h"

#include "foundation/app/app_state.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "records/records_state.h"
#include "rules/scoring/commentary_track.h"
#include "tests/rules/scoring/pegging_support.h"

using testcards::Card;
using testcards::Cards;

// Checks how points that one side failed to peg are claimed by the other. CheckPlayerMuggins pegs
// for the opponent, ScoreMuggins handles the cards the player has marked, CheckOpponentMuggins
// looks for what the opponent missed, and CancelMuggins drops a claim. The flag
// Scoring.ClaimingMuggins ties them together: the tests set it to open a claim and then see
// whether the scripted answer closes it or keeps it open. Closing a claim in the show also marks
// the hand or crib as counted and moves the round on, which appears in RoundFlowCalls.
class MugginsTest : public PeggingTest {
 protected:
  void SetUp() override {
    PeggingTest::SetUp();
    Options.NoPegAnimation = -1;
    Options.SuppressMakeDialogs = -1;
    Game.StockIndex = 13;
    Game.Stock[13] = Card("KH");
  }
  // The show of side's hand: 5C 10D 2S 7H and the starter KH hold two fifteens.
  void ShowHand(int side) {
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = static_cast<SideCode>(side);
    Game.ShowingCrib = kNobody;
    CardCode* hand = side == kPlayerSide ? Game.PlayerHand : Game.OpponentHand;
    // A reference, so counting up in the loop below writes the chosen side's count in Game.
    std::int16_t& count = side == kPlayerSide ? Game.PlayerHandCount : Game.OpponentHandCount;
    count = 0;
    for (CardCode c : Cards({"5C", "10D", "2S", "7H"})) hand[++count] = c;
  }
};

TEST_F(MugginsTest, ComputerPegsWhatThePlayerMissed) {
  ShowHand(kPlayerSide);
  Options.OpponentSkill = 5;
  CheckPlayerMuggins();
  EXPECT_TRUE(spoken.contains("1:Muggins"));
  EXPECT_EQ(Game.OpponentRoundPoints, 4);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Muggins Points Pegged By Opponent|4 points scored by calling \"Muggins\":"));
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  // The mark (M) stands for muggins, H for the hand, and F4 adds up both fifteens.
  EXPECT_EQ(Scoring.OpponentRecentScore, "(M)H:F4");
}

TEST_F(MugginsTest, NoCheckAfterThePlayersGo) {
  SetPlay(Cards({"7C", "8D"}), 1, 1);
  // The pile holds an unpegged 7 + 8 = 15. The go is noted at card 2, the last one laid, and that
  // alone is expected to keep the check from claiming.
  Game.PlayerGoAt = 2;
  CheckPlayerMuggins();
  EXPECT_EQ(Game.OpponentRoundPoints, 0);
  EXPECT_TRUE(boxes.isEmpty());
}

// The computer's check looks at the count the player's card closed, not at
// the new empty one.
TEST_F(MugginsTest, TheCheckCoversTheCountJustClosed) {
  struct Case {
    int countStart, previousCountStart, points;
  };
  // With start 1 the pair lies in the current count. With start 3 the new count is still empty,
  // and the previous start of 1 leads back to cards 1 and 2. A previous start of 0 names no
  // earlier count, so nothing is claimed.
  for (const Case c : {Case{1, 0, 2}, Case{3, 1, 2}, Case{3, 0, 0}}) {
    SCOPED_TRACE(c.countStart * 10 + c.previousCountStart);
    Game.OpponentRoundPoints = 0;
    Records.RoundScoreLogCount = 0;  // each case a fresh round
    Options.OpponentSkill = 5;
    SetPlay(Cards({"7C", "7D"}), 2, 2);  // a pair the player did not peg
    // Both starts are written after SetPlay, which puts CountStart back to 1.
    Game.CountStart = static_cast<std::int16_t>(c.countStart);
    Game.PreviousCountStart = static_cast<std::int16_t>(c.previousCountStart);
    CheckPlayerMuggins();
    EXPECT_EQ(Game.OpponentRoundPoints, c.points);
    EXPECT_FALSE(Scoring.ClaimingMuggins);
  }
}

TEST_F(MugginsTest, NothingMarkedAndNoKeepsTheClaimOpen) {
  ShowHand(kOpponentSide);
  Scoring.ClaimingMuggins = true;
  // The first button keeps the claim alive, so the hand must not be marked as counted and no round
  // step may follow.
  answers = {1};  // "No"
  ScoreMuggins(kFilterCounts);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Claiming Muggins|No cards selected.\r\n\r\nHave you finished claiming Muggins?");
  EXPECT_TRUE(spoken.contains("0:No score.  Have you finished?"));
  EXPECT_TRUE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(RoundFlowCalls.isEmpty());
  EXPECT_FALSE(Game.OpponentShowDone);
}

TEST_F(MugginsTest, YesEndsTheClaimOnTheHandAndTheCrib) {
  ShowHand(kOpponentSide);
  Scoring.ClaimingMuggins = true;
  answers = {2};
  ScoreMuggins(kFilterCounts);
  EXPECT_TRUE(Game.OpponentShowDone);
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_EQ(RoundFlowCalls, QStringList{"DoNextHandPoints"});
  EXPECT_TRUE(spoken.contains("0:You are no longer claiming muggins."));

  // Emptied so that the second half sees only its own step.
  RoundFlowCalls.clear();
  // While the crib is on show no hand has an owner and ShowingCrib names the side. Ending the
  // claim then sets CribCounted in place of OpponentShowDone.
  Game.ShowHandOwner = kNobody;
  Game.ShowingCrib = kOpponentSide;
  Scoring.ClaimingMuggins = true;
  answers = {2};
  ScoreMuggins(kFilterCounts);
  EXPECT_TRUE(Game.CribCounted);
  EXPECT_EQ(RoundFlowCalls, QStringList{"DoNextHandPoints"});
}

TEST_F(MugginsTest, ValidClaimIsPeggedAndMoreKeepsItOpen) {
  ShowHand(kOpponentSide);
  Scoring.ClaimingMuggins = true;
  // Cards 1 and 2 are 5C and 10D, a fifteen for two points. The other fifteen, 5C with the
  // starter, is not marked and stays unpegged.
  Game.OpponentSelected[1] = Game.OpponentSelected[2] = true;
  Game.OpponentSelectedCount = 2;
  answers = {1};  // "More"
  ScoreMuggins(kFilterCounts);
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Muggins Points Pegged By Player|2 points for last pegging (Hand):"))
      << boxes[0].toStdString();
  EXPECT_TRUE(Scoring.ClaimingMuggins);
  EXPECT_FALSE(Scoring.MugginsContinues);
  EXPECT_TRUE(Scoring.MugginsToSend);
  EXPECT_TRUE(RoundFlowCalls.isEmpty());
  // The marks are taken off after pegging, so the next claim starts with none.
  EXPECT_EQ(Game.OpponentSelectedCount, 0);
}

// Online the peer's hand is marked counted when its count arrives; a claim on
// it that ends with "Done" must leave the crib still to be counted.
TEST_F(MugginsTest, DoneOnThePeersHandLeavesTheCribToCount) {
  Online.OnlineGame = true;
  ShowHand(kOpponentSide);
  // Set before the claim, so that closing it meets a hand already done. The round still moves on,
  // with the crib left open.
  Game.OpponentShowDone = true;
  Scoring.ClaimingMuggins = true;
  Game.OpponentSelected[1] = Game.OpponentSelected[2] = true;
  Game.OpponentSelectedCount = 2;
  answers = {2};  // "Done"
  ScoreMuggins(kFilterCounts);
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(Game.OpponentShowDone);
  EXPECT_FALSE(Game.CribCounted) << "the crib has not been counted";
  EXPECT_TRUE(RoundFlowCalls.contains("DoNextHandPoints"));
}

TEST_F(MugginsTest, AMarkedCardOutsideEveryCombinationRefusesTheClaim) {
  ShowHand(kOpponentSide);
  Scoring.ClaimingMuggins = true;
  // 5C and 10D make a fifteen, but 2S joins no score: 7 with the five, 12 with the ten, 17 with
  // both. The valid two points are refused along with it.
  Game.OpponentSelected[1] = Game.OpponentSelected[2] = Game.OpponentSelected[3] = true;
  Game.OpponentSelectedCount = 3;
  answers = {1};
  ScoreMuggins(kFilterCounts);
  EXPECT_EQ(Game.PlayerRoundPoints, 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Claiming Muggins|"));
  EXPECT_TRUE(Scoring.ClaimingMuggins);
}

TEST_F(MugginsTest, CancelInThePlayReturnsToThePlay) {
  SetPlay(Cards({"7C", "8D"}), 2, 2);
  Scoring.ClaimingMuggins = true;
  // A card is highlighted beforehand to show that cancelling clears the highlights too.
  Scoring.DiscardHilites[1] = true;
  Scoring.DiscardHiliteCount = 1;
  CancelMuggins();
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_EQ(Scoring.DiscardHiliteCount, 0);
  EXPECT_TRUE(spoken.contains("0:You are no longer claiming Muggins."));

  Scoring.ClaimingMuggins = true;
  // With this flag set the end of the round is waiting for the claim. Cancelling has to run it and
  // then clear the flag.
  Scoring.MugginsEndsRound = true;
  CancelMuggins();
  EXPECT_EQ(RoundFlowCalls.value(0), "EndRound(0)");
  EXPECT_FALSE(Scoring.MugginsEndsRound);
}

TEST_F(MugginsTest, HintLookFindsTheOpponentsMissedPoints) {
  ShowHand(kOpponentSide);
  // Called without ClaimingMuggins set: finding the two fifteens opens the claim itself.
  CheckOpponentMuggins();
  EXPECT_TRUE(Scoring.ClaimingMuggins);
  EXPECT_EQ(Scoring.PegScenarioCount, 2);
  EXPECT_EQ(Scoring.HeldPegScenario[0].NumCards, 2);
}

// Adds the online case, where CheckPlayerMuggins works from the items the peer declared and does
// not search the hand for more.
class PeerMugginsTest : public MugginsTest {
 protected:
  // Slot 0 is no item: its NumCards holds how many items follow from slot 1 on.
  void Declare(std::vector<ScoreItem> items) {
    Online.OnlineGame = true;
    Online.OnlineOppPeggings[0].NumCards = static_cast<std::int16_t>(items.size());
    for (size_t i = 0; i < items.size(); ++i) Online.OnlineOppPeggings[i + 1] = items[i];
  }
  // Does not check that the two cards add up to fifteen, so it can build false claims as well.
  static ScoreItem Fifteen(const char* a, const char* b) {
    ScoreItem item;
    item.Kind = kScoreFifteen;
    item.NumCards = 2;
    item.Card(1) = Card(a);
    item.Card(2) = Card(b);
    item.Points = 2;
    return item;
  }
};

TEST_F(PeerMugginsTest, RealMissedItemsArePegged) {
  ShowHand(kPlayerSide);
  // Only one of the hand's two fifteens is declared, so 2 points are pegged and not 4. The count
  // in slot 0 then returns to 0, so the items cannot be pegged again.
  Declare({Fifteen("5C", "10D")});
  CheckPlayerMuggins();
  EXPECT_EQ(Game.OpponentRoundPoints, 2);
  EXPECT_EQ(Online.OnlineOppPeggings[0].NumCards, 0);
}

TEST_F(PeerMugginsTest, InventedOrOversizedItemsAreRefused) {
  ShowHand(kPlayerSide);
  ScoreItem fake = Fifteen("5C", "2S");  // 7: no fifteen
  Declare({fake});
  CheckPlayerMuggins();
  EXPECT_EQ(Game.OpponentRoundPoints, 0);
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_EQ(Online.DropPending, 1);  // the peer's fault ends the link

  Declare(std::vector<ScoreItem>(30, Fifteen("5C", "10D")));
  // Asked directly, because this part concerns only the verdict and not the pegging.
  EXPECT_FALSE(ValidPeerMuggins());
  // Each item is true on its own, so the fault shows only when the items are compared with one
  // another.
  Declare({Fifteen("5C", "10D"), Fifteen("5C", "10D")});  // one fifteen declared twice
  EXPECT_FALSE(ValidPeerMuggins());
}
