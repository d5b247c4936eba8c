#pragma once
// The rules panel below the stock: the deal and play options in force under
// "Rules", then the game length and the scoring options under "Scoring", so
// that the player always sees which variant is being played.

#include <QStringList>

// Draws the whole panel afresh (or hides it), scoring section included.
void ShowRules();
// The scoring section, continued below the rules without clearing.
void ShowScorePanel();
// Whether each section has something to show; both always have.
bool RulesActive();
bool ScoresActive();

// The lines each section lists for the rules in force, headings left out.
QStringList RulesLines();
QStringList ScoringLines();
