#pragma once
// The game in progress across sessions. Three kinds of file carry it: the
// saved game ("<name>.cbk"), written when the program ends in order; the
// turn files of the round, written as the player comes to act; and the
// scoreboard, which holds the finished rounds. While a game is played with
// AutoRestore on, the scoreboard on disk takes each finished round before the
// next deal, so that at every moment the files on disk fit together: the
// next start resumes the newest state that fits the scoreboard, however the
// last session ended. A saved game that cannot be resumed is kept aside
// under a new name, never deleted.

#include <QList>
#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"

// What became of the player's saved game when a session began.
struct SavedGameResume {
  // A turn file newer than the state resumed that could not be read.
  struct TurnNotRead {
    QString path;
    QString keptAs;    // "" when it could not be moved aside
    QString notAFile;  // what stood under the turn file's name when it was no file ("a folder" …)
    QString why;       // what is wrong with it, said of it ("cannot be read (Permission denied)")
  };
  bool resumed = false;                // the game in progress is back on the table
  TurnNumberCode turn = kNoTurnSaved;  // the turn file it came back from (none: the saved game)
  std::int16_t result = 0;             // why the saved game could not be resumed (ReadBackup's result, 0 none)
  QString keptAs;                      // where that saved game was kept ("" when it was not moved)
  QString notAFile;                    // what stood in the saved game's place when it was no file ("a folder" …)
  QString why;                         // what is wrong with the saved game, said of it ("" when it was resumed)
  QList<TurnNotRead> turnsNotRead;     // newest first
};

// Resumes the player's game in progress from the newest of the saved game
// and the turn files of the round that can be read and fit the scoreboard
// just read. A saved game that does not fit, and a newer turn file that
// cannot be read, are set aside; nothing is deleted.
SavedGameResume ResumeNewestSave();
// True when the player is to be told what the resume met (a saved game not
// resumed, a turn file that could not be read).
bool SavedGameNeedsWord(const SavedGameResume& outcome);
// The status bar's line after a game came back from a turn file newer than
// the saved game: the turn it resumed at ("Resumed at Card Play 4 of round 5.").
QString ResumedFromTurnLine(TurnNumberCode turn);
// The text of the box that tells why the saved game (or a newer turn file)
// was not resumed, what the game came back from, and where each file was kept.
QString SavedGameNotResumedText(const SavedGameResume& outcome);
// Safe mode resumes no game: the newest state of the game in progress is
// kept aside in the User Files folder with the scoreboard it fits, and the
// table shows a new game. The kept game is on offer until the player brings
// it back (PutBackGameKeptForSafeMode) or declines it.
struct SafeModeKept {
  QString path;          // where the game was kept ("" when nothing was kept)
  bool onOffer = false;  // it waits to be brought back by the game's own commands
  // Newer states of the game that could not be read (a turn file nobody may
  // read, one far too large): each goes aside under a name of its own, and
  // the next newest is kept. Newest first.
  struct NotKept {
    QString path;
    QString keptAs;  // "" when it could not be moved aside
    QString why;     // said of the file ("cannot be read (Permission denied)")
    bool savedGame = false;
  };
  QList<NotKept> notKept;
};
SafeModeKept KeepGameAsideForSafeMode();
// What the player is told of a game kept aside by safe mode ("" for none).
QString SafeModeKeptText(const SafeModeKept& kept);
// A game kept by a safe-mode start waits to be brought back.
bool HasGameKeptForSafeMode();
enum class KeptGameReturn { kNone, kPutBack, kGamesFinishedSince, kNotRead, kNotWritten };
// Puts the kept game and its scoreboard back in place of the player's and
// reads the scoreboard again; the saved game is then resumed as at a start.
// Nothing moves when a game was completed since the game was kept or the
// kept files cannot be read (why says which, in the words of a box), and
// the kept files stay on offer when they cannot be written back.
KeptGameReturn PutBackGameKeptForSafeMode(QString* why = nullptr);
// The kept game can no longer come back: it goes aside under a name of its
// own, unchanged and no longer on offer. Its new path.
QString SetGameKeptForSafeModeAside();
// The player gave the kept game up.
void DiscardGameKeptForSafeMode();
// Asks whether the kept game is to be resumed, and puts it back (true),
// leaves it on offer for later, or discards it, as the player says;
// gameOnTable: a game in progress now is given up for it.
bool OfferGameKeptForSafeMode(bool gameOnTable);

// Called as a deal begins, before the turn files of the last round go: with
// AutoRestore on (and not in self-play or online), the scoreboard on disk
// takes the rounds and games finished since it was last written, and a
// saved game of an earlier round goes, as the scoreboard now passes it.
void KeepScoreboardWithThePlay();
// The round in progress has come to the player: with AutoRestore on (and not
// in self-play or online), the scoreboard on disk takes the seed of the game
// in progress when it does not hold it yet, so that a game resumed before
// any of its rounds is recorded deals on from its own seed.
void KeepGameSeedWithThePlay();
// True while rounds finished in this session are not yet in the scoreboard
// on disk (its save failed: a full disk) that the next start reads: the
// turn files of such a round are then the only way back to it.
bool FinishedRoundsAwaitScoreboard();
// True while the round in progress has ended and is recorded, and its
// end-of-round or end-of-game box is up: the scoreboard holds the round, and
// there is no game left to resume until the next deal.
bool RoundRecordedBeforeDeal();
// The saves of an end of the program with AutoRestore on: a game in progress
// goes to the saved game first and the scoreboard after it, and a saved game
// that could not be written leaves the scoreboard as it was, so that the
// files on disk always fit together. Without a game to resume, the saved
// game goes and the scoreboard keeps what was played.
void SaveGameForNextSession();
