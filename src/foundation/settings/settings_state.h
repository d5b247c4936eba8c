#pragma once
#include <cstdint>
// The program-wide values of the settings store.

#include <QString>

// The drawing preferences QuickDisplay, NoAnimation and QuickDeal, forced on
// by the program for a while, and the player's own values of them kept
// meanwhile, which every save writes in their place.
struct ForcedDrawing {
  bool held = false;
  std::int16_t quickDisplay = 0, noAnimation = 0, quickDeal = 0;
};

struct SettingsState {
  // True while the key of the section last tested does not exist, so that
  // reads and deletes go to the settings area of earlier versions.
  bool LegacySettings = false;
  QString LastRegSect;  // the key path last tested
  // A run the player started in safe mode after an abnormal end; never stored.
  bool SafeMode = false;
  bool ReadingOptions = false;  // the preferences are being read
  // While set, automatic saves of the preferences are held back: the full save
  // after a change, the window size after a resize, a music file chosen in a box.
  bool HoldAutoSave = false;
  // The drawing preferences forced on while a self-playing run stops, and
  // while the rest of a move runs at once because its online session ended.
  ForcedDrawing AutoPlayDrawing, SessionEndDrawing;
  // The preferences are being read again after a restore or a reset; the
  // redraws wait for the end.
  bool PrefsReloading = false;
};

extern SettingsState Settings;
void ResetSettingsState();
