/*
 * Keeps the working list of score items and their points by kind for one count, and answers the
 * questions that pegging asks about them. Items sit in PegScenario from slot 1; those up to
 * PegScenarioBase were carried over from the round's log by LoadPrevious, and those after it are
 * new. Points by kind lie in PegScores, whose slot 0 is a total that is right only after
 * RetotalPegScores. CheckScoreOverlaps therefore has to run after the earlier items are loaded and
 * before the total is taken. HoldPegScenario and RetrievePegScenario put the list aside and bring
 * it back around trial runs. The rest moves the pegs, adds up the running count and makes the
 * skill check, which keeps state between calls.
 */
#include "rules/scoring/pegboard.h"

#include <algorithm>

#include "foundation/app/errors.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/scoring/scoring_state.h"

// These run inside every engine run, so their locations are only built when
// a failure is reported.

void ClearPegScores() {
  for (std::int16_t& score : Scoring.PegScores) score = 0;
}

void RetotalPegScores() {
  int sum = 0;
  // Starts at 1 because slot 0 holds the total itself; counting it in would add the previous total
  // to the new one.
  for (int kind = 1; kind < kScoreKinds; ++kind) sum += Scoring.PegScores[kind];
  Scoring.PegScores[0] = static_cast<std::int16_t>(sum);
}

void HoldPegScenario() {
  TrapLazy([] { return Loc("Pegboard:HoldPegScenario"); }, 0,
           [] {
             const int count = Scoring.PegScenarioCount;
             if (count < 0 || count > kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
             // Slot 0 carries no item. In the held copy its NumCards serves as the length of the
             // list, which RetrievePegScenario reads back, so it is set after this loop has copied
             // over it.
             for (int i = 0; i <= count; ++i) Scoring.HeldPegScenario[i] = Scoring.PegScenario[i];
             Scoring.HeldPegScenario[0].NumCards = static_cast<std::int16_t>(count);
             return 0;
           });
}

void RetrievePegScenario(int side) {
  TrapLazy([&] { return Loc("Pegboard:RetrievePegScenario", side); }, 0,
           [&] {
             // Three for elder is pegged at the deal, before any trial run, so
             // its total is never part of a held list.
             for (int kind = kScoreHeels; kind < kScoreKinds; ++kind) Scoring.PegScores[kind] = 0;
             // The length comes from slot 0 of the held list, so a HoldPegScenario must have come
             // first; without one this is whatever that slot last held.
             const int count = Scoring.HeldPegScenario[0].NumCards;
             if (count < 0 || count > kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
             Scoring.PegScenarioCount = static_cast<std::int16_t>(count);
             for (int i = 1; i <= count; ++i) {
               const ScoreItem& item = Scoring.HeldPegScenario[i];
               Scoring.PegScenario[i] = item;
               // Items of the other side go back into the list but add nothing to PegScores, which
               // serves one side at a time.
               if (item.Side == side && item.Kind >= kScoreHeels && item.Kind < kScoreKinds)
                 Scoring.PegScores[item.Kind] = static_cast<std::int16_t>(Scoring.PegScores[item.Kind] + item.Points);
             }
             RetotalPegScores();
             return 0;
           });
}

// Appends and does not reset the count, so a caller that wants only the carried items must empty
// the list first. Items loaded here are what CheckScoreOverlaps measures new ones against, and the
// base set at the end keeps them from being kept or logged a second time by KeepItems.
void LoadPrevious(int turn) {
  TrapLazy([&] { return Loc("Pegboard:LoadPrevious", turn); }, 0,
           [&] {
             const int logged = Keeper().RoundScoreLogCount();
             if (logged < 0 || logged > kKeptScoreLogItems) throw ProgramError(9, "Subscript out of range");
             for (int i = 1; i <= logged; ++i) {
               const ScoreItem& item = Keeper().RoundScoreLog()[i];
               if (item.Turn != turn) continue;
               switch (item.Kind) {
                 case kScoreFifteen:
                 case kScoreTwentyFive:
                 case kScoreThirtyOne:
                 case kScorePair:
                 case kScoreSequence:
                 case kScoreFlush:
                   break;
                 default:
                   // Inside the switch this goes on to the next log item. Goes, last cards, nobs
                   // and heels are left behind because they have no cards that a later item could
                   // extend.
                   continue;
               }
               if (Scoring.PegScenarioCount >= kPegScenarioItems) {
                 // The list is full: the item is refused, and what was loaded still
                 // counts as carried over.
                 Scoring.PegScenarioBase = Scoring.PegScenarioCount;
                 throw ProgramError(9, "Subscript out of range");
               }
               Scoring.PegScenario[++Scoring.PegScenarioCount] = item;
             }
             Scoring.PegScenarioBase = Scoring.PegScenarioCount;
             return 0;
           });
}

bool AlreadyScored(int kind, int turn) {
  return TrapLazy([&] { return Loc("Pegboard:AlreadyScored", kind, turn); }, false,
                  [&] {
                    const int logged = Keeper().RoundScoreLogCount();
                    if (logged < 0 || logged > kKeptScoreLogItems) throw ProgramError(9, "Subscript out of range");
                    for (int i = 1; i <= logged; ++i) {
                      const ScoreItem& item = Keeper().RoundScoreLog()[i];
                      // With -998 the turn is not looked at, which suits points that can be had
                      // once in a round, such as his nob. Any other value must match exactly, as
                      // with the number of cards played for a go.
                      if (item.Kind == kind && (turn == -998 || item.Turn == turn)) return true;
                    }
                    return false;
                  });
}

bool AlreadyPrepared(int kind, int turn) {
  return TrapLazy([&] { return Loc("Pegboard:AlreadyPrepared", kind, turn); }, false,
                  [&] {
                    const int count = Scoring.PegScenarioCount;
                    if (count < 0 || count > kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
                    // Begins after the carried items, so a kind that was only loaded from the log
                    // does not count as prepared. A negative base is taken as 0 to keep the index
                    // at 1 or above.
                    for (int i = std::max<int>(Scoring.PegScenarioBase, 0) + 1; i <= count; ++i)
                      if (Scoring.PegScenario[i].Kind == kind) return true;
                    return false;
                  });
}

namespace {

// Whether every card of `inner` is one of the cards of `outer`, tags aside.
bool HoldsAllCards(const ScoreItem& outer, const ScoreItem& inner) {
  // Order does not matter. An inner item without cards counts as held by any outer one, since
  // there is nothing to miss.
  const int outerCards = outer.NumCards, innerCards = inner.NumCards;
  if (outerCards < 0 || outerCards > kItemCards || innerCards < 0 || innerCards > kItemCards)
    throw ProgramError(9, "Subscript out of range");
  for (int k = 1; k <= innerCards; ++k) {
    bool found = false;
    for (int m = 1; m <= outerCards && !found; ++m) found = SameCard(inner.Card(k), outer.Card(m));
    if (!found) return false;
  }
  return true;
}

int LowestRank(const ScoreItem& item) {
  // Stands above any rank, so an item without cards gives 99 here and 0 in HighestRank and cannot
  // narrow or widen a span.
  int low = 99;
  for (int k = 1; k <= item.NumCards; ++k) low = std::min(low, Valueof(item.Card(k)));
  return low;
}

int HighestRank(const ScoreItem& item) {
  int high = 0;
  for (int k = 1; k <= item.NumCards; ++k) high = std::max(high, Valueof(item.Card(k)));
  return high;
}

// Flushes and pairs: every earlier item of the kind wholly inside a new one
// takes its points off the new one.
void ReduceByContained(int kind, int turn) {
  // Works on the list and PegScores together, so both drop by the same points. An earlier item
  // takes off the points it now carries, reduced or not: with 2 for a pair and 4 for its extension
  // already there, a new item of 12 that holds both comes to 12 - 4 - 2 = 6, and the three add up
  // to 12 again.
  ScoreItem* list = Scoring.PegScenario;
  for (int i = Scoring.PegScenarioCount; i >= 2; --i) {
    ScoreItem& item = list[i];
    if (item.Kind != kind || item.Reduced != 0 || item.Turn != turn) continue;
    bool reduced = false;
    for (int j = i - 1; j >= 1; --j) {
      const ScoreItem& earlier = list[j];
      if (earlier.Turn != turn || earlier.Kind != kind || !HoldsAllCards(item, earlier)) continue;
      item.Points = static_cast<std::int16_t>(item.Points - earlier.Points);
      Scoring.PegScores[kind] = static_cast<std::int16_t>(Scoring.PegScores[kind] - earlier.Points);
      reduced = true;
    }
    // Marked only after all earlier items have been compared, since each contained one takes its
    // share. The mark keeps a second pass from taking the points off again.
    if (reduced) item.Reduced = -1;
  }
}

}  // namespace

void CheckScoreOverlaps(int side) {
  TrapLazy([&] { return Loc("Pegboard:CheckScoreOverlaps", side); }, 0,
           [&] {
             const int count = Scoring.PegScenarioCount;
             if (count < 0 || count > kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
             const int turn = TurnNumber();
             ScoreItem* list = Scoring.PegScenario;

             // Runs. A new run is measured against the span of the earlier runs
             // of the turn that it wholly contains; only the ranks it adds below
             // or above that span score. A run that merely shares some cards
             // (another run of a double run) is a run of its own and extends
             // nothing, so the order in which the earlier runs stand in the
             // list cannot change the result.
             for (int i = count; i >= 2; --i) {
               ScoreItem& item = list[i];
               if (item.Kind != kScoreSequence || item.Reduced != 0 || item.Turn != turn) continue;
               // Start values for an empty span. If no earlier run is contained, hi stays 0 and
               // the run keeps its full points.
               int lo = 999, hi = 0;
               for (int j = i - 1; j >= 1; --j) {
                 const ScoreItem& earlier = list[j];
                 if (earlier.Turn != turn || earlier.Kind != kScoreSequence || !HoldsAllCards(item, earlier)) continue;
                 lo = std::min(lo, LowestRank(earlier));
                 hi = std::max(hi, HighestRank(earlier));
               }
               if (hi <= 0) continue;
               // Example: a new run 3-4-5-6 worth 4 that holds an earlier 4-5-6 has lo 4 and hi 6,
               // so below is 1 and above is 0. The item falls to 1 point and the kind's total
               // drops by 3.
               const int below = std::max(lo - LowestRank(item), 0);
               const int above = std::max(HighestRank(item) - hi, 0);
               if (below + above <= 0) continue;
               Scoring.PegScores[kScoreSequence] =
                   static_cast<std::int16_t>(Scoring.PegScores[kScoreSequence] - item.Points + below + above);
               item.Points = static_cast<std::int16_t>(below + above);
               item.Reduced = -1;
             }
             ReduceByContained(kScoreFlush, turn);
             ReduceByContained(kScorePair, turn);
             return 0;
           });
}

void CheckHisNob(int side) {
  TrapLazy([&] { return Loc("Pegboard:CheckHisNob", side); }, 0,
           [&] {
             // Looks at the whole round, whatever the turn, so the point is pegged once even if
             // the hand is counted again.
             if (AlreadyScored(kScoreNob, -998)) return 0;
             // The player's nob is pegged by itself, so the list must hold nothing else. The base
             // goes to 0 with the count, or the new item would lie at or below the base and not be
             // treated as new.
             if (side == kPlayerSide) {
               Scoring.PegScenarioCount = 0;
               Scoring.PegScenarioBase = 0;
             }
             if (Game.StockIndex < 1 || Game.StockIndex > kStockSlots) throw ProgramError(9, "Subscript out of range");
             const CardCode starter = Game.Stock[Game.StockIndex];
             // A nob is the jack, rank 11, in the suit of the card at StockIndex, which is the
             // starter here.
             auto isNob = [&](CardCode card) { return Suitof(card) == Suitof(starter) && Valueof(card) == 11; };

             bool found = false;
             if (Game.ShowingCrib != kNobody) {
               // The crib's cards count for its owner, whoever threw them.
               for (int k = 1; k <= kCribSlots && k <= Game.PlayerCribCount && !found; ++k)
                 found = isNob(Game.PlayerCribCards[k]);
               for (int k = 1; k <= kCribSlots && k <= Game.OpponentCribCount && !found; ++k)
                 found = isNob(Game.OpponentCribCards[k]);
             } else {
               const bool player = side == kPlayerSide;
               const CardCode* hand = player ? Game.PlayerHand : Game.OpponentHand;
               const int count = player ? Game.PlayerHandCount : Game.OpponentHandCount;
               if (count < 0 || count > kHandSlots) throw ProgramError(9, "Subscript out of range");
               for (int k = 1; k <= count && !found; ++k) found = isNob(hand[k]);
             }
             if (!found) return 0;
             if (Scoring.PegScenarioCount >= kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
             ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
             item = ScoreItem{};
             item.Side = static_cast<std::int16_t>(side);
             item.Kind = kScoreNob;
             item.NumCards = 1;
             item.Card(1) = 0;  // readers say "One for His Nob" without a card
             item.Points = 1;
             item.Muggins = Scoring.ClaimingMuggins ? -1 : 0;
             Scoring.PegScores[kScoreNob] = 1;
             return 0;
           });
}

int DiscardPoints() {
  return TrapLazy([] { return Loc("Pegboard:DiscardPoints"); }, 0,
                  [] {
                    if (Game.PlayedCount > kPileSlots || Game.CountStart < 1)
                      throw ProgramError(9, "Subscript out of range");
                    int count = 0;
                    // Sums from the first card of the current count to the last card played. When
                    // CountStart lies just past PlayedCount the loop does not run and the result
                    // is 0, the state of a fresh count.
                    for (int k = Game.CountStart; k <= Game.PlayedCount; ++k) count += PointsOf(Game.PlayedPile[k]);
                    return count;
                  });
}

bool AutoPegging() {
  // The order decides: automatic play pegs by itself even in an online game, while a player at an
  // online table must always declare, whatever his options say.
  if (Scoring.AutoPlayActive) return true;
  if (Peer().OnlineGame()) return false;
  return Game.RoundPhase == kPhaseShow ? Rules().AutoPegShow : Rules().AutoPegPlay;
}

bool NotStupid(int caller) {
  // The scoring engine asks for every combination of every trial run, so the
  // check stays a few integer operations.
  return TrapLazy([&] { return Loc("Pegboard:NotStupid", caller); }, false,
                  [] {
                    // The counter runs 1 to 10 and round again, and the value feeds into the next
                    // call. Each call thus changes later answers, even at Master, so adding,
                    // dropping or reordering calls alters the computer's play from there on.
                    // Example: value 990, counter 4, game 2, round 3, turn 4 gives 990 + 12 + 10 +
                    // 21 + 44 = 1077, folded to 77; Carefree fails that and Novice passes it.
                    int counter = Scoring.SkillCheckCounter + 1;
                    if (counter >= 11) counter = 1;
                    Scoring.SkillCheckCounter = static_cast<std::int16_t>(counter);
                    // 32 bits: game and round numbers of any size fit.
                    std::int32_t value = Scoring.SkillCheckValue + 3 * counter + 5 * std::int32_t{Game.GameNumber} +
                                         7 * std::int32_t{Game.RoundNumber} + 11 * std::int32_t{TurnNumber()};
                    // Down into 1..1000 by whole thousands: 2000 becomes 1000, not 0.
                    if (value > 1000) value = (value - 1) % 1000 + 1;
                    Scoring.SkillCheckValue = value;
                    // The failing values lie at both ends of 1 to 1000, and the band that passes
                    // widens with skill: 499 values at Carefree, 899 at Novice, 969 at Standard,
                    // 987 at Expert, 997 at Champion. A level outside 0 to 5 fails every time.
                    switch (Scoring.SkillInForce) {
                      case 0:  // Carefree
                        return value >= 251 && value <= 749;
                      case 1:  // Novice
                        return value >= 51 && value <= 949;
                      case 2:  // Standard
                        return value >= 16 && value <= 984;
                      case 3:  // Expert
                        return value >= 7 && value <= 993;
                      case 4:  // Champion
                        return value >= 2 && value <= 998;
                      case 5:  // Master
                        return true;
                      default:
                        return false;
                    }
                  });
}


void AdvancePegs(int playerAt, int opponentAt) {
  const int goal = GetPointsGoal();
  // An unchanged hole is skipped so that the back peg is not drawn up onto the front peg. Example:
  // pegs at 14 and 20 with a new hole of 26 end at 20 and 26; calling again with 26 changes
  // nothing.
  if (playerAt != Game.PlayerFrontPeg && Game.PlayerFrontPeg != goal) {
    Game.PlayerBackPeg = Game.PlayerFrontPeg;
    Game.PlayerFrontPeg = static_cast<std::int16_t>(playerAt);
  }
  if (opponentAt != Game.OpponentFrontPeg && Game.OpponentFrontPeg != goal) {
    Game.OpponentBackPeg = Game.OpponentFrontPeg;
    Game.OpponentFrontPeg = static_cast<std::int16_t>(opponentAt);
  }
}

void BackPegsToDeal() {
  Game.PlayerBackPeg = Game.PlayerBackPegAtDeal;
  Game.OpponentBackPeg = Game.OpponentBackPegAtDeal;
}

void PegsToRoundStart() {
  BackPegsToDeal();
  Game.PlayerFrontPeg = Game.PlayerScore;
  Game.OpponentFrontPeg = Game.OpponentScore;
}

// Leaves PegScenarioBase alone. KeepItems refuses a base above the count, so code that pegs after
// this must set the base too, as LoadPrevious does.
void ClearPegScenario() {
  Scoring.PegScenarioCount = 0;
  ClearPegScores();
}

// Does not touch the total in slot 0; RetotalPegScores has to follow before that is read, as it
// does within a pegging.
void AddPegScore(int kind, int points) { Scoring.PegScores[kind] += points; }

