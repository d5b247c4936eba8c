#pragma once
// The claim buttons: the small box of command buttons with which the player
// declares his points while the score buttons are not in the status bar:
// "Muggins", the fifteen button, "Pair", "Seq.", the go button and "Flush".

// Lays out the box for the round phase and the preferences: a row at the
// bottom of the Table, or a grid in the scoresheet's column.
void SetScoreButtons(bool force);
// Whether the box is the grid in the scoresheet's column: as the player
// chose, or because the Table is too short for the row under the pile's
// cards (a small window), which it would cover.
bool ClaimButtonsInColumn();
// The top of the pack, in the window's pixels, while a hand is counted in
// the show: clear above the row of claim buttons at the Table's foot, else 6
// pixels above the foot.
int ShowPackTop();
// Enables or disables claim button index 0..5; while the opponent's turn
// holds the lock, only records the state wanted for when it is released.
void SetcmdScoreEnabled(int index, bool enabled);
// The keyboard goes to the box's empty button, outside the part of the box
// that is shown: no claim button is marked as having it, and a key press
// presses none.
void KeyboardOffTheClaims();
// Brings the claim buttons and the status bar's score buttons up to date.
void RefreshPegButtons();
// The claim button's caption, colour, visibility and state for status-bar
// element 3..7 (3 muggins, 4 fifteen, 5 pair or flush, 6 sequence, 7 go).
void ApplyClaimRules(int element);
// The number of claim buttons the box shows now.
int ClaimButtonCount();
// Whether the box belongs on the table: the claim buttons take the place of
// the status bar's, and the play has begun (a card is on the pile) or the
// show is on. Out of the play and the show it holds no button.
bool ClaimButtonsDue();
