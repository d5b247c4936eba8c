/*
 * Checks which strips of the player's hand get drawn and how cards move between its slots. Hand
 * loads cards into the global Game state and fixes the spacing in Layout, so the drawing tests can
 * compare PlayerDrawPlan and UpdatePlayerSpan with exact pixel widths. Where the painting itself
 * matters, images of PlayerArea are compared instead. The shift tests call ShiftPlayerCards and
 * read the result back through Slots.
 */
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/display/card_blit.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/table_cards.h"
#include "tests/table/display/table_scene.h"

namespace {

// The code is ten times the card's place in a deck of four suits of 13, so Card(2, 5) is 10 * (13
// + 5) = 180. The last digit stays 0.
CardCode Card(int suit, int rank) { return CardCode(10 * (13 * (suit - 1) + rank)); }
constexpr CardCode E = kEmptySlot;

class HandDisplayTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    Game.NewGamePending = false;
  }
  // A hand of cards and empty slots at a step of 20 pixels and four slices.
  void Hand(std::initializer_list<CardCode> cards) {
    // Slots count from 1, hence the increment before the store; PlayerHand[0] is not written.
    Game.PlayerHandCount = 0;
    Game.PlayerLiveCards = 0;
    for (CardCode c : cards) {
      Game.PlayerHand[++Game.PlayerHandCount] = c;
      if (c != kEmptySlot) ++Game.PlayerLiveCards;
    }
    // The number of empty slots: {A, E, E, E, E, E, B} gives 7 - 2 = 5.
    Game.PlayerCardsUsed = static_cast<std::int16_t>(Game.PlayerHandCount - Game.PlayerLiveCards);
    AdjustPlayerDisplay();
    // Set after AdjustPlayerDisplay so that the widths expected below hold whatever spacing it
    // worked out.
    Layout.PlayerCardStep = 20;
    Layout.PlayerSlices = 4;
  }
  static std::vector<CardCode> Slots(int count) {
    return std::vector<CardCode>(Game.PlayerHand + 1, Game.PlayerHand + 1 + count);
  }
};

const CardCode A = Card(1, 1), B = Card(2, 5), C = Card(3, 9), D = Card(4, 12), F = Card(1, 7), G = Card(2, 13),
               H = Card(3, 3);

// A plan entry is slot, width and mode. A card's strip takes in the empty slots after it, so B
// before one gap is 20 + 20 = 40 wide, but it reaches over four gaps at most: with five, A gets 20
// + 4 * 20 = 100 and slot 6 needs an empty strip of its own. A leading gap has no card before it
// and also gets its own strip.
TEST_F(HandDisplayTest, ShowPlayerDrawsEachCardOverTheGapsAfterIt) {
  struct Case {
    const char* name;
    std::initializer_list<CardCode> hand;
    std::vector<HandDraw> plan;
  } cases[] = {
      {"one thrown",
       {A, B, E, C, D, F, G},
       {{1, 20, kSrcCopy},
        {2, 40, kSrcCopy},
        {4, 20, kSrcCopy},
        {5, 20, kSrcCopy},
        {6, 20, kSrcCopy},
        {7, 20, kSrcCopy}}},
      {"five empty between two", {A, E, E, E, E, E, B}, {{1, 100, kSrcCopy}, {6, 20, kEmptyStrip}, {7, 20, kSrcCopy}}},
      {"empty at the end", {A, B, E}, {{1, 20, kSrcCopy}, {2, 40, kSrcCopy}}},
      {"empty at the start", {E, A, B}, {{1, 20, kEmptyStrip}, {2, 20, kSrcCopy}, {3, 20, kSrcCopy}}},
  };
  for (const Case& c : cases) {
    Hand(c.hand);
    EXPECT_EQ(PlayerDrawPlan(), c.plan) << c.name;
  }
  // While dealt the hand shows backs.
  Hand({A, B});
  Game.PlayerFaceDown = true;
  EXPECT_EQ(PlayerDrawPlan(), (std::vector<HandDraw>{{1, 20, kFaceDown}, {2, 20, kFaceDown}}));
}

// PlayerMovingCard alone does not open a gap: the same value 2 has no effect once picFloatCard is
// hidden.
TEST_F(HandDisplayTest, TheCardOnTheFlyingCardCountsAsAGap) {
  Hand({A, B, C});
  Game.PlayerMovingCard = 2;
  form->picFloatCard->show();
  EXPECT_EQ(PlayerDrawPlan(), (std::vector<HandDraw>{{1, 40, kSrcCopy}, {3, 20, kSrcCopy}}));
  form->picFloatCard->hide();
  EXPECT_EQ(PlayerDrawPlan(), (std::vector<HandDraw>{{1, 20, kSrcCopy}, {2, 20, kSrcCopy}, {3, 20, kSrcCopy}}));
}

// Spans run up to the next card. From slot 1 that is six slots, 6 * 20 = 120, and from slot 5 it
// is slots 5 and 6, so 40.
TEST_F(HandDisplayTest, UpdatePlayerRedrawsTheStretchAroundTheSlot) {
  struct Case {
    int position;
    HandDraw span;
  } cases[] = {
      {4, {1, 120, kSrcCopy}},    // three slots right of the card: the card reaches it
      {5, {5, 40, kEmptyStrip}},  // four slots right: only the gap from here on
      {7, {7, 20, kSrcCopy}},     // a card
      {1, {1, 120, kSrcCopy}},    // a card and the gap after it
  };
  Hand({A, E, E, E, E, E, B});
  for (const Case& c : cases) EXPECT_EQ(UpdatePlayerSpan(c.position), c.span) << c.position;
}

TEST_F(HandDisplayTest, UpdatePlayerWithRoundedCornersRedrawsTheWholeHand) {
  Options.TrueCorners = -1;
  Hand({A, B, C});
  ShowPlayer(true);
  const QImage whole = form->PlayerArea->Surface().copy();
  // Red wipes out the first drawing, so the images can only match if updating slot 2 repaints the
  // whole area.
  form->PlayerArea->Surface().fill(Qt::red);
  UpdatePlayer(2, true);
  EXPECT_EQ(form->PlayerArea->Surface(), whole);
}

TEST_F(HandDisplayTest, NoLiveCardsClearsTheHandEvenAtTheStartButton) {
  Hand({A, B});
  ShowPlayer(true);
  const QImage drawn = form->PlayerArea->Surface().copy();
  // Set only after the first ShowPlayer, because a hand with live cards is not drawn while this
  // flag is on.
  Layout.AwaitingStart = true;
  Hand({E, E});
  ShowPlayer(true);
  EXPECT_NE(form->PlayerArea->Surface(), drawn);
  // With live cards the start button leaves the area as it was.
  Hand({A, B});
  const QImage cleared = form->PlayerArea->Surface().copy();
  ShowPlayer(true);
  EXPECT_EQ(form->PlayerArea->Surface(), cleared);
}

TEST_F(HandDisplayTest, ShiftMovesTheCardsBetween) {
  Hand({A, B, C, D, F, G});
  Game.PlayerSelected[2] = true;
  // Moving right, the card lands in the target slot and those passed close up to the left.
  ShiftPlayerCards(2, 5);
  EXPECT_EQ(Slots(6), (std::vector<CardCode>{A, C, D, F, B, G}));
  EXPECT_TRUE(Game.PlayerSelected[5]);  // the mark travels with the card
  EXPECT_FALSE(Game.PlayerSelected[2]);
  EXPECT_EQ(Game.PlayerLastTouched, 5);
  // Moving left, the card lands just after the target: from 5 to 1 puts B in slot 2.
  ShiftPlayerCards(5, 1);
  EXPECT_EQ(Slots(6), (std::vector<CardCode>{A, B, C, D, F, G}));
  EXPECT_EQ(Game.PlayerLastTouched, 2);
  EXPECT_EQ(Game.PlayerSelectedCount, 1);
  // Onto its own place: nothing moves.
  ShiftPlayerCards(3, 3);
  EXPECT_EQ(Slots(6), (std::vector<CardCode>{A, B, C, D, F, G}));
}

TEST_F(HandDisplayTest, ShiftIntoAnEmptySlotLeavesAGap) {
  Hand({A, B, E, C});
  // The empty slot just after the target takes the card. A moves to slot 3 and leaves slot 1
  // empty, while B and C stay put.
  ShiftPlayerCards(1, 2);
  EXPECT_EQ(Slots(4), (std::vector<CardCode>{E, B, A, C}));
}

TEST_F(HandDisplayTest, SettingACardApartLeavesAGapOfTheSlices) {
  Hand({A, B, C, D, F, G});
  // A target of -1 sets the card apart: 6 slots + 4 slices + 1 card = 11. The split is the first
  // slot of the new gap, 7, and the card's old slot 3 stays empty.
  ShiftPlayerCards(3, -1);
  EXPECT_EQ(Game.PlayerHandCount, 11);
  EXPECT_EQ(Game.PlayerHandSplit, 7);
  EXPECT_EQ(Slots(11), (std::vector<CardCode>{A, B, E, D, F, G, E, E, E, E, C}));
  EXPECT_EQ(Game.PlayerHandCount - Game.PlayerCardsUsed, 6);
}

TEST_F(HandDisplayTest, SettingApartNeverRunsPastTheTwentySlots) {
  Hand({A, B, C, D, F, G, H});
  ShiftPlayerCards(1, -1);  // 7 + 4 + 1 = 12 slots
  ASSERT_EQ(Game.PlayerHandCount, 12);
  ShiftPlayerCards(2, -1);  // 17 slots
  ASSERT_EQ(Game.PlayerHandCount, 17);
  // Compares all twenty slots, not just the 17 in use, so a write past the count would show as
  // well.
  const std::vector<CardCode> before = Slots(20);
  ShiftPlayerCards(3, -1);  // 22 would not fit
  EXPECT_EQ(Game.PlayerHandCount, 17);
  EXPECT_EQ(Slots(20), before);
}

}  // namespace
