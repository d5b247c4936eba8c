#include "engine/doctor_hand.h"

#include <algorithm>

#include "engine/game_state.h"
#include "engine/peer_outbox.h"
#include "engine/player_moves.h"

namespace {

int Identity(CardCode card) { return card / 10; }

// The card of another identity with the tag digit of the card it replaces.
CardCode Retagged(CardCode card, int identity) { return static_cast<CardCode>(identity * 10 + card % 10); }

// Gives the first card of places 1..count with identity `from` the identity
// `to`; false when none has it.
bool ReplaceFirst(CardCode* places, int count, int from, int to) {
  for (int k = 1; k <= count; ++k)
    if (places[k] != kEmptySlot && Identity(places[k]) == from) {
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
  const int given = Identity(old), taken = Identity(wanted);
  if (old == kEmptySlot || taken < 1 || taken > 52 || PlayerSeq(wanted) != 0) return result;

  // The starter and the undealt cards trade places.
  bool placed = false;
  for (int k = Game.StockIndex; k <= Game.StockSize && k <= kStockSlots; ++k) {
    if (k < 1) continue;
    if (Identity(Game.Stock[k]) == taken) {
      Game.Stock[k] = Retagged(Game.Stock[k], given);
      placed = true;
    } else if (Identity(Game.Stock[k]) == given) {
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
