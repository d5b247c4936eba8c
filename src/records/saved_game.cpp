#include "records/saved_game.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/save_trouble.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/core/event_pump.h"
#include "platform/core/folders.h"
#include "platform/core/safe_write.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "records/scoreboard.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/scoring_state.h"

namespace {

// The tags of the names a saved game is kept aside under.
constexpr const char* kNotResumedTag = "not-resumed";
constexpr const char* kSafeModeTag = "safe-mode";
// A saved game or scoreboard is far below this.
constexpr qint64 kKeptFileLimit = 4 * 1024 * 1024;

// A turn file of the player's present game and round, with its time.
struct TurnOnDisk {
  TurnNumberCode turn = kNoTurnSaved;
  QDateTime written;
};

// Of two written in the same instant (the times are read to the
// millisecond, and a quick play may write two turns within one), the turn
// that comes later in the round comes first: a lead after both sides' Go
// is numbered above every card play, but the card played on it is newer.
bool NewerTurn(const TurnOnDisk& a, const TurnOnDisk& b) {
  return a.written > b.written || (a.written == b.written && TurnPlace(a.turn) > TurnPlace(b.turn));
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

// What stands under a turn file's name of the present game and round but is
// no file (a folder, a pipe, a link to nothing).
QStringList TurnNamesThatAreNoFiles() {
  QStringList paths;
  const QDir folder(TurnDataFolder());
  if (!ValidPlayerName(Records.PlayerName) || !folder.exists()) return paths;
  for (const QString& name : folder.entryList({"*.cbt"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    int game = 0, round = 0, turn = 0;
    if (!ParseTurnFileName(name, &game, &round, &turn)) continue;
    if (game != Game.GameNumber || round != Game.RoundNumber) continue;
    if (!platform::NotAFileKind(folder.filePath(name)).isEmpty()) paths << folder.filePath(name);
  }
  return paths;
}

bool AutoRestoring() {
  return Options.AutoRestore && !Scoring.AutoPlayActive && !TheRecordsView().OnlineGame() && !PlayerNameRefused() &&
         ValidPlayerName(Records.PlayerName) && !App.PlayerFilesPending;
}

// Why the disk would not give a file's bytes: the system's reason, or "" when
// the whole file could be read.
QString ReadFailure(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  char chunk[4096];
  while (file.read(chunk, sizeof chunk) > 0) {
  }
  return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}

// A capital letter at the head of a box's sentence.
QString Sentence(const QString& words) { return words.left(1).toUpper() + words.mid(1); }

// A size as the player reads it: every digit, so that two sizes close to
// each other never read alike.
QString Bytes(qint64 size) { return QLocale(QLocale::English).toString(size) + (size == 1 ? " byte" : " bytes"); }

// What is wrong with a file of the game, said of it: far too large to be
// one, or not to be read.
QString TooLargeWords(qint64 size, const QString& noun) {
  return "is " + Bytes(size) + ", over the limit of " + Bytes(kBackupSizeLimit) + " (" +
         QLocale::c().formattedDataSize(kBackupSizeLimit, 0, QLocale::DataSizeIecFormat) + "): far too large to be a " +
         noun;
}
QString CannotReadWords(const QString& failure) { return "cannot be read (" + failure + ")"; }

// What is wrong with a file that was read and refused, by its read's result.
QString RefusedWords(std::int16_t result) {
  switch (result) {
    case kBackupWrongVersion:
      return QString("is in a format that this version of ") + kAppName + " does not read";
    case kBackupOtherGame:
      return "is of another game or round than your scoreboard holds";
    case kBackupOtherRules:
      return "was saved under other rules than those now chosen, or before the first deal";
    default: {
      const QString refusal = LastBackupRefusal();
      return refusal.isEmpty() ? QString("is damaged") : refusal;
    }
  }
}

// Why a file of the game could not be taken, right after its read gave
// result: far too large, not to be read, or refused by the read.
QString WhyNotTaken(const QString& path, std::int16_t result, const QString& noun) {
  const qint64 size = QFileInfo(path).size();
  if (size > kBackupSizeLimit) return TooLargeWords(size, noun);
  const QString failure = ReadFailure(path);
  if (!failure.isEmpty()) return CannotReadWords(failure);
  return RefusedWords(result);
}

// A file set aside, and why, in the words of the box.
QString SetAsideWords(const QString& what, const QString& why, const QString& path, const QString& keptAs) {
  return what + " " + why + "." +
         (keptAs.isEmpty() ? "\r\nIt could not be moved aside: it is still\r\n" + path
                           : " It has been kept, unchanged, as\r\n" + keptAs);
}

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
  // Anything but a file under a turn file's name is no turn to come back
  // to: it goes aside whole, and the player is told what it was.
  for (const QString& path : TurnNamesThatAreNoFiles()) {
    const QString kind = platform::NotAFileKind(path);
    const QString kept = platform::SetAside(path, kNotResumedTag);
    TheRecordsView().Logit("Turn File Set Aside");
    outcome.turnsNotRead.append({path, kept, kind, QString()});
  }
  const QList<TurnOnDisk> turns = TurnFilesNewestFirst();
  bool savedTried = !haveSaved;
  auto trySaved = [&] {
    savedTried = true;
    // A file far larger than any saved game is none: it is not read at all,
    // since reading it would hold the start for as long as the disk takes.
    if (savedFile.size() > kBackupSizeLimit) {
      outcome.result = kBackupUnreadable;
      outcome.why = TooLargeWords(savedFile.size(), "saved game");
      return;
    }
    // A file the disk will not give is no corrupt game: the player is told
    // why it could not be read.
    const QString failure = ReadFailure(saved);
    if (!failure.isEmpty()) {
      outcome.result = kBackupCannotRead;
      outcome.why = CannotReadWords(failure);
      return;
    }
    outcome.result = ReadBackup(1);
    outcome.resumed = outcome.result == kBackupRestored;
    if (!outcome.resumed) outcome.why = RefusedWords(outcome.result);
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
    const QString why = WhyNotTaken(path, read, "turn file");
    const QString kept = platform::SetAside(path, kNotResumedTag);
    TheRecordsView().Logit("Turn File Set Aside");
    outcome.turnsNotRead.append({path, kept, QString(), why});
  }
  if (!outcome.resumed && !savedTried) trySaved();
  // A saved game older than the turn file the game came back from stays
  // when it belongs to the same round: the next orderly end replaces it.
  if (outcome.turn != kNoTurnSaved && haveSaved && outcome.result == kBackupRestored) {
    outcome.result = CheckSavedGame();
    if (outcome.result != kBackupRestored) outcome.why = RefusedWords(outcome.result);
  }
  if (haveSaved && outcome.result != kBackupRestored) outcome.keptAs = platform::SetAside(saved, kNotResumedTag);
  return outcome;
}

QString ResumedFromTurnLine(TurnNumberCode turn) {
  // Short enough for the status line of the smallest window.
  return "Resumed at " + DescribeTurnOfGame(turn) + " of round " + QString::number(Game.RoundNumber) + ".";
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
                      ? DescribeTurnOfGame(outcome.turn) + " of round " + QString::number(Game.RoundNumber)
                      : QString("its saved game")) +
                 ", the newest of its turns that could be read.";
  else
    parts << "The game in progress was resumed from its latest turn instead of the saved game.";
  for (const SavedGameResume::TurnNotRead& t : outcome.turnsNotRead) {
    if (!t.notAFile.isEmpty())
      parts << Sentence(t.notAFile) + " stood in the place of a turn file:\r\n" + t.path + "\r\n" +
                   (t.keptAs.isEmpty() ? QString("It could not be moved aside.")
                                       : "It has been moved aside, unchanged, as\r\n" + t.keptAs);
    else
      parts << SetAsideWords("A newer turn file", t.why, t.path, t.keptAs);
  }
  if (!outcome.why.isEmpty()) parts << "The saved game " + outcome.why + ".";
  const QString what = outcome.notAFile.isEmpty() ? QString("The saved game")
                                                  : Sentence(outcome.notAFile) + " in the saved game's place";
  if (!outcome.keptAs.isEmpty())
    parts << what + " has been kept, unchanged, as\r\n" + outcome.keptAs;
  else if (outcome.result != kBackupRestored)
    parts << what + " could not be moved aside: it is still\r\n" + GameBackupPath(1);
  return parts.join("\r\n\r\n");
}

namespace {

// A game kept aside by a safe-mode start waits under these two names until
// the player brings it back: its newest state and the scoreboard it fits.
QString KeptGamePath() { return GameBackupPath(1) + "." + kSafeModeTag; }
QString KeptScoreboardPath() { return ScoreboardPath(Records.PlayerName) + "." + kSafeModeTag; }

// The table of a new game: no round played, no peg moved, no turn file. The
// completed games stay; the scoreboard drops the kept game's rounds when it
// is next written.
void ShowAFreshGame() {
  ShowFreshGameState();
  Records.RoundTableMerged = false;
  CleanupTurnBackups();
  Records.ScoreboardChanged = true;
  TheRecordsView().RedrawScoresheet();
}

}  // namespace

SafeModeKept KeepGameAsideForSafeMode() {
  SafeModeKept kept;
  if (!ValidPlayerName(Records.PlayerName)) return kept;
  const QString saved = GameBackupPath(1);
  const QFileInfo savedFile(saved);
  // The states of the game, newest first: the turn files of the round and
  // the saved game among them by their times (the saved game before a turn
  // file of the same instant); a turn file is in the saved game's own format.
  QList<QPair<QString, bool>> states;  // the path, and whether it is the saved game
  bool savedListed = !savedFile.isFile();
  for (const TurnOnDisk& turn : TurnFilesNewestFirst()) {
    if (!savedListed && !(turn.written > savedFile.lastModified())) {
      states.append({saved, true});
      savedListed = true;
    }
    states.append({TurnFilePath(Game.GameNumber, Game.RoundNumber, turn.turn), false});
  }
  if (!savedListed) states.append({saved, true});
  // The newest state that can be read is kept. A newer one that cannot (no
  // permission to read it, far too large) goes aside whole, unread, so that
  // nothing meets it again unseen, and the player is told why.
  QString source;
  for (const auto& [path, isSaved] : states) {
    const qint64 size = QFileInfo(path).size();
    const QString failure = size > kBackupSizeLimit ? QString() : ReadFailure(path);
    if (size <= kBackupSizeLimit && failure.isEmpty()) {
      source = path;
      break;
    }
    const QString why =
        failure.isEmpty() ? TooLargeWords(size, isSaved ? "saved game" : "turn file") : CannotReadWords(failure);
    const QString keptAs = platform::SetAside(path, kNotResumedTag);
    TheRecordsView().Logit(isSaved ? "Saved Game Set Aside" : "Turn File Set Aside");
    kept.notKept.append({path, keptAs, why, isSaved});
  }
  if (source.isEmpty()) return kept;
  if (HasGameKeptForSafeMode()) {
    // One game is kept at a time: the player chooses which of the two waits
    // for his next normal start; the other is given up.
    const int answer = ShowMessage(
        "A game kept aside by an earlier Safe Mode start is still waiting, and Safe Mode\r\n"
        "does not resume the game in progress now either. One of the two is kept for\r\n"
        "your next normal start; the other is given up.\r\n\r\nKeep which game?",
        2, "The Newer", "The Earlier", "", "", 1, QString(kAppName) + " Game Kept Aside");
    if (answer != 1) {
      KillFile(saved);
      kept.path = KeptGamePath();
      kept.onOffer = true;
      ShowAFreshGame();
      return kept;
    }
  }
  bool keptWhole = false;
  try {
    keptWhole =
        SavePlayerFile(KeptScoreboardPath(), ReadWholeFile(ScoreboardPath(Records.PlayerName), kKeptFileLimit)) &&
        SavePlayerFile(KeptGamePath(), ReadWholeFile(source, kKeptFileLimit));
  } catch (...) {
    keptWhole = false;
  }
  if (!keptWhole) {
    // Not kept whole: the files stay where they are, the game unresumed.
    KillFile(KeptScoreboardPath());
    KillFile(KeptGamePath());
    return kept;
  }
  // The kept copy holds the newest state of the game: the saved game, or an
  // older state of it than the turn file kept, is not needed beside it.
  KillFile(saved);
  kept.path = KeptGamePath();
  kept.onOffer = true;
  ShowAFreshGame();
  return kept;
}

QString SafeModeKeptText(const SafeModeKept& kept) {
  QStringList parts;
  if (kept.path.isEmpty() && kept.notKept.isEmpty()) return QString();
  if (kept.path.isEmpty())
    parts << "Safe Mode does not resume the game in progress, and no state of it that can be read was left to keep.";
  else if (kept.onOffer)
    parts << QString("Safe Mode does not resume the game in progress: it has been kept aside.") + "\r\n\r\n" +
                 "Restore Pre-\"Safe Mode\" Preferences in the Preferences menu offers it\r\n" +
                 "back, and so does your next normal start.";
  else
    parts << QString("Safe Mode does not resume the game in progress.") + "\r\n\r\n" +
                 "The game has been kept, unchanged, as\r\n" + kept.path;
  for (const SafeModeKept::NotKept& n : kept.notKept)
    parts << SetAsideWords(n.savedGame           ? "The saved game"
                           : kept.path.isEmpty() ? "A turn file"
                                                 : "A newer turn file",
                           n.why, n.path, n.keptAs);
  return parts.join("\r\n\r\n");
}

bool HasGameKeptForSafeMode() {
  return ValidPlayerName(Records.PlayerName) && QFileInfo(KeptGamePath()).isFile() &&
         QFileInfo(KeptScoreboardPath()).isFile();
}

KeptGameReturn PutBackGameKeptForSafeMode(QString* why) {
  if (!HasGameKeptForSafeMode()) return KeptGameReturn::kNone;
  // A kept file the disk will not give cannot come back, and is no sign of
  // a game finished since: the player is told why.
  for (const auto& [path, what] :
       {std::pair{KeptGamePath(), "its saved game "}, {KeptScoreboardPath(), "its scoreboard "}}) {
    const QString failure = ReadFailure(path);
    if (failure.isEmpty()) continue;
    if (why) *why = what + CannotReadWords(failure);
    return KeptGameReturn::kNotRead;
  }
  // The kept scoreboard must hold the games completed now: a game finished
  // since would be lost with it.
  if (ScoreboardGameCount(KeptScoreboardPath()) != Game.GameNumber - 1) {
    if (why) *why = "a game has been completed since";
    return KeptGameReturn::kGamesFinishedSince;
  }
  QByteArray scoreboard, game;
  try {
    scoreboard = ReadWholeFile(KeptScoreboardPath(), kKeptFileLimit);
    game = ReadWholeFile(KeptGamePath(), kKeptFileLimit);
  } catch (const ProgramError& error) {
    if (why) *why = "it cannot be read (" + QString::fromStdString(error.what()) + ")";
    return KeptGameReturn::kNotRead;
  } catch (...) {
    if (why) *why = "it cannot be read";
    return KeptGameReturn::kNotRead;
  }
  // A game saved by a session since then is kept too, never overwritten.
  if (QFileInfo(GameBackupPath(1)).exists()) platform::SetAside(GameBackupPath(1), kNotResumedTag);
  // The kept files go only once both are back in place whole; a save that
  // fails has told the player and leaves them on offer.
  if (!SavePlayerFile(GameBackupPath(1), game)) return KeptGameReturn::kNotWritten;
  if (!SavePlayerFile(ScoreboardPath(Records.PlayerName), scoreboard)) {
    KillFile(GameBackupPath(1));
    return KeptGameReturn::kNotWritten;
  }
  KillFile(KeptScoreboardPath());
  KillFile(KeptGamePath());
  // The turn files are of the game given up for it.
  ForgetSavedTurns();
  CleanupTurnBackups();
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(1);
  return KeptGameReturn::kPutBack;
}

QString SetGameKeptForSafeModeAside() {
  if (!HasGameKeptForSafeMode()) return QString();
  platform::SetAside(KeptScoreboardPath(), kNotResumedTag);
  return platform::SetAside(KeptGamePath(), kNotResumedTag);
}

void DiscardGameKeptForSafeMode() {
  KillFile(KeptGamePath());
  KillFile(KeptScoreboardPath());
}

bool OfferGameKeptForSafeMode(bool gameOnTable) {
  if (!HasGameKeptForSafeMode()) return false;
  const QString title = QString(kAppName) + " Game Kept Aside";
  QString question = QString("The game in progress when Safe Mode started has been kept aside.\r\n") +
                     "\"No\" keeps it for later; \"Discard\" gives it up for good.\r\n\r\nResume it now?";
  if (gameOnTable) question += "\r\n\r\n(The game on the table now is given up.)";
  const int answer = ShowMessage(question, 2, "Yes", "No", "Discard", "", 1, title);
  if (answer == 3) DiscardGameKeptForSafeMode();
  // Not now: it stays as it is, and is offered again.
  if (answer != 1) return false;
  QString why;
  const KeptGameReturn putBack = PutBackGameKeptForSafeMode(&why);
  if (putBack == KeptGameReturn::kPutBack) return true;
  if (putBack == KeptGameReturn::kNotWritten) return false;  // still kept, offered again
  // It can never come back now: it goes aside, and its file is named.
  const QString keptAs = SetGameKeptForSafeModeAside();
  ShowMessage("The game kept aside cannot be resumed: " + why +
                  ".\r\n\r\n"
                  "It stays, unchanged, in the folder of your files as\r\n\"" +
                  QFileInfo(keptAs).fileName() + "\"",
              1, "OK", "", "", "", 1, title);
  return false;
}

bool FinishedRoundsAwaitScoreboard() { return AutoRestoring() && ScoreSaveOutDated(); }

void KeepGameSeedWithThePlay() {
  if (AutoRestoring() && !Game.NewGamePending && Game.SavedSeed != Records.SeedOnFile) SaveScoreboard(1);
}

bool RoundRecordedBeforeDeal() { return !Game.NewGamePending && Game.RoundCount >= Game.RoundNumber; }

void KeepScoreboardWithThePlay() {
  if (!AutoRestoring() || !ScoreSaveOutDated()) return;
  // The saved game is of a round the scoreboard is about to pass: it goes
  // once the scoreboard has passed it, and stays with the scoreboard it fits
  // when the scoreboard could not be saved.
  if (SaveScoreboard(1)) KillFile(GameBackupPath(1));
}

namespace {

// The saved game of an end with a game in progress. An end that comes in the
// middle of a step (another program's signal, taken in a wait of the step)
// finds a game half-way through it, a count pegged and not yet marked done:
// the game is saved as it stood when the player was last about to act, and
// the next start replays the turn in progress. False when it was not written.
bool WriteGameInProgress() {
  if (platform::AtMainEventLoop()) return WriteBackup(1);
  const QByteArray turnStart = TurnStartOfThisRound();
  // No turn of this round has come to the player yet: the round is dealt again.
  if (turnStart.isEmpty()) {
    KillFile(GameBackupPath(1));
    return true;
  }
  if (!SavePlayerFile(GameBackupPath(1), turnStart, Loc("Backups:WriteBackup", 1))) return false;
  NoteResumePoint(RoundOfGameText());
  return true;
}

}  // namespace

void SaveGameForNextSession() {
  if (PlayerNameRefused() || !ValidPlayerName(Records.PlayerName)) return;
  const bool roundOver = RoundRecordedBeforeDeal();
  if (!Game.NewGamePending && !roundOver) {
    // The scoreboard on disk fits the turn files of the round: it is not
    // passed unless the game in progress is saved with it.
    if (WriteGameInProgress() && ScoreSaveOutDated()) SaveScoreboard(1);
    return;
  }
  // The old saved game goes only with a scoreboard saved past it: a save
  // that fails leaves the two as they were, and they still fit.
  if ((roundOver || ScoreSaveOutDated()) && !SaveScoreboard(1)) return;
  KillFile(GameBackupPath(1));
}
