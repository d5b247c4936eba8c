// The order of the two hands.

#include "rules/engine/game_state.h"
#include "rules/engine/hand_order.h"
#include "rules/engine/shuffle.h"
#include "tests/rules/scoring/card_notation.h"
#include "tests/support/test_support.h"

#include <vector>

namespace {

using testcards::Card;

// Checks the order and the bookkeeping of the two hands in the global Game: sorting, swapping and
// the player's own moves. A hand is a row counted from slot 1 that may hold gaps; its count takes
// in the gaps, CardsUsed is the number of gaps and LiveCards the number of cards. A test deals a
// hand, calls an operation and compares what Player or Opponent copies out with the cards named to
// Codes.
class HandOrder : public GameTest {
 protected:
  // A "-" lays an empty slot, which counts as a place and as a used card: AC - 5D gives a count of
  // 3 with 1 used. PlayerLiveCards is not set here, so the tests see what the operation itself
  // works out.
  static void DealPlayer(std::initializer_list<const char*> cards) {
    Game.PlayerHandCount = 0;
    Game.PlayerCardsUsed = 0;
    for (const char* c : cards) {
      const bool empty = std::string(c) == "-";
      Game.PlayerHand[++Game.PlayerHandCount] = empty ? kEmptySlot : Card(c);
      if (empty) ++Game.PlayerCardsUsed;
    }
  }
  static void DealOpponent(std::initializer_list<const char*> cards) {
    Game.OpponentHandCount = 0;
    Game.OpponentCardsUsed = 0;
    for (const char* c : cards) {
      const bool empty = std::string(c) == "-";
      Game.OpponentHand[++Game.OpponentHandCount] = empty ? kEmptySlot : Card(c);
      if (empty) ++Game.OpponentCardsUsed;
    }
  }
  // Copies from slot 1 to the count, gaps included; slot 0 is not part of the hand.
  static std::vector<CardCode> Player() { return {Game.PlayerHand + 1, Game.PlayerHand + 1 + Game.PlayerHandCount}; }
  static std::vector<CardCode> Opponent() {
    return {Game.OpponentHand + 1, Game.OpponentHand + 1 + Game.OpponentHandCount};
  }
  static std::vector<CardCode> Codes(std::initializer_list<const char*> cards) {
    std::vector<CardCode> out;
    for (const char* c : cards) out.push_back(Card(c));
    return out;
  }
};

TEST_F(HandOrder, SortingDropsTheEmptySlots) {
  DealPlayer({"KH", "-", "3S", "3C", "-", "AD"});
  Game.PlayerMovingCard = 2;
  SortPlayer(kSortByRank);
  // The threes tie in rank and fall in suit order, clubs (30) before spades (290).
  EXPECT_EQ(Player(), Codes({"AD", "3C", "3S", "KH"}));
  EXPECT_EQ(Game.PlayerHandCount, 4);
  EXPECT_EQ(Game.PlayerCardsUsed, 0);
  EXPECT_EQ(Game.PlayerLiveCards, 4);
  EXPECT_EQ(Game.PlayerMovingCard, 0);
  // -999 stands for a hand that is not split.
  EXPECT_EQ(Game.PlayerHandSplit, -999);
}

TEST_F(HandOrder, TheSelectionTravelsWithTheCard) {
  DealPlayer({"KH", "-", "3S", "AD"});
  Game.PlayerSelected[1] = true;  // the king
  Game.PlayerSelected[2] = true;  // an empty slot: dropped
  Game.PlayerMovingCard = 3;
  SortPlayer(kSortByRankKeepMoving);
  EXPECT_EQ(Player(), Codes({"AD", "3S", "KH"}));
  EXPECT_FALSE(Game.PlayerSelected[1]);
  EXPECT_FALSE(Game.PlayerSelected[2]);
  // The king goes from slot 1 to slot 3 and its mark follows. The mark on the gap goes with the
  // gap, so one selected card is left.
  EXPECT_TRUE(Game.PlayerSelected[3]);
  EXPECT_EQ(Game.PlayerSelectedCount, 1);
  EXPECT_EQ(Game.PlayerMovingCard, 3) << "only mode 1 forgets the moving card";
}

TEST_F(HandOrder, HighToLowAndThePresentOrder) {
  Rules().SortHighLow = -1;
  DealPlayer({"AC", "KH", "5D"});
  SortPlayer(kSortByRank);
  EXPECT_EQ(Player(), Codes({"KH", "5D", "AC"}));
  DealPlayer({"5D", "-", "AC", "KH"});
  // Keeping the order still closes the gap, as a sort does.
  SortPlayer(kSortKeepOrder);
  EXPECT_EQ(Player(), Codes({"5D", "AC", "KH"})) << "mode 44 keeps the order whatever the preference";
  // The high-to-low preference governs the opponent's hand too.
  DealOpponent({"AC", "KH", "-", "5D"});
  SortOpponent();
  EXPECT_EQ(Opponent(), Codes({"KH", "5D", "AC"}));
  EXPECT_EQ(Game.OpponentLiveCards, 3);
}

TEST_F(HandOrder, TheOpponentsHandSortsByRankThenSuit) {
  DealOpponent({"7H", "7C", "-", "2S", "7D"});
  SortOpponent();
  // Among the sevens the suits follow the codes: clubs 70, diamonds 200, hearts 460.
  EXPECT_EQ(Opponent(), Codes({"2S", "7C", "7D", "7H"}));
  EXPECT_EQ(Game.OpponentHandCount, 4);
  EXPECT_EQ(Game.OpponentCardsUsed, 0);
}

TEST_F(HandOrder, SwappingTwiceRestoresBothHands) {
  DealPlayer({"AC", "-", "5D"});
  DealOpponent({"2S", "3S", "4S", "5S", "-"});
  const std::vector<CardCode> player = Player(), opponent = Opponent();
  SwapCards();
  // Unlike a sort, a swap carries the gaps along: the player now has five slots, one of them
  // empty, so four live cards.
  EXPECT_EQ(Player(), opponent);
  EXPECT_EQ(Opponent(), player);
  EXPECT_EQ(Game.PlayerLiveCards, 4);
  EXPECT_EQ(Game.OpponentLiveCards, 2);
  SwapCards();
  EXPECT_EQ(Player(), player);
  EXPECT_EQ(Opponent(), opponent);
  EXPECT_EQ(Game.PlayerCardsUsed, 1);
  EXPECT_EQ(Game.OpponentCardsUsed, 1);
  EXPECT_EQ(Game.PlayerLiveCards, 2);
  EXPECT_EQ(Game.OpponentLiveCards, 4);
}

TEST_F(HandOrder, APeersCardIsTheOneTheOpponentHolds) {
  DealOpponent({"2S", "9H"});
  // The code comes in tagged as 481 and is returned as 480, the code in the opponent's hand.
  EXPECT_EQ(NormalizeOppCardNum(Card("9H") + 1), Card("9H"));
  // The nine of diamonds is not in that hand, so its code comes back unchanged.
  EXPECT_EQ(NormalizeOppCardNum(Card("9D")), Card("9D"));
}

// The player's own arrangement: a card moved along the hand takes its mark
// with it; one set apart leaves a gap and splits the hand; a move outside
// the hand or past the row's twenty slots is refused and changes nothing.
TEST_F(HandOrder, ThePlayerMovesACardAlongTheHandOrSetsItApart) {
  DealPlayer({"KH", "3S", "AD", "5C"});
  Game.PlayerSelected[1] = true;
  // The king goes from slot 1 to slot 3, and the two cards it passes each move one slot back.
  EXPECT_TRUE(MoveCardInPlayerHand(1, 3, 4));
  EXPECT_EQ(Player(), Codes({"3S", "AD", "KH", "5C"}));
  EXPECT_TRUE(Game.PlayerSelected[3]);
  EXPECT_FALSE(Game.PlayerSelected[1]);
  EXPECT_EQ(Game.PlayerLastTouched, 3);

  // A target of -1 sets the card apart. Slot 4 is emptied, four more gaps fill slots 5 to 8, and
  // the card lands at 4 + 4 + 1 = 9, which makes five empty slots; the split is noted at 5.
  EXPECT_TRUE(MoveCardInPlayerHand(4, -1, 4));
  EXPECT_EQ(Game.PlayerHandSplit, 5);
  EXPECT_EQ(Game.PlayerHandCount, 9);
  EXPECT_EQ(Game.PlayerHand[9], Card("5C"));
  EXPECT_EQ(Game.PlayerHand[4], kEmptySlot);
  EXPECT_EQ(Game.PlayerCardsUsed, 5);
  UnsplitPlayerHand();
  EXPECT_EQ(Game.PlayerHandSplit, -999);
}

TEST_F(HandOrder, AMoveThatDoesNotFitIsRefused) {
  DealPlayer({"KH", "3S", "AD", "5C"});
  const std::vector<CardCode> before = Player();
  struct Move {
    int from, to, gap;
  };
  // Slots 0 and 5 lie outside a hand of four, and -2 is not a target. In the last move the target
  // is valid, but the card would land at 4 + 16 + 1 = 21, one past the row.
  for (const Move m : {Move{0, 2, 4}, Move{5, 1, 4}, Move{1, 5, 4}, Move{2, -2, 4}, Move{2, -1, 16}}) {
    EXPECT_FALSE(MoveCardInPlayerHand(m.from, m.to, m.gap)) << m.from << " to " << m.to;
    EXPECT_EQ(Player(), before);
    EXPECT_EQ(Game.PlayerHandSplit, -999);
    EXPECT_EQ(Game.PlayerCardsUsed, 0);
  }
}

}  // namespace
