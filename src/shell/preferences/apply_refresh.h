#pragma once
// Applying changed preferences to the running game: after OK or Apply has
// copied the dialog's controls into the preferences, only what changed
// against the snapshot is redrawn, reloaded or restarted, in a fixed order,
// and a change that needs the whole table laid out again replaces the
// smaller redraws.

// The refresh requests one apply makes; each is carried out once.
struct RefreshRequests {
  bool ButtonRow = false;     // recompute the status bar's button row
  bool Layout = false;        // lay the whole table out again at the chosen card and window size
  bool Cards = false;         // clear the pile, hands and stock, redraw the pile
  bool Pile = false;          // redraw the pile of played cards
  bool PlayerHand = false;    // re-sort, re-spread and redraw the player's hand
  bool OpponentHand = false;  // re-spread and redraw the opponent's hand
  bool CustomBack = false;    // reload the custom back, redraw what shows backs
  bool Banners = false;       // redraw the banners and the window caption
  bool Pegboard = false;      // reload the pegboard picture, redraw the pegboard
  bool Scoresheet = false;    // redraw the scoresheet
  bool OpponentArea = false;  // re-place the opponent's hand area
  bool StatusBar = false;     // redraw the whole status bar
  bool Music = false;         // ApplyMusicRefresh
  bool Colors = false;        // ApplyNewColors
  bool MatPicture = false;    // reload the mat picture
  bool ScoreButtons = false;  // rebuild the claim buttons
  bool MainPicture = false;   // reload the main window's background picture
  bool Effects3D = false;     // Apply3DEffects
  bool GoMarker = false;      // hide or show the "GO!" marker
  int SpeechRemark = 0;       // 1 "I will speak", -1 "I will be silent"
  bool RebuildCardImages = false;
  bool operator==(const RefreshRequests&) const = default;
};

// Compares the applied preferences with the snapshot and brings the game in
// line with them. Sets Config.DealChanged when the deal changed.
void ApplyConfigRefresh();
// The requests of the last refresh (the tests look at them).
const RefreshRequests& LastRefreshRequests();

// The music after its preferences changed: the chosen file and play method.
void ApplyMusicRefresh();
// Makes the working colours the colours of the game and redraws everything coloured.
void ApplyNewColors();
// Draws the 3-D borders of the table's panels.
void Apply3DEffects();
// Stops the music test of the Music page.
void HaltMusic();
