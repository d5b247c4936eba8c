#pragma once
#include <QString>

// The hint: the best move for the player's side where the table waits, told
// in the "Duravozo Hint" box and carried out on "Do It", or at once while
// the computer plays the player's side.

// mode 1: the hint with its box, carried out on the first button (or at
// once in AutoPlay); 44: silent analysis, nothing shown or done.
void DoHint(int mode);
// Hands record 1 of the planned move to the move that carries it out.
void SetFinalScenario();
// The text the last hint built (the box's text; also built in AutoPlay).
QString LastHintText();
