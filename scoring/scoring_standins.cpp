// STAND-INS: see scoring_standins.h.
#include "scoring/scoring_standins.h"

#include "scoring/scoring_state.h"

QStringList ScoringStandinCalls;
void ResetScoringStandins() { ScoringStandinCalls.clear(); }

void AddScenarioTrack(int side, int code, int value) {
  // Side 1, code 5 and value 10 are noted as Track(1,5,10); the notes stay in call order.
  ScoringStandinCalls << QString("Track(%1,%2,%3)").arg(side).arg(code).arg(value);
}
