#include "records/saved_game.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "platform/core/folders.h"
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

// A turn file of the player's present game and round, with its time.
struct TurnOnDisk {
  TurnNumberCode turn = kNoTurnSaved;
  QDateTime written;
};

// Of two written in the same instant, the later turn comes first.
bool NewerTurn(const TurnOnDisk& a, const TurnOnDisk& b) {
  return a.written > b.written || (a.written == b.written && a.turn > b.turn);
}

// The turn files of the player's present game and round, newest first.
QList<TurnOnDisk> TurnFilesNewestFirst() {
  QList<TurnOnDisk> turns;
  const QDir folder(TurnDataFolder());
  if (!ValidPlayerName(Records.PlayerName) || !folder.exists()) return turns;
  for (const QFileInfo& file : folder.entryInfoList({"*.cbt"}, QDir::Files)) {
    int game = 0, round = 0, turn = 0;
    if (!ParseTurnFileName(file.fileName(), &game, &round, &turn)) continue;
    if (game != Game.GameNumber || round != Game.RoundNumber) continue;
    turns.append({static_cast<TurnNumberCode>(turn), file.lastModified()});
  }
  std::sort(turns.begin(), turns.end(), NewerTurn);
  return turns;
}

// The newest of them; turn kNoTurnSaved when there is none.
TurnOnDisk NewestTurnFile() {
  const QList<TurnOnDisk> turns = TurnFilesNewestFirst();
  return turns.isEmpty() ? TurnOnDisk{} : turns.first();
}

// The game went on after it was saved: a turn file was written after the
// saved game, or there is no saved game.
bool TurnNewerThanSaved(const TurnOnDisk& newest, bool haveSaved, const QFileInfo& saved) {
  return newest.turn != kNoTurnSaved && (!haveSaved || newest.written > saved.lastModified());
}

bool AutoRestoring() {
  return Options.AutoRestore && !Scoring.AutoPlayActive && !TheRecordsView().OnlineGame() && !PlayerNameRefused() &&
         ValidPlayerName(Records.PlayerName) && !App.PlayerFilesPending;
}

// A capital letter at the head of a box's sentence.
QString Sentence(const QString& words) { return words.left(1).toUpper() + words.mid(1); }

}  // namespace

SavedGameResume ResumeNewestSave() {
  SavedGameResume outcome;
  if (!ValidPlayerName(Records.PlayerName)) return outcome;
  const QString saved = GameBackupPath(1);
  const QFileInfo savedFile(saved);
  const QString notAFile = platform::NotAFileKind(saved);
  if (!notAFile.isEmpty()) {
    // A folder (or anything but a file) in the saved game's place: it goes
    // aside, so that the game can be saved there again.
    outcome.result = kBackupUnreadable;
    outcome.notAFile = notAFile;
    outcome.keptAs = platform::SetAside(saved, kNotResumedTag);
    if (outcome.keptAs.isEmpty()) return outcome;
  }
  const bool haveSaved = notAFile.isEmpty() && savedFile.isFile();
  // Newest first: the turn files of the round and the saved game among them
  // by their times (the saved game before a turn file of the same instant).
  // The first that can be read and fits is resumed; a newer turn file that
  // cannot be read goes aside with its bytes, so that nothing is deleted
  // unseen (the clean-up after a read would take it).
  const QList<TurnOnDisk> turns = TurnFilesNewestFirst();
  bool savedTried = !haveSaved;
  auto trySaved = [&] {
    savedTried = true;
    outcome.result = ReadBackup(1);
    outcome.resumed = outcome.result == kBackupRestored;
  };
  for (const TurnOnDisk& candidate : turns) {
    if (!savedTried && !(candidate.written > savedFile.lastModified())) trySaved();
    if (outcome.resumed) break;
    const std::int16_t read = ReadTurnFileOfThisGame(candidate.turn);
    if (read == kBackupRestored) {
      outcome.resumed = true;
      outcome.turn = candidate.turn;
      break;
    }
    // One that was read but belongs to another game or other rules is left
    // to the clean-up of turn files, as ever.
    if (read != kBackupUnreadable && read != kBackupWrongVersion) continue;
    const QString path = TurnFilePath(Game.GameNumber, Game.RoundNumber, candidate.turn);
    const QString kept = platform::SetAside(path, kNotResumedTag);
    TheRecordsView().Logit("Turn File Set Aside");
    outcome.turnsNotRead.append({path, kept});
  }
  if (!outcome.resumed && !savedTried) trySaved();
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

bool SavedGameNeedsWord(const SavedGameResume& outcome) {
  return outcome.result != kBackupRestored || !outcome.turnsNotRead.isEmpty();
}

QString SavedGameNotResumedText(const SavedGameResume& outcome) {
  QStringList parts;
  if (!outcome.resumed)
    parts << "Cannot resume game in progress";
  else if (!outcome.turnsNotRead.isEmpty())
    parts << "The game in progress was resumed from " +
                 (outcome.turn != kNoTurnSaved
                      ? DescribeTurnNumber(outcome.turn) + " of round " + QString::number(Game.RoundNumber)
                      : QString("its saved game")) +
                 ", the newest of its turns that could be read.";
  else
    parts << "The game in progress was resumed from its latest turn instead of the saved game.";
  for (const SavedGameResume::TurnNotRead& t : outcome.turnsNotRead)
    parts << (t.keptAs.isEmpty() ? "A newer turn file cannot be read, nor could it be moved aside:\r\n" + t.path
                                 : "A newer turn file cannot be read. It has been kept, unchanged, as\r\n" + t.keptAs);
  const QString what = outcome.notAFile.isEmpty() ? QString("The saved game")
                                                  : Sentence(outcome.notAFile) + " in the saved game's place";
  if (!outcome.keptAs.isEmpty())
    parts << what + " has been kept, unchanged, as\r\n" + outcome.keptAs;
  else if (outcome.result != kBackupRestored)
    parts << what + " could not be moved aside: it is still\r\n" + GameBackupPath(1);
  return parts.join("\r\n\r\n");
}

QString KeepGameAsideForSafeMode() {
  if (!ValidPlayerName(Records.PlayerName)) return QString();
  const QString saved = GameBackupPath(1);
  const QFileInfo savedFile(saved);
  const TurnOnDisk newest = NewestTurnFile();
  const bool turnNewer = TurnNewerThanSaved(newest, savedFile.exists(), savedFile);
  QString kept;
  if (savedFile.exists()) kept = platform::SetAside(saved, kSafeModeTag);
  if (turnNewer) {
    // The game went on after it was saved: its newest turn file is kept
    // too, in the saved game's own format, beside it.
    const QString copy = platform::AsideName(saved, kSafeModeTag);
    if (QFile::copy(TurnFilePath(Game.GameNumber, Game.RoundNumber, newest.turn), copy)) kept = copy;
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
  // The saved game is of a round the scoreboard is about to pass.
  KillFile(GameBackupPath(1));
  SaveScoreboard(1);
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
  KillFile(GameBackupPath(1));
  if (roundOver || ScoreSaveOutDated()) SaveScoreboard(1);
}
