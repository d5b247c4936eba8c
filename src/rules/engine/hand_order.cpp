/*
 * Rearranges the player's hand within a row of slots numbered from 1, and resets the marks, the
 * split and the hand counts. A moved card takes its mark with it, and the split follows when the
 * cards around it shift. Emptied slots still count towards the length of the hand, and a split of
 * -999 means there is no gap.
 */
#include "rules/engine/hand_order.h"

#include <algorithm>

#include "rules/engine/game_state.h"

void UnsplitPlayerHand() { Game.PlayerHandSplit = -999; }

void ClearPlayerSelection() {
  for (int k = 1; k <= 10; ++k) Game.PlayerSelected[k] = false;
  Game.PlayerSelectedCount = 0;
}

void ClearOpponentSelection() {
  for (int k = 1; k <= Game.OpponentHandCount && k <= kHandSlots; ++k) Game.OpponentSelected[k] = false;
  Game.OpponentSelectedCount = 0;
}

bool MoveCardInPlayerHand(int from, int to, int gapSlots) {
  const int count = Game.PlayerHandCount;
  if (from < 1 || from > std::min(count, kHandSlots)) return false;
  CardCode* hand = Game.PlayerHand;
  bool* marked = Game.PlayerSelected;
  auto moveSlot = [&](int src, int dst) {
    hand[dst] = hand[src];
    marked[dst] = marked[src];
  };
  const CardCode card = hand[from];
  const bool mark = marked[from];
  if (to == -1) {
    // Set apart at the end of the hand, after a gap as wide as a card
    // reaches. The row has 20 slots: a move that would not fit is refused.
    const int last = count + gapSlots + 1;
    if (last > kHandSlots) return false;
    // With 6 slots in use and gapSlots 2, last is 9: slots 7 and 8 form the gap, the split is 7
    // and the card lands in 9.
    Game.PlayerHandSplit = static_cast<std::int16_t>(count + 1);
    for (int k = count + 1; k < last; ++k) {
      hand[k] = kEmptySlot;
      marked[k] = false;
    }
    Game.PlayerHandCount = static_cast<std::int16_t>(last);
    hand[last] = card;
    marked[last] = mark;
    hand[from] = kEmptySlot;
    marked[from] = false;
    // The hand grows by as many slots as now stand empty, the gap plus the slot left behind, so
    // count minus used is unchanged.
    Game.PlayerCardsUsed = static_cast<std::int16_t>(Game.PlayerCardsUsed + gapSlots + 1);
    return true;
  }
  if (to < 0 || to > std::min(count, kHandSlots)) return false;
  const int split = Game.PlayerHandSplit;
  // Slots of the gap are not free holes: with split 7 and gapSlots 2, a drop never fills 7 or 8
  // directly.
  const bool outsideGap = split == -999 || to + 1 < split || to + 1 > split + gapSlots - 1;
  if (to < count && hand[to + 1] == kEmptySlot && outsideGap) {
    hand[to + 1] = card;
    marked[to + 1] = mark;
    hand[from] = kEmptySlot;
    marked[from] = false;
  } else if (from < to) {
    // Going upwards copies each card before its slot is overwritten: from 2 to 5, slots 3 to 5
    // move to 2 to 4.
    for (int k = from + 1; k <= to; ++k) {
      moveSlot(k, k - 1);
      if (k == Game.PlayerHandSplit) --Game.PlayerHandSplit;
    }
    hand[to] = card;
    marked[to] = mark;
    Game.PlayerLastTouched = static_cast<std::int16_t>(to);
  } else if (from > to) {
    // Here the order is downwards for the same reason: from 5 to 2, slots 4 and 3 move up and the
    // card lands in 3.
    for (int k = from - 1; k >= to + 1; --k) {
      moveSlot(k, k + 1);
      if (k == Game.PlayerHandSplit) ++Game.PlayerHandSplit;
    }
    hand[to + 1] = card;
    marked[to + 1] = mark;
    Game.PlayerLastTouched = static_cast<std::int16_t>(to + 1);
  }
  // A card dropped just after itself (to = from) stays where it is.
  return true;
}

void EmptyPlayerHand() { Game.PlayerHandCount = 0; }

void EmptyBothHands() {
  Game.PlayerHandCount = Game.PlayerLiveCards = Game.OpponentHandCount = Game.OpponentLiveCards = 0;
}
