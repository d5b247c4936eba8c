#pragma once
// Pegging: the new items of one side turned into pegged points. The go or
// last card is added, the pegs move hole by hole, the items are logged and
// spoken, the side's recent-score summary is updated, the pegging is
// confirmed, and the round ends the moment a side reaches the goal.

#include <QString>
#include <functional>
#include <vector>

#include "rules/engine/game_types.h"

// Pegs the opponent's (side 5) new items of PegScenario.
void PegOpponentPoints();
// Pegs the player's (side 10) new items of PegScenario.
void PegPlayerPoints();
// Records the new items of side 10 (any other value: 5) in its kept list and
// the round's log, and speaks them.
void KeepPegScenario(int side);
// The letters of a kind in the recent-score summary ("F", "Fl" ...); empty for any other.
QString PegCode(int kind);
// The letters of a turn in the summary: "D", "H", "C" or the card number.
QString TurnDescCode(int turn);
// The holes at which a peg moving from `old` is drawn on its way to `front`
// while the side's other peg stands at `back`, each with its wait in ms.
struct PegStep {
  int hole;
  int waitMs;
};
std::vector<PegStep> PegAnimationSteps(int old, int back, int front, int flightMs);
// Every hole a moving peg is drawn at, with its wait (the tests watch the
// animation through it). An empty function stops watching.
using PegStepObserver = std::function<void(int side, int hole, int waitMs)>;
void SetPegStepObserver(PegStepObserver observer);
// Item `entry` of the peg scenario as the round's score log keeps it: for
// side (10 or 5), with the turn of the moment it is pegged.
struct ScoreItem;
ScoreItem ScoreLogItem(int side, int entry);
