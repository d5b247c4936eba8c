#pragma once
// One scored combination: who, when, what kind, which cards, how many points.
// Nineteen 16-bit fields in the order that the game backup, the turn files
// and the peer's score messages carry them.

#include <cstdint>
#include <stdexcept>

#include "rules/engine/game_types.h"

// The kind of a score item; a table indexed by kind has the slots 0 to 11.
enum ScoreType : std::int16_t {
  kScoreElder = 1,       // "E" three for the elder hand
  kScoreHeels = 2,       // "H" two for his heels
  kScoreNob = 3,         // "N" one for his nob
  kScoreFifteen = 4,     // "F"
  kScoreTwentyFive = 5,  // "W"
  kScoreThirtyOne = 6,   // "T"
  kScorePair = 7,        // "P" pair, pair royal, double pair royal
  kScoreSequence = 8,    // "S"
  kScoreGo = 9,          // "G"
  kScoreFlush = 10,      // "Fl"
  kScoreLastCard = 11,   // "L"
};
inline constexpr int kScoreKinds = 12;  // slots 0..11

inline constexpr int kItemCards = 10;

struct ScoreItem {
  std::int16_t Side = 0;            // SideCode of the side that scores
  std::int16_t Turn = 0;            // TurnNumberCode of the moment it was made
  std::int16_t Kind = 0;            // ScoreType
  std::int16_t NumCards = 0;        // card slots in use, 0..10
  std::int16_t Spare = 0;           // in a list header: the base
  CardCode Cards[kItemCards] = {};  // card slots 1..10, tags kept
  std::int16_t Points = 0;          // -1 overlooked, -2 overlooked and spent, only inside an engine run
  std::int16_t Muggins = 0;         // -1 found during a muggins check or claim
  std::int16_t Reduced = 0;         // -1 cut to the extension of an earlier run
  std::int16_t Sent = 0;            // -1 once sent to the peer

  // Card slot k, 1..10.
  CardCode& Card(int k) { return Cards[k - 1]; }
  CardCode Card(int k) const { return Cards[k - 1]; }

  // Field i, 0..18, in the stored order.
  std::int16_t& Field(int i);
  std::int16_t Field(int i) const { return const_cast<ScoreItem*>(this)->Field(i); }
};
static_assert(sizeof(ScoreItem) == 19 * sizeof(std::int16_t), "a score item is nineteen 16-bit fields");

// A planned move in the score-item layout that lays one card (0 for a Go).
inline ScoreItem LayCardStep(CardCode card) {
  ScoreItem step;
  step.Kind = 2;
  step.NumCards = 1;
  step.Card(1) = card;
  return step;
}

inline std::int16_t& ScoreItem::Field(int i) {
  switch (i) {
    case 0:
      return Side;
    case 1:
      return Turn;
    case 2:
      return Kind;
    case 3:
      return NumCards;
    case 4:
      return Spare;
    case 15:
      return Points;
    case 16:
      return Muggins;
    case 17:
      return Reduced;
    case 18:
      return Sent;
    default:
      if (i >= 5 && i <= 14) return Cards[i - 5];
      throw std::out_of_range("score item field");
  }
}
