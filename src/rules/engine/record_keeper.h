#pragma once

// The records the rules keep up to date: the scoreboard, the score log and sheet, the game
// backups and the turn files, and the player's standing.
// The game installs its implementation at start-up; until then (and in programs that
// run the rules alone) the built-in one does nothing and returns neutral values.

#include <QList>
#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"
#include "rules/scoring/score_item.h"

inline constexpr std::int16_t kKeptBackupRestored = 0;  // what ReadBackup returns when the game came back
inline constexpr std::int16_t kKeptBackupUnreadable = 2;

// The end of the box title that says why a saved game was not resumed, by what
// ReadBackup returned (1 to 4) or 5 for a file the disk would not give;
// empty for any other value.
inline const char* BackupTroubleTitle(int result) {
  static const char* const kTitles[] = {" Backup File Version Mismatch", " Backup File Is Corrupt",
                                        " Backup And Scoreboard Mismatch", " Backup And Preferences Mismatch",
                                        " Backup File Cannot Be Read"};
  return result >= 1 && result <= 5 ? kTitles[result - 1] : "";
}
inline constexpr int kKeptScoreLogItems = 400;
inline constexpr int kKeptRoundTableRows = 80;

// Whether ResetScoreboard also empties the status bar's counters.
enum ScoreboardResetMode : int {
  kResetWithCounters = 1,
  kResetKeepCounters = 44,
};

// Whether CheckScoremasts also redraws a visible scoresheet.
enum ScoremastsMode : int {
  kMastsAndSheet = 1,
  kMastsOnly = 44,
};

class RecordKeeper {
 public:
  virtual ~RecordKeeper() = default;

  virtual void AddGameToScoreboard(int, int, int) {}
  virtual void AddRoundToScoreboard(int, int) {}
  virtual void ResetGameTotals() {}
  virtual void SubtractRoundFromScoreboard(int, int) {}
  virtual std::int16_t ReadBackup(int) { return 2; /* unreadable: nothing is kept */ }
  virtual void WriteBackup(int) {}
  virtual void CheckScoremasts(ScoremastsMode) {}
  virtual QString GameBackupPath(int) { return {}; }
  virtual void ShowRoundDetails() {}
  // Logs the pegged item in the round's score log, which the pegging reads so that nothing is
  // pegged twice; the built-in one keeps that log too.
  virtual void AddScoreEntry(int side, int entry);
  virtual void ReadScoreboard(int) {}
  virtual void ResetRoundScores() {}
  // As a deal begins, the scoreboard on disk takes the rounds finished since it was written, so
  // that a session ended by a crash resumes where it was.
  virtual void KeepScoreboardWithThePlay() {}
  // At an orderly end with AutoRestore: the game in progress is saved first and the scoreboard
  // second, so that a save that fails leaves the scoreboard fitting the turn files.
  virtual void SaveGameForNextSession() {}
  virtual void ResetScoreboard(ScoreboardResetMode) {}
  virtual void SaveScoreboard(int) {}
  virtual bool ScoreSaveOutDated() { return {}; }
  virtual void ShowScoreboard() {}
  virtual void RedrawScoresheet() {}
  virtual void WriteToScoreSheet(int, std::int32_t, std::int32_t) {}
  virtual void ShowAutoPlayerSelector() {}
  virtual void ChangePlayers(int) {}
  virtual void SwitchPlayers(int) {}
  virtual void CleanupTurnBackups() {}
  virtual QString DescribeTurnNumber(int) { return {}; }
  virtual bool SavingTurns() { return {}; }
  // The player is about to act: the turn file when turns are saved, and the game kept in memory
  // as the start of the turn in progress, which an end in the middle of a step saves in its place.
  virtual void NoteTurnStart() {}
  // A deal begins: no turn of it has started yet.
  virtual void ForgetTurnStart() {}
  virtual TurnNumberCode UndoTurn() { return kNoTurnSaved; }
  // The Return To Turn window; mode 1 offers a turn of this round.
  virtual void ShowReturnToTurn(int) {}

  // Keeps a copy of the records and puts it back (an undo that fails leaves them as they were).
  virtual void KeepRecordsCopy() {}
  virtual void RestoreRecordsCopy() {}

  // Values of the records that the rules read.
  virtual QString PlayerName() const { return quiet_.PlayerName; }
  virtual std::int16_t ReturnTurn() const { return quiet_.ReturnTurn; }
  virtual const ScoreItem* RoundScoreLog() const { return quiet_.RoundScoreLog; }
  virtual std::int16_t RoundScoreLogCount() const { return quiet_.RoundScoreLogCount; }
  virtual std::int16_t RoundSkill() const { return quiet_.RoundSkill; }
  virtual auto RoundTable() const -> const std::int32_t (*)[7] { return quiet_.RoundTable; }
  virtual QString SpokenCountText() const { return quiet_.SpokenCountText; }

  // What the rules change of them.
  // The name the scoreboard, the preferences and the speech use (AutoPlay plays under a skill's name).
  virtual void SetPlayerName(const QString& name) { quiet_.PlayerName = name; }
  // The turn the player went back to.
  virtual void SetReturnTurn(std::int16_t turn) { quiet_.ReturnTurn = turn; }
  // The round's score log keeps its first `count` entries (0 empties it).
  virtual void TrimRoundScoreLog(std::int16_t count) { quiet_.RoundScoreLogCount = count; }
  // The lowest skill the opponent played at in this round.
  virtual void SetRoundSkill(std::int16_t skill) { quiet_.RoundSkill = skill; }
  // The scoreboard has changes to save.
  virtual void NoteScoreboardChanged() { quiet_.ScoreboardChanged = true; }
  virtual void SetScoreboardMode(int mode) { quiet_.ScoreboardMode = mode; }
  // The spoken words of a count that the pegging gathers while it logs the count's items.
  virtual void SetSpokenCountText(const QString& text) { quiet_.SpokenCountText = text; }
  // The tally of the games: cleared, or one game won or lost, with or without a (double) skunk.
  virtual void ClearGameTally() {
    quiet_.GamesWon = quiet_.GamesLost = 0;
    quiet_.SkunksWon = quiet_.SkunksLost = 0;
    quiet_.DoubleSkunksWon = quiet_.DoubleSkunksLost = 0;
  }
  virtual void CountGame(bool won) { ++(won ? quiet_.GamesWon : quiet_.GamesLost); }
  virtual void CountSkunk(bool won, bool doubled) {
    ++(doubled ? (won ? quiet_.DoubleSkunksWon : quiet_.DoubleSkunksLost)
               : (won ? quiet_.SkunksWon : quiet_.SkunksLost));
  }

 private:
  struct Quiet {
    std::int16_t DoubleSkunksLost = 0;
    std::int16_t DoubleSkunksWon = 0;
    std::int16_t GamesLost = 0;
    std::int16_t GamesWon = 0;
    QString PlayerName = "Player";
    std::int16_t ReturnTurn = 0;
    ScoreItem RoundScoreLog[kKeptScoreLogItems + 1] = {};
    std::int16_t RoundScoreLogCount = 0;
    std::int16_t RoundSkill = 0;
    std::int32_t RoundTable[kKeptRoundTableRows + 1][7] = {};
    bool ScoreboardChanged = false;
    int ScoreboardMode = 1;
    std::int16_t SkunksLost = 0;
    std::int16_t SkunksWon = 0;
    QString SpokenCountText;
  } quiet_;
};

// The installed implementation, or the quiet built-in one.
RecordKeeper& Keeper();
// Installs an implementation (nullptr: the built-in one again); the caller keeps it alive.
void InstallRecordKeeper(RecordKeeper* implementation);
