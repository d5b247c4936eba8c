#pragma once
// LEAST FORMS, to be replaced by the table display's own procedures: the
// window-size handling and the preference reader call these around their
// work. Each keeps only what its callers rely on; none draws.

// Places every area of the main window from its size and the card size.
void AdjustTableLayout();
// Full repaint of the table from the game state.
void RedrawDisplay();
// Brings the main window's background picture or colour up to date for a
// size in pixels (mode 44 or 1).
void CheckMainEffect(int mode, double width, double height);
void ClearStatusBar();
// Lays out the status bar's buttons and fits its font.
void SetButtonPositions();
void ShowLabels(bool show);
void RedrawStatusBar(bool clear);
// Applies the master font to the main window and its text surfaces.
void SetMasterFont();
// Draws the row of status-bar picture buttons (mode 0 as the preferences are read).
void ShowButtons(int mode);
