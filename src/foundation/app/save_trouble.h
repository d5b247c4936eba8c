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
// A file of the player's was saved whole ("your game", "your scoreboard"):
// it is no longer among the files not saved.
void NoteFileSaved(const QString& what);
// Where the game stood at its last save that went through, in the player's
// words ("round 3 of game 2, the computer's turn in the play"): where the
// next start resumes it.
void NoteResumePoint(const QString& where);
// What the player should know at the end while files of his are still not
// saved: which ones, and where the next start resumes; "" when all were saved.
// either: told after another file that could not be saved.
QString FilesNotSavedText(bool either);
// The text of the box (tests read it): during the program's end it tells
// what the next start finds, not that the game goes on.
QString SaveFailedText(const QString& what, const QString& path, const platform::WriteResult& result);
// Tests: forgets the trouble of an earlier case.
void ResetSaveTrouble();
