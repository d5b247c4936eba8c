#pragma once
// Every scoring combination of one card set, as a plain function of the cards
// and the rules: no global is read or written, nothing is allocated. The
// combinations come in the order the game lists them (his nob, the counts,
// the pairs, the sequences, the flush), each with its cards as the game
// stores them, so that a caller may copy them into score items unchanged.

#include <cstdint>

#include "rules/engine/game_rules.h"
#include "rules/engine/game_types.h"
#include "rules/scoring/score_item.h"

enum class ScorePhase : std::uint8_t { Show, Play };

struct ScoreContext {
  ScorePhase phase = ScorePhase::Show;
  bool crib = false;  // the show of a crib: a flush needs the starter's suit too
  int count = 0;      // the play: the running count before the newest card
  ScoreRules rules;
};

// One scored combination, laid out to become a score item. Left unset when
// made, so that a list costs nothing beyond the combinations it holds.
struct ScoredCombination {
  std::int8_t kind;  // ScoreType
  std::int8_t points;
  std::int8_t numCards;
  CardCode cards[kItemCards];  // his nob: the jack; 0 beyond numCards
};

// Room for every combination of the largest set: eight cards in the show
// (a hand of seven and the starter) or ten newest cards in the play.
inline constexpr int kMaxCombinations = 128;

struct ScoreList {
  int count = 0;
  int total = 0;  // the points of every combination
  ScoredCombination items[kMaxCombinations];

  const ScoredCombination* begin() const { return items; }
  const ScoredCombination* end() const { return items + count; }
  int PointsOf(int kind) const;
};

// Scores a card set into `out`.
//  Show: `cards` is the hand or crib (1..9 cards), `starter` the turned card
//  (0 for none). A jack of the starter's suit among the cards gives his nob.
//  Play: `cards` are the cards of the present count, the newest first (the
//  one being laid), `starter` is not used; only combinations of the newest
//  cards score, a fifteen only with every card of the count.
// Cards of rank or suit outside the deck, or more than ten in all, score
// nothing.
void ScoreCombinations(const CardCode* cards, int n, CardCode starter, const ScoreContext& context, ScoreList& out);

// The combination as a score item of `side` at `turn` (his nob keeps no card).
ScoreItem ToScoreItem(const ScoredCombination& combination, int side, int turn);
