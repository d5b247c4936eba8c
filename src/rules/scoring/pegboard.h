#pragma once
// The small procedures around the scoring engine: the totals by kind, a saved
// copy of the list for trial runs, the items already scored in the turn, the
// reduction of extensions, his nob, the running count of the play, whether
// points peg without a claim, and the computer's skill check.

#include "rules/engine/game_types.h"

// Sets PegScores 0..11 to 0.
void ClearPegScores();
// Adds points to the pegged score of one kind (the peer's declared items).
void AddPegScore(int kind, int points);

// The pegs follow the scores to the holes given, each front peg leaving its
// back peg behind; a peg already home (at the goal) stays put.
void AdvancePegs(int playerAt, int opponentAt);
// PegScores(0) = the sum of PegScores(1..11).
void RetotalPegScores();
// Saves PegScenario (items and count) in HeldPegScenario.
void HoldPegScenario();
// Puts the saved list back and totals its items of that side by kind (three
// for elder keeps its total); PegScenarioBase stays as it is.
void RetrievePegScenario(int side);
// Copies the round's logged counts, pairs, runs and flushes of that turn into
// PegScenario after the items already there; PegScenarioBase = the new count.
void LoadPrevious(int turn);
// True when the round's log holds an item of that kind at that turn (-998 any turn).
bool AlreadyScored(int kind, int turn);
// True when a new item of PegScenario (after PegScenarioBase) has that kind.
// The turn only names the call in an error report.
bool AlreadyPrepared(int kind, int turn);
// A run, flush or pair of the present turn that only extends one scored
// earlier in the same turn keeps only the points of its extension. The side
// only names the call in an error report.
void CheckScoreOverlaps(int side);
// One for his nob when the hand or crib being counted holds the jack of the
// starter's suit and nobody has pegged his nob this round. For the opponent
// (5) the item joins the list the engine is building; for the player (10) it
// stands alone in PegScenario for the pegging.
void CheckHisNob(int side);
// The running count of the play: the counting values of the current count.
int DiscardPoints();
// True when the player's points peg without a declaration.
bool AutoPegging();
// The skill check at SkillInForce: true when the side notices or decides well
// this time. Deterministic: the same calls at the same game, round and turn
// give the same answers. caller: 1 the rating of a card to play, 2 the
// scoring engine; it only names the call in an error report.
bool NotStupid(int caller);
// The back pegs go back to where they stood at the deal.
void BackPegsToDeal();
// The pegs as the round began: the back pegs where they stood at the deal,
// the front pegs at the scores.
void PegsToRoundStart();
// No items of the present action and no points by kind.
void ClearPegScenario();
