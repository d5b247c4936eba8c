#pragma once
// The QuickSet presets, which turn whole families of features on or off, and
// the four standard games of the Rules page. They change the dialog's
// controls one after another exactly as the player's clicks would, so that
// the dependency rules act after each change; nothing reaches the
// preferences before OK or Apply, except the speech mode and the master font,
// which the presets set at once.

// The buttons' indexes: 0 "All" (or "All On"), 1 "None" (or "All Off").
inline constexpr int kPresetAll = 0;
inline constexpr int kPresetNone = 1;

// Sound effects, music and speech.
void aupreset_Click(int index);
// Tool bar, font, table and mat effects, custom card back, true corners, scoresheet, 3-D.
void vispreset_Click(int index);
// Animation, AutoMouse and the game's own pointers.
void effpreset_Click(int index);
// AutoStart, AutoRestore, AutoResume.
void respreset_Click(int index);
// The four above, in that order.
void allpreset_Click(int index);

// The standard games, by button index.
enum StandardGame : int {
  kGameFiveCard = 0,
  kGameSixCard = 1,
  kGameSevenCard = 2,
  kGameNoddy = 3,
};
// Sets the rules, deal size and game length of one standard game; the
// button itself marks nothing as changed: only the boxes it changes do.
void RuleSetCmd_Click(int index);
