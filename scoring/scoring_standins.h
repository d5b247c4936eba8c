#pragma once
// STAND-INS: the least forms of the tutorial's commentary track. Their real forms replace them; delete
// this file and its .cpp then. Each call is noted in ScoringStandinCalls.

#include <QStringList>

extern QStringList ScoringStandinCalls;
void ResetScoringStandins();

// Adds a step to the commentary track of the round.
void AddScenarioTrack(int side, int code, int value);
