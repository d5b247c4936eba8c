#pragma once
// The scoring engine: every scoring combination of one card set, for the
// play, the show, the player's claims and the computer's choices.

#include <array>
#include <vector>

#include "rules/engine/game_types.h"
#include "rules/scoring/score_hand.h"

// Whether the side now scoring notices a combination it has found: the
// computer's skill check at SkillInForce (computer_play.cpp). It is asked once
// for each combination recorded, in the order the engine records them; a
// combination overlooked leaves its smaller combinations to be found and
// checked in their turn. At Master every answer is yes, yet each call moves
// the check's sequence on.
using NoticeCheck = bool (*)();
bool ComputerNotices();

// The kinds of combination a scoring request looks for.
enum ScoreFilter : int {
  kFilterAll = 1,              // every kind
  kFilterCounts = 4,           // fifteens, twenty-fives and thirty-ones
  kFilterPairsAndFlushes = 7,  // pairs, and flushes unless the pair button claims a pair
  kFilterSequences = 8,        // sequences
  kFilterScoreButtons = 44,    // the kinds of the score buttons the player set
};

// How far a scoring request searches.
enum ScoreStop : int {
  kStopNever = 1,            // every combination, unless the side reaches its goal
  kStopFirstInSection = 44,  // each kind's search ends at its first new combination
};

// Scores the card set in PegTest (slots 1..PegTestCount) into PegScenario,
// PegScores and the claim verdict: an adapter over ScoreCombinations that
// leaves out what earlier items of the turn cover and what the side
// overlooks. side: the SideCode that scores. Waits for nothing and shows
// nothing.
void CreatePegScenario(int side, ScoreFilter filter, ScoreStop stop, NoticeCheck notices = ComputerNotices);

// The rule options in force, for the plain scorer (score_hand.h).
ScoreRules ScoreRulesInForce();

// Whether an item of PegScenario already covers a combination of that kind:
// 0 when none does, else the position of the last covering item. The cards
// are in ascending rank (a show flush in its given order), 0 beyond the
// combination's size. An item the computer overlooked in this run (points -1)
// covers nothing once: its points become -2 and the result is 0.
int CardsUsed(int kind, const std::array<CardCode, 10>& cards);

// Whether a combination of PegTest slots may score now: always outside the
// play; in the play only the newest cards, slots 1..n, and a count only with
// every card of the present count.
bool PlayValid(int kind, const std::array<int, 10>& places);

// The computer's choices (crib_discard.cpp and computer_play.cpp).

// The throw to the crib of side `who` at SkillInForce: for 10 the advice to
// the player in HintDiscards (hand slots), for any other side the computer's
// throw in OpponentDiscards (card codes). For the computer it also marks the
// opponent's turn (MustWait, WhoseTurn, the play status and status line); a
// Carefree computer throws its first cards unseen. Each throw is the kept
// cards' points plus the crib table's value of the thrown cards for one's own
// crib, minus it for the other side's.
void SelectCandidates(int who);
// The throw among candidate values in enumeration order (1-based): a value
// replaces the choice when it is greater than the best so far rounded to a
// whole number (halves to even). 0 for no candidates.
int BestThrowOf(const std::vector<float>& values);
// Expected points of a crib into which these two cards go, by their ranks:
// the thrower's own crib, and the other side's. 0 for a rank outside 1..13.
float MyCribVal(int card1, int card2);
float HisCribVal(int card1, int card2);
// The same for one card: the mean over the thirteen ranks it may meet.
float MySingleCribVal(int card);
float HisSingleCribVal(int card);

// The hand slot of the card that side `who` (5 the computer, else the player)
// lays in the play at SkillInForce, 0 when none fits (go). A card that scores
// leaves its items in PegScenario and its totals in PegScores for the caller
// to peg; otherwise the list is empty.
int SelectPlayCard(int who);
// Fills PegTest for trying `card` in the play: the card (tag 1), then the
// cards of PlayedPile from the newest back to position `first` (tag 0), ten
// cards at most.
void SetupPegTest(int card, int first);
// The worth of laying `card` now when no card scores: 0 when it would pass
// 31, else higher for a better play. sameRank: cards of its rank in the hand.
int CardPlayAssessment(int card, int sameRank);
