#include "records/saved_game.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app/app_state.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "platform/core/folders.h"
#include "platform/core/safe_write.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "records/scoreboard.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"

namespace {

// The tags of the names a saved game is kept aside under.
constexpr const char* kNotResumedTag = "not-resumed";
constexpr const char* kSafeModeTag = "safe-mode";

// The newest turn file of the player's present game and round, with its
// time; kNoTurnSaved when there is none.
struct NewestTurn {
  TurnNumberCode turn = kNoTurnSaved;
  QDateTime written;
};

NewestTurn NewestTurnFile() {
  NewestTurn newest;
  const QDir folder(TurnDataFolder());
  if (!ValidPlayerName(Records.PlayerName) || !folder.exists()) return newest;
  for (const QFileInfo& file : folder.entryInfoList({"*.cbt"}, QDir::Files)) {
    int game = 0, round = 0, turn = 0;
    if (!ParseTurnFileName(file.fileName(), &game, &round, &turn)) continue;
    if (game != Game.GameNumber || round != Game.RoundNumber) continue;
    const QDateTime written = file.lastModified();
    // Of two written in the same instant, the later turn.
    if (newest.turn == kNoTurnSaved || written > newest.written || (written == newest.written && turn > newest.turn)) {
      newest.turn = static_cast<TurnNumberCode>(turn);
      newest.written = written;
    }
  }
  return newest;
}

// The game went on after it was saved: a turn file was written after the
// saved game, or there is no saved game.
bool TurnNewerThanSaved(const NewestTurn& newest, bool haveSaved, const QFileInfo& saved) {
  return newest.turn != kNoTurnSaved && (!haveSaved || newest.written > saved.lastModified());
}

bool AutoRestoring() {
  return Options.AutoRestore && !Scoring.AutoPlayActive && !TheRecordsView().OnlineGame() && !PlayerNameRefused() &&
         ValidPlayerName(Records.PlayerName) && !App.PlayerFilesPending;
}

}  // namespace

SavedGameResume ResumeNewestSave() {
  SavedGameResume outcome;
  if (!ValidPlayerName(Records.PlayerName)) return outcome;
  const QString saved = GameBackupPath(1);
  const QFileInfo savedFile(saved);
  if (savedFile.exists() && !savedFile.isFile()) {
    // A folder (or anything but a file) in the saved game's place: it goes
    // aside, so that the game can be saved there again.
    outcome.result = kBackupUnreadable;
    outcome.keptAs = platform::SetAside(saved, kNotResumedTag);
    if (outcome.keptAs.isEmpty()) return outcome;
  }
  const bool haveSaved = savedFile.isFile();
  const NewestTurn newest = NewestTurnFile();
  // A turn file written after the saved game was written while the game
  // went on, and the session ended without its orderly saves.
  const bool turnFirst = TurnNewerThanSaved(newest, haveSaved, savedFile);
  auto fromSaved = [&] {
    outcome.result = ReadBackup(1);
    outcome.resumed = outcome.result == kBackupRestored;
  };
  auto fromTurn = [&] {
    if (ReadTurnFileOfThisGame(newest.turn) != kBackupRestored) return;
    outcome.resumed = true;
    outcome.turn = newest.turn;
  };
  if (turnFirst) {
    fromTurn();
    if (!outcome.resumed && haveSaved) fromSaved();
  } else if (haveSaved) {
    fromSaved();
    if (!outcome.resumed && newest.turn != kNoTurnSaved) fromTurn();
  }
  // A saved game older than the turn file the game came back from stays
  // when it belongs to the same round: the next orderly end replaces it.
  if (outcome.turn != kNoTurnSaved && haveSaved && outcome.result == kBackupRestored) outcome.result = CheckSavedGame();
  if (haveSaved && outcome.result != kBackupRestored) outcome.keptAs = platform::SetAside(saved, kNotResumedTag);
  return outcome;
}

QString ResumedFromTurnLine(TurnNumberCode turn) {
  return "The game went on after it was last saved: resumed at " + DescribeTurnNumber(turn) + " of round " +
         QString::number(Game.RoundNumber) + ".";
}

QString SavedGameNotResumedText(const SavedGameResume& outcome) {
  QString text = outcome.resumed ? "The game in progress was resumed from its latest turn instead of the saved game."
                                 : "Cannot resume game in progress";
  if (!outcome.keptAs.isEmpty())
    text += "\r\n\r\nThe saved game has been kept, unchanged, as\r\n" + outcome.keptAs;
  else if (outcome.result != kBackupRestored)
    text += "\r\n\r\nThe saved game could not be moved aside: it is still\r\n" + GameBackupPath(1);
  return text;
}

QString KeepGameAsideForSafeMode() {
  if (!ValidPlayerName(Records.PlayerName)) return QString();
  const QString saved = GameBackupPath(1);
  const QFileInfo savedFile(saved);
  const NewestTurn newest = NewestTurnFile();
  const bool turnNewer = TurnNewerThanSaved(newest, savedFile.exists(), savedFile);
  QString kept;
  if (savedFile.exists()) kept = platform::SetAside(saved, kSafeModeTag);
  if (turnNewer) {
    // The game went on after it was saved: its newest turn file is kept
    // too, in the saved game's own format, beside it.
    const QString copy = platform::AsideName(saved, kSafeModeTag);
    QFile turnFile(TurnFilePath(Game.GameNumber, Game.RoundNumber, newest.turn));
    if (turnFile.open(QIODevice::ReadOnly) && platform::WriteFileWhole(copy, turnFile.readAll())) kept = copy;
  }
  return kept;
}

QString SafeModeKeptText(const QString& keptAs) {
  if (keptAs.isEmpty()) return QString();
  return QString("Safe Mode does not resume the game in progress.") + "\r\n\r\n" +
         "The game has been kept, unchanged, as\r\n" + keptAs + "\r\n\r\n" +
         "To play it on, end Duravozo, give the file back its name\r\n" + GameBackupPath(1) + "\r\n" +
         "and start Duravozo normally.";
}

bool RoundRecordedBeforeDeal() { return !Game.NewGamePending && Game.RoundCount >= Game.RoundNumber; }

void KeepScoreboardWithThePlay() {
  if (!AutoRestoring() || !ScoreSaveOutDated()) return;
  // The saved game is of a round the scoreboard is about to pass: it goes
  // once the scoreboard has passed it, and stays with the scoreboard it fits
  // when the scoreboard could not be saved.
  if (SaveScoreboard(1)) KillFile(GameBackupPath(1));
}

void SaveGameForNextSession() {
  if (PlayerNameRefused() || !ValidPlayerName(Records.PlayerName)) return;
  const bool roundOver = RoundRecordedBeforeDeal();
  if (!Game.NewGamePending && !roundOver) {
    // The scoreboard on disk fits the turn files of the round: it is not
    // passed unless the game in progress is saved with it.
    if (WriteBackup(1) && ScoreSaveOutDated()) SaveScoreboard(1);
    return;
  }
  // The old saved game goes only with a scoreboard saved past it: a save
  // that fails leaves the two as they were, and they still fit.
  if ((roundOver || ScoreSaveOutDated()) && !SaveScoreboard(1)) return;
  KillFile(GameBackupPath(1));
}
