#pragma once
// The program-wide values of the settings store.

#include <QString>

struct SettingsState {
  // True while the key of the section last tested does not exist, so that
  // reads and deletes go to the settings area of earlier versions.
  bool LegacySettings = false;
  QString LastRegSect;  // the key path last tested
};

extern SettingsState Settings;
void ResetSettingsState();
