// The card a side lays in the play: first the card that scores most against
// the present count, else the best-rated card, else go.

#include <algorithm>
#include <cstdlib>

#include "foundation/app/errors.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/rules.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

// The computer overlooks a combination when its skill check fails; the
// check's sequence runs on with every combination asked about.
bool ComputerNotices() { return NotStupid(2); }

namespace {

// What the play scores: counts, pairs and runs. A flush in the play, a go and
// last card do not decide the card.
int PlayPoints() {
  const std::int16_t* s = Scoring.PegScores;
  return s[kScoreFifteen] + s[kScoreTwentyFive] + s[kScoreThirtyOne] + s[kScorePair] + s[kScoreSequence];
}

int ChoosePlayCard(int who) {
  const bool computer = who == kOpponentSide;
  const CardCode* hand = computer ? Game.OpponentHand : Game.PlayerHand;
  const int handCount = computer ? Game.OpponentHandCount : Game.PlayerHandCount;
  if (handCount < 0 || handCount > kHandSlots) throw ProgramError(9, "Subscript out of range");
  if (Game.PlayedCount > kPileSlots || Game.CountStart < 1) throw ProgramError(9, "Subscript out of range");
  const int count = DiscardPoints();

  // Scoring stage: every card that fits, tried against the count from each
  // of its cards onward; the first that scores most wins.
  if (Game.PlayedCount >= Game.CountStart) {
    int from = 1, to = handCount;
    if (!computer && Scoring.AnalyseFocusCard) from = to = Game.PlayerFocusCard;
    int best = 0, choice = 0;
    for (int slot = std::max(from, 1); slot <= std::min(to, handCount); ++slot) {
      const CardCode card = hand[slot];
      if (card == kEmptySlot || count + PointsOf(card) > 31) continue;
      for (int first = Game.CountStart; first <= Game.PlayedCount; ++first) {
        SetupPegTest(card, first);
        Scoring.PegScenarioCount = 0;
        Scoring.PegScenarioBase = 0;
        CreatePegScenario(who, kFilterAll, kStopNever);
        const int points = PlayPoints();
        if (points > best) {
          best = points;
          choice = slot;
          HoldPegScenario();
        }
      }
    }
    if (choice != 0) {
      RetrievePegScenario(who);
      return choice;
    }
  }

  // Rating stage.
  Scoring.PegScenarioCount = 0;
  Scoring.PegScenarioBase = 0;
  int ofRank[14] = {};
  for (int slot = 1; slot <= handCount; ++slot)
    if (hand[slot] != kEmptySlot) ++ofRank[std::clamp(Valueof(hand[slot]), 0, 13)];
  int rating[kHandSlots + 1] = {};
  for (int slot = 1; slot <= handCount; ++slot) {
    const CardCode card = hand[slot];
    if (card != kEmptySlot) rating[slot] = CardPlayAssessment(card, ofRank[std::clamp(Valueof(card), 0, 13)]);
  }

  const int skill = Scoring.SkillInForce;
  if (skill == 4 || skill == 5) {
    // A card that leaves a fifteen for another card of the hand to make next.
    for (int j = 1; j <= handCount; ++j) {
      if (hand[j] == kEmptySlot || count + PointsOf(hand[j]) >= 15) continue;
      for (int k = 1; k <= handCount; ++k)
        if (k != j && hand[k] != kEmptySlot && count + PointsOf(hand[j]) + PointsOf(hand[k]) == 15) rating[j] += 8;
    }
  }

  int choice = 0;
  for (int slot = 1; slot <= handCount; ++slot) {
    if (rating[slot] <= 0) continue;
    if (choice == 0) {
      choice = slot;
      if (skill == 0) break;  // Carefree lays the first card that fits
    } else if (rating[slot] > rating[choice]) {
      choice = slot;
    }
  }
  Scoring.PegScenarioCount = 0;
  Scoring.PegScenarioBase = 0;
  ClearPegScores();
  if (choice != 0 && RulesInForce().scoring.playFlush && Game.PlayedCount >= Game.CountStart) {
    // A card that scores nothing else may still make a flush in the play:
    // it is pegged as the player may claim it.
    const std::int16_t button = Scoring.PairButtonType;
    Scoring.PairButtonType = 10;  // the flush alone: the card made no pair
    SetupPegTest(hand[choice], Game.CountStart);
    CreatePegScenario(who, kFilterPairsAndFlushes, kStopNever);
    Scoring.PairButtonType = button;
  }
  return choice;
}

// After a failure the side still lays a card when it can, so that a fault
// never reads as a go: its first card that fits, with nothing to peg.
int FirstPlayableCard(int who) {
  const bool computer = who == kOpponentSide;
  const CardCode* hand = computer ? Game.OpponentHand : Game.PlayerHand;
  const int handCount = std::clamp<int>(computer ? Game.OpponentHandCount : Game.PlayerHandCount, 0, kHandSlots);
  Scoring.PegScenarioCount = 0;
  Scoring.PegScenarioBase = 0;
  ClearPegScores();
  int count = 0;
  if (Game.CountStart >= 1 && Game.PlayedCount <= kPileSlots)
    for (int k = Game.CountStart; k <= Game.PlayedCount; ++k) count += PointsOf(Game.PlayedPile[k]);
  for (int slot = 1; slot <= handCount; ++slot)
    if (hand[slot] != kEmptySlot && count + PointsOf(hand[slot]) <= 31) return slot;
  return 0;
}

}  // namespace

int SelectPlayCard(int who) {
  int slot = 0;
  const bool chosen = TrapLazy([&] { return Loc("Playlogic:SelectPlayCard", who); }, false,
                               [&] {
                                 slot = ChoosePlayCard(who);
                                 return true;
                               });
  return chosen ? slot : FirstPlayableCard(who);
}

void SetupPegTest(int card, int first) {
  TrapLazy([&] { return Loc("Playlogic:SetupPegTest", card, first); }, 0,
           [&] {
             if (Game.PlayedCount > kPileSlots || first < 0) throw ProgramError(9, "Subscript out of range");
             Scoring.PegTestCount = 1;
             Scoring.PegTest[1] = static_cast<CardCode>(PlainCard(card) + 1);
             // The set holds ten cards; a longer count keeps its newest cards,
             // the only ones that a combination of the play may use.
             for (int i = Game.PlayedCount; i >= first && Scoring.PegTestCount < kPegTestSlots; --i)
               Scoring.PegTest[++Scoring.PegTestCount] = PlainCard(Game.PlayedPile[i]);
             return 0;
           });
}

int CardPlayAssessment(int card, int sameRank) {
  return TrapLazy([&] { return Loc("Playlogic:CardPlayAssessment", card, sameRank); }, 0,
                  [&] {
                    const int count = DiscardPoints();
                    const int value = PointsOf(card);
                    const int rank = Valueof(card);
                    if (count + value > 31) return 0;
                    const CardCode top = Game.PlayedCount >= 1 ? Game.PlayedPile[Game.PlayedCount] : CardCode(0);
                    const int topValue = top ? PointsOf(top) : 0;
                    const int topRank = top ? Valueof(top) : 0;
                    const int room = count < 31 ? 31 - count : 0;
                    // Each consideration asks the skill check afresh, so a weaker computer
                    // overlooks one now and then.
                    auto allowed = [] { return NotStupid(1); };
                    int rating = 100;
                    // A low lead leaves the other side no fifteen.
                    if (count + value <= 4 && allowed()) rating = 115;
                    if (count + value <= 4 && allowed()) rating += 10;
                    if (top && std::abs(rank - topRank) == 1) {
                      // Next to the top card: the other side may extend the run.
                      if (topRank == 2 && rank == 1 && room >= 3) {
                        if (allowed()) rating -= 10;
                      } else if (topRank == 1 && rank == 2 && room >= 3) {
                        if (allowed()) rating -= 10;
                      } else if (topRank == 12 && rank == 13 && room >= 11) {
                        if (allowed()) rating -= 10;
                      } else if (topRank == 13 && rank == 12 && room >= 11) {
                        if (allowed()) rating -= 10;
                      } else if (room >= std::min(rank, topRank) + rank - 1) {
                        if (allowed()) rating -= 10;
                      } else if (room >= std::max(rank, topRank) + rank + 1) {
                        if (allowed()) rating -= 10;
                      }
                    } else if (top && std::abs(rank - topRank) == 2) {
                      // A card between the two would make a run.
                      if ((value + topValue) / 2.0 <= room - value && allowed()) rating -= 10;
                    }
                    if (sameRank > 1) {
                      // A pair laid on this card can be answered with a pair royal.
                      if (room < 3 * value) {
                        if (allowed()) rating -= 3;
                      } else if (allowed()) {
                        rating += 10;
                      }
                    }
                    // Ten short of 31 or of 15 invites a ten card.
                    if ((count + value == 21 || count + value == 5) && allowed()) rating -= 15;
                    if (allowed()) rating -= value / 2;
                    return rating;
                  });
}
