#pragma once
// The table display's services that the records, the game backup and the
// scoresheet call: the status-bar fields they refresh, the player's hand
// they redraw, and the plain scoresheet they draw on.

// Redraws the three counter fields of the status bar empty (nothing while
// HoldDisplay is set).
void ClearCounters();
// Draws a status-bar element in its raised look.
void DrawButtonUp(int element);
// Clears the selection marks of the player's cards and redraws the hand.
void ClearPlayerHilites();
// Recomputes the spread of the player's hand for the cards held.
void AdjustPlayerDisplay();
// Draws the player's hand; visible also shows a hidden hand area.
void ShowPlayer(bool visible);
// Fills the scoresheet with its back colour, gives it its sunken frame and
// puts the text position at the top (nothing while HoldDisplay is set).
void ClearScoresheet();
// Whether the master font can be drawn on the scoresheet at half of size.
bool CanShrinkNames(double size);
