#pragma once
// The player and session data.

#include <QString>

struct RecordsState {
  QString PlayerName = "Player";
};

extern RecordsState Records;
void ResetRecordsState();
