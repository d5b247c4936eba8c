#pragma once
// What the player learns when a file of his cannot be saved (a full disk, a
// quota, a read-only folder, any write error): one plain box with the folder
// and what to do, and the game goes on. The next save tries again; a save
// that goes through ends the trouble, so that a later one is told again.
// When no window can show the box (an end from outside), the failure goes to
// the diagnostic file and the program's error output instead.

#include <QString>

#include "platform/core/safe_write.h"

// A save failed. what names the file for the player ("your game", "your
// scoreboard"); location is the procedure that saved, for the log.
void TellSaveFailed(const QString& what, const QString& path, const platform::WriteResult& result,
                    const QString& location);
// A save wrote bytes to disk: the trouble, if any, is over. An empty file
// proves nothing (a full disk still takes one) and changes nothing.
void NoteSaved(qint64 bytes);
// True from a failed save until one goes through.
bool SaveTroubleStanding();
// Another box has told of a failed save (the settings): true when the
// player had not been told yet, so that the caller shows its box.
bool MarkSaveTroubleTold();
// The text of the box (tests read it).
QString SaveFailedText(const QString& what, const QString& path, const platform::WriteResult& result);
// Tests: forgets the trouble of an earlier case.
void ResetSaveTrouble();
