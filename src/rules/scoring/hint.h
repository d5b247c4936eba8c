#pragma once
#include <QString>

// The hint: the best move for the player's side where the table waits, told
// in the "Duravozo Hint" box and carried out on "Do It", or at once while
// the computer plays the player's side.

enum HintMode : int {
  kHintShown = 1,    // the hint with its box, carried out on the first button (or at once in AutoPlay)
  kHintSilent = 44,  // the analysis alone: nothing shown or done
};
void DoHint(HintMode mode);
// Hands record 1 of the planned move to the move that carries it out.
void SetFinalScenario();
// The text the last hint built (the box's text; also built in AutoPlay).
QString LastHintText();
