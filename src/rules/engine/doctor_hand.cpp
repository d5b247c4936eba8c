#include "rules/engine/doctor_hand.h"

#include <algorithm>

#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_moves.h"

namespace {

// The card `to` in the place of `card`, keeping the tag digit of that place.
CardCode Retagged(CardCode card, CardCode to) { return TaggedCard(to, Card::Of(card).tag); }

// Puts the card `to` in the first of places 1..count that holds the card
// `from`; false when none holds it.
bool ReplaceFirst(CardCode* places, int count, CardCode from, CardCode to) {
  for (int k = 1; k <= count; ++k)
    if (places[k] != kEmptySlot && SameCard(places[k], from)) {
      places[k] = Retagged(places[k], to);
      return true;
    }
  return false;
}

}  // namespace

DoctoredCard DoctorPlayerCard(int slot, CardCode wanted) {
  DoctoredCard result;
  if (Peer().OnlineGame()) return result;
  if (slot < 1 || slot > Game.PlayerHandCount || slot > kHandSlots) return result;
  const CardCode old = Game.PlayerHand[slot];
  const CardCode given = PlainCard(old), taken = PlainCard(wanted);
  if (old == kEmptySlot || taken < MakeCard(1, 1) || taken > MakeCard(4, 13) || PlayerSeq(wanted) != 0) return result;

  // The starter and the undealt cards trade places.
  bool placed = false;
  for (int k = Game.StockIndex; k <= Game.StockSize && k <= kStockSlots; ++k) {
    if (k < 1) continue;
    if (SameCard(Game.Stock[k], taken)) {
      Game.Stock[k] = Retagged(Game.Stock[k], given);
      placed = true;
    } else if (SameCard(Game.Stock[k], given)) {
      Game.Stock[k] = Retagged(Game.Stock[k], taken);
    }
  }
  result.ToOpponent = ReplaceFirst(Game.OpponentHand, std::min<int>(Game.OpponentHandCount, kHandSlots), taken, given);
  placed = placed || result.ToOpponent;
  if (!placed) placed = ReplaceFirst(Game.PlayedPile, std::min<int>(Game.PlayedCount, kPileSlots), taken, given);
  // A card already thrown or dealt to the crib is traded there too, or the
  // hand would hold it twice and the card given up would be lost.
  if (!placed)
    placed = ReplaceFirst(Game.OpponentCribCards, std::min<int>(Game.OpponentCribCount, kCribSlots), taken, given) ||
             ReplaceFirst(Game.PlayerCribCards, std::min<int>(Game.PlayerCribCount, kCribSlots), taken, given);

  Game.PlayerHand[slot] = Retagged(old, taken);
  result.Done = true;
  return result;
}
