/*
 * Keeps the lists and totals that a scoring run and the pegging share. PegScenario holds the score
 * items from index 1: those up to PegScenarioBase are carried over from the round's log, those
 * behind it are new. PegScores holds the points by kind, with their sum in slot 0. A scoring run
 * clears the totals and both counts, loads the logged items of the turn and then adds new ones, so
 * the loading must come before the search.
 */
#include "scoring/pegboard.h"

#include "app/errors.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "scoring/scoring_state.h"

// These run inside every engine run, so their locations are only built when
// a failure is reported.

void ClearPegScores() {
  for (std::int16_t& score : Scoring.PegScores) score = 0;
}

// The sum starts at kind 1, because slot 0 holds the previous total and would otherwise be counted
// in.
void RetotalPegScores() {
  int sum = 0;
  for (int kind = 1; kind < kScoreKinds; ++kind) sum += Scoring.PegScores[kind];
  Scoring.PegScores[0] = static_cast<std::int16_t>(sum);
}

// Appends without emptying the list, so the caller resets PegScenarioCount first. The search then
// finds a combination already logged for this turn covered and does not score it again.
void LoadPrevious(int turn) {
  TrapLazy([&] { return Loc("Pegboard:LoadPrevious", turn); }, 0,
           [&] {
             const int logged = Records.RoundScoreLogCount;
             if (logged < 0 || logged > kRoundScoreLogItems) throw ProgramError(9, "Subscript out of range");
             for (int i = 1; i <= logged; ++i) {
               const ScoreItem& item = Records.RoundScoreLog[i];
               if (item.Turn != turn) continue;
               // Only kinds made by combining cards are loaded; the continue under default moves
               // on to the next logged item.
               switch (item.Kind) {
                 case kScoreFifteen:
                 case kScoreTwentyFive:
                 case kScoreThirtyOne:
                 case kScorePair:
                 case kScoreSequence:
                 case kScoreFlush:
                   break;
                 default:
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
             // With three items loaded the base is 3, and the first new item goes to index 4,
             // where pegging starts.
             Scoring.PegScenarioBase = Scoring.PegScenarioCount;
             return 0;
           });
}

// Goes by the log alone, not by items still waiting in PegScenario. A turn of -998 matches every
// turn.
bool AlreadyScored(int kind, int turn) {
  return TrapLazy([&] { return Loc("Pegboard:AlreadyScored", kind, turn); }, false,
                  [&] {
                    const int logged = Records.RoundScoreLogCount;
                    if (logged < 0 || logged > kRoundScoreLogItems) throw ProgramError(9, "Subscript out of range");
                    for (int i = 1; i <= logged; ++i) {
                      const ScoreItem& item = Records.RoundScoreLog[i];
                      if (item.Kind == kind && (turn == -998 || item.Turn == turn)) return true;
                    }
                    return false;
                  });
}

// For the player the list is emptied first; for the opponent the items just loaded stay, and the
// nob is added behind the base so that it is pegged as new.
void CheckHisNob(int side) {
  TrapLazy([&] { return Loc("Pegboard:CheckHisNob", side); }, 0,
           [&] {
             if (AlreadyScored(kScoreNob, -998)) return 0;
             if (side == kPlayerSide) {
               Scoring.PegScenarioCount = 0;
               Scoring.PegScenarioBase = 0;
             }
             if (Game.StockIndex < 1 || Game.StockIndex > kStockSlots) throw ProgramError(9, "Subscript out of range");
             const CardCode starter = Game.Stock[Game.StockIndex];
             // The nob is the jack, value 11, of the starter's suit.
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

// Adds up the cards of the running count, from CountStart to PlayedCount. With CountStart 4 and
// PlayedCount 6 it adds slots 4, 5 and 6; with PlayedCount 3 no card is down yet and the result is
// 0.
int DiscardPoints() {
  return TrapLazy([] { return Loc("Pegboard:DiscardPoints"); }, 0,
                  [] {
                    if (Game.PlayedCount > kPileSlots || Game.CountStart < 1)
                      throw ProgramError(9, "Subscript out of range");
                    int count = 0;
                    for (int k = Game.CountStart; k <= Game.PlayedCount; ++k) count += PointsOf(Game.PlayedPile[k]);
                    return count;
                  });
}

// The order decides: AutoPlay pegs by itself even online, while an online game otherwise ignores
// the two options of the rules.
bool AutoPegging() {
  if (Scoring.AutoPlayActive) return true;
  if (Online.OnlineGame) return false;
  return Game.RoundPhase == kPhaseShow ? Rules().AutoPegShow : Rules().AutoPegPlay;
}

bool NotStupid(int) {
  // Until the skill levels are in, every side notices everything, as at Master.
  return true;
}
