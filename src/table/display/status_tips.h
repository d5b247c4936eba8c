#pragma once
// The pointer highlight of the status bar's buttons, the description tip
// above the bar, and the AutoStep controls.

#include <QString>

// Highlights element n; delay > 0 shows its tip after 400 ms, 0 at once,
// a negative value not at all (and cancels a pending tip).
void ButtonHilite(int delay, int n);
// Shows the tip of the highlighted button.
void ShowButtonDesc();
// The tip text of element n as things stand; empty for none.
QString ButtonDescText(int n);
// Performs AutoStep control n (1..5); shift: 1 Shift, 2 Ctrl, 4 Alt, summed.
void ProcessAPButton(int n, int shift);
// True while the tip delay runs.
bool TipTimerActive();
