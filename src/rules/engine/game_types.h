#pragma once
// The small codes that the engine, the scoring, the display, the records and
// the online link all share. Each keeps the 16-bit width and the values that
// the saved games and the peer protocol carry.

#include <cstdint>

// A card: 10 × identity (identity 13 × (suit − 1) + rank, 1..52) plus a tag
// in the units digit that marks a role (owner on the pile, the counted hand
// in a scoring set, a selection while the hand is sorted).
using CardCode = std::int16_t;
inline constexpr CardCode kEmptySlot = 999;  // a thrown or played card's slot
inline constexpr CardCode kCardBack = 999;   // painted face down

// Who: the player at this computer, the opponent (computer or peer), nobody.
using SideCode = std::int16_t;
inline constexpr SideCode kPlayerSide = 10;
inline constexpr SideCode kOpponentSide = 5;
inline constexpr SideCode kNobody = 0;

// The phase of a round.
using RoundPhaseCode = std::int16_t;
inline constexpr RoundPhaseCode kPhaseDeal = 0;
inline constexpr RoundPhaseCode kPhaseThrow = 1;
inline constexpr RoundPhaseCode kPhasePlay = 2;
inline constexpr RoundPhaseCode kPhaseShow = 3;

// The moment of a round: 0 the throw, 1..n cards laid in the play, and the
// three counts of the show.
using TurnNumberCode = std::int16_t;
inline constexpr TurnNumberCode kTurnThrow = 0;
// The player's first lead, the play before its first card, as its turn is
// kept: a turn of its own between the throw and the play's first card, so
// that its turn file never takes the place of the throw's.
inline constexpr TurnNumberCode kTurnFirstLead = 101;
inline constexpr TurnNumberCode kTurnOpponentHand = 98;
inline constexpr TurnNumberCode kTurnPlayerHand = 99;
inline constexpr TurnNumberCode kTurnCrib = 100;
inline constexpr TurnNumberCode kNoTurnSaved = -99;

// What the table waits for.
using PlayStatusCode = std::int16_t;
inline constexpr PlayStatusCode kStatusIdle = 0;
inline constexpr PlayStatusCode kStatusDealing = 1;
inline constexpr PlayStatusCode kStatusShowStep = 2;
inline constexpr PlayStatusCode kStatusPlayerThrows = 3;
inline constexpr PlayStatusCode kStatusPlayerActs = 4;
inline constexpr PlayStatusCode kStatusOpponentActs = 5;
inline constexpr PlayStatusCode kStatusRestoredOpponentTurn = 10;
inline constexpr PlayStatusCode kStatusDealComplete = 999;

// What the opponent does when its turn comes.
inline constexpr std::int16_t kTaskCount = 2;
inline constexpr std::int16_t kTaskThrow = 3;
inline constexpr std::int16_t kTaskPlay = 4;

// Sizes of the fixed arrays of the deal state (slot 0 unused).
inline constexpr int kStockSlots = 52;
inline constexpr int kHandSlots = 20;
inline constexpr int kCribSlots = 2;
inline constexpr int kPileSlots = 20;

// The player's lead of a later count, once n cards of the play are laid, is
// kept as kTurnFirstLead + n: a turn of its own beside the one at which the
// count before it closed (a Go with as many cards laid), never in its place.
inline constexpr TurnNumberCode kTurnLastLead = kTurnFirstLead + kPileSlots;
constexpr bool IsLeadTurn(int turn) { return turn >= kTurnFirstLead && turn <= kTurnLastLead; }
constexpr TurnNumberCode LeadTurnAfter(int cardsLaid) {
  return static_cast<TurnNumberCode>(kTurnFirstLead + cardsLaid);
}
