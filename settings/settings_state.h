#pragma once
// The program-wide values of the settings store.

#include <QString>

struct SettingsState {
  // True while the key of the section last tested does not exist, so that
  // reads and deletes go to the settings area of earlier versions.
  bool LegacySettings = false;
  QString LastRegSect;  // the key path last tested
  // A run the player started in safe mode after an abnormal end; never stored.
  bool SafeMode = false;
  bool ReadingOptions = false;  // the preferences are being read
};

extern SettingsState Settings;
void ResetSettingsState();
