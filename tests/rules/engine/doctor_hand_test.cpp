// "Doctor Player Hand": a card of the player's hand traded for any other
// card of the pack, wherever it lies, with the pack kept whole.

#include "rules/engine/doctor_hand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/engine/game_state.h"
#include "rules/engine/peer_outbox.h"
#include "tests/rules/scoring/card_notation.h"
#include "tests/support/test_support.h"

namespace {

using testcards::Card;

class DoctorHand : public GameTest {
 protected:
  // A throw under way: the player's four cards, the computer's hand after
  // its throw, its crib share, the card dealt to the player's share, and the
  // rest of the pack from the starter on.
  void SetUp() override {
    GameTest::SetUp();
    Deal();
  }
  static void Deal() {
    Put(Game.PlayerHand, Game.PlayerHandCount, {"AC", "5D", "9S", "KH"});
    Put(Game.OpponentHand, Game.OpponentHandCount, {"2C", "-", "6D", "10S", "QH"});
    Put(Game.OpponentCribCards, Game.OpponentCribCount, {"3C", "4C"});
    Put(Game.PlayerCribCards, Game.PlayerCribCount, {"7H"});
    Game.OpponentCribCards[1] += 1;  // a tag that must stay with its place
    Game.OpponentHand[3] += 1;
    Game.PlayedCount = 0;
    std::vector<CardCode> rest;
    for (int id = 1; id <= 52; ++id)
      if (!Held(CardCode(10 * id))) rest.push_back(CardCode(10 * id));
    Game.StockSize = 52;
    Game.StockIndex = static_cast<std::int16_t>(53 - rest.size());
    std::copy(rest.begin(), rest.end(), Game.Stock + Game.StockIndex);
  }

  static void Put(CardCode* places, std::int16_t& count, std::initializer_list<const char*> cards) {
    count = 0;
    for (const char* c : cards) places[++count] = std::string(c) == "-" ? kEmptySlot : Card(c);
  }
  static bool In(const CardCode* places, int count, CardCode card) {
    for (int k = 1; k <= count; ++k)
      if (places[k] != kEmptySlot && places[k] / 10 == card / 10) return true;
    return false;
  }
  static bool Held(CardCode card) {
    return In(Game.PlayerHand, Game.PlayerHandCount, card) || In(Game.OpponentHand, Game.OpponentHandCount, card) ||
           In(Game.OpponentCribCards, Game.OpponentCribCount, card) ||
           In(Game.PlayerCribCards, Game.PlayerCribCount, card) || In(Game.PlayedPile, Game.PlayedCount, card);
  }
};

TEST_F(DoctorHand, TheCardGivenUpTakesThePlaceOfTheCardTaken) {
  struct Case {
    const char* wanted;
    CardCode* place;  // where the wanted card lay
    int at;
    CardCode after;  // what lies there afterwards (the place's tag kept)
    bool toOpponent;
  };
  const int starter = Game.StockIndex;
  const CardCode starterCard = Game.Stock[starter];
  const Case cases[] = {
      {"JD", nullptr, 0, 0, false},  // an undealt card (found below)
      {"6D", Game.OpponentHand, 3, CardCode(Card("5D") + 1), true},
      {"3C", Game.OpponentCribCards, 1, CardCode(Card("5D") + 1), false},
      {"7H", Game.PlayerCribCards, 1, Card("5D"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    Deal();
    int at = c.at;
    CardCode* place = c.place;
    if (!place) {
      place = Game.Stock;
      at = int(std::find(Game.Stock + starter, Game.Stock + 53, Card(c.wanted)) - Game.Stock);
    }
    const DoctoredCard done = DoctorPlayerCard(2, Card(c.wanted));
    EXPECT_TRUE(done.Done);
    EXPECT_EQ(done.ToOpponent, c.toOpponent);
    EXPECT_EQ(Game.PlayerHand[2], Card(c.wanted));
    EXPECT_EQ(place[at], c.after ? c.after : Card("5D"));
    EXPECT_EQ(PackInPlay(), WholePack());
  }
  // The starter is exchanged like any undealt card.
  Deal();
  EXPECT_TRUE(DoctorPlayerCard(1, starterCard).Done);
  EXPECT_EQ(Game.Stock[starter], Card("AC"));
  EXPECT_EQ(PackInPlay(), WholePack());
}

TEST_F(DoctorHand, ACardOfThePileKeepsItsOwnersTag) {
  Game.PlayedCount = 1;
  Game.PlayedPile[1] = CardCode(Card("8C") + 1);
  for (int k = Game.StockIndex; k <= Game.StockSize; ++k)
    if (Game.Stock[k] == Card("8C")) Game.Stock[k] = Game.Stock[Game.StockSize--];
  ASSERT_EQ(PackInPlay(), WholePack());
  EXPECT_TRUE(DoctorPlayerCard(4, Card("8C")).Done);
  EXPECT_EQ(Game.PlayedPile[1], Card("KH") + 1);
  EXPECT_EQ(Game.PlayerHand[4], Card("8C"));
  EXPECT_EQ(PackInPlay(), WholePack());
}

TEST_F(DoctorHand, NothingChangesWhereNoExchangeCanBeMade) {
  const DealState before = Game;
  struct Case {
    const char* what;
    int slot;
    CardCode wanted;
  } cases[] = {
      {"a card the hand holds", 1, Card("9S")},
      {"no slot", 0, Card("JD")},
      {"past the hand", 5, Card("JD")},
      {"not a card", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DoctorPlayerCard(c.slot, c.wanted).Done);
    EXPECT_EQ(PackInPlay(), WholePack());
    EXPECT_TRUE(std::equal(Game.PlayerHand, Game.PlayerHand + kHandSlots + 1, before.PlayerHand));
  }
  // An empty slot gives nothing up.
  Game.PlayerHand[3] = kEmptySlot;
  EXPECT_FALSE(DoctorPlayerCard(3, Card("JD")).Done);
  // Online the peer holds the same deal: the hand is never doctored.
  Game.PlayerHand[3] = before.PlayerHand[3];
  struct OnlinePeer : PeerOutbox {
    bool OnlineGame() const override { return true; }
  } online;
  PeerOutbox& installed = Peer();
  InstallPeerOutbox(&online);
  EXPECT_FALSE(DoctorPlayerCard(1, Card("JD")).Done);
  InstallPeerOutbox(&installed);
  EXPECT_TRUE(std::equal(Game.Stock, Game.Stock + kStockSlots + 1, before.Stock));
}

}  // namespace
