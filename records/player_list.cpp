/*
 * Keeps the list of players as files and nothing else: each query reads the User Files folder
 * afresh, so there is no cached list to keep in step after a change. ScoreboardFileNames decides
 * which files count, and the listing and existence checks build on it. Adding, moving and removing
 * first pass the name through UsableName and then build the path from its lower-case form, so a
 * name the list would not show is never created.
 */
#include "records/player_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "records/records_view.h"
#include "records/scoreboard.h"
#include "scoring/scoring_state.h"

namespace {

// Does no checking of its own: callers pass a stem that is already in lower case and has passed
// UsableName.
QString UserFile(const QString& stem, const char* extension) { return App.UserFilesFolder + "/" + stem + extension; }

// A name that may become a file name: the grammar, and never the name the
// program uses while it shuts down.
bool UsableName(const QString& name) {
  return ValidPlayerName(name) && name.compare(kFinishingName, Qt::CaseInsensitive) != 0;
}

}  // namespace

QStringList ScoreboardFileNames() {
  return Trap<QStringList>(Loc("Scoring:ScoreboardFileNames"), QStringList(), [] {
    QStringList players;
    const QStringList files = QDir(App.UserFilesFolder).entryList({"*.cbs"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      // QDir's name filter ignores letter case by default, so "fred.CBS" gets past it and is
      // dropped here.
      if (!file.endsWith(".cbs")) continue;
      const QString stem = file.chopped(4);
      // The other functions build paths from the lower-case name, so a listed "Fred.cbs" could not
      // be found again where file names are case-sensitive.
      if (stem != stem.toLower() || !UsableName(stem)) continue;
      players << file;
    }
    return players;
  });
}

void DeleteLeftoverWorkCopies() {
  TrapVoid(Loc("Scoring:DeleteLeftoverWorkCopies"), [] {
    // The copies of a self-play or online session under way are in use.
    if (Scoring.AutoPlayActive || TheRecordsView().OnlineGame()) return;
    const QDir folder(App.AppDataFolder);
    static const char* const kCopies[] = {".cbsoff", ".cbstmp", ".cbkoff", ".cbktmp"};
    QStringList patterns;
    for (const char* extension : kCopies) patterns << QString("*") + extension;
    for (const QString& file : folder.entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name)) {
      const QString stem = file.left(file.lastIndexOf('.'));
      if (stem != stem.toLower() || !UsableName(stem)) continue;  // not a copy this program writes
      // The first copy found for a stem removes all four kinds, so the listing may still name
      // files that are already gone.
      for (const char* extension : kCopies) KillFile(folder.filePath(stem + extension));
    }
  });
}

QString DisplayNameOf(const QString& fileName) {
  // Five characters is the shortest name with a letter before ".cbs". For "fred.cbs", eight
  // characters, mid(1, 3) gives "red" after the "F".
  if (fileName.size() < 5) return QString();
  return fileName.left(1).toUpper() + fileName.mid(1, fileName.size() - 5);
}

QStringList ListedPlayers() {
  QStringList names;
  for (const QString& file : ScoreboardFileNames()) {
    // The cap counts names already filtered, so foreign files take up none of the twelve places.
    if (names.size() == kMaxPlayers) break;
    names << DisplayNameOf(file);
  }
  return names;
}

bool PlayerExists(const QString& name) {
  for (const QString& file : ScoreboardFileNames())
    if (file.chopped(4).compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

NameCheck CheckNewPlayerName(const QString& typed, QString* stored) {
  const QString name = typed.trimmed();
  // Measured after trimming, so blanks around the name do not count. "Mary Anne" has nine
  // characters and is reported as too long, not as having a space.
  if (name.size() > 8) return NameCheck::TooLong;
  if (name.isEmpty()) return NameCheck::Empty;
  if (name.contains(' ')) return NameCheck::HasSpace;
  if (!UsableName(name)) return NameCheck::Invalid;
  const QString normal = name.left(1).toUpper() + name.mid(1).toLower();
  // Set before the search for a namesake, so the caller has the stored form for InUse too; the
  // earlier refusals leave it untouched.
  if (stored) *stored = normal;
  if (PlayerExists(normal)) return NameCheck::InUse;
  return NameCheck::Ok;
}

bool AddPlayerFile(const QString& name) {
  return Trap<bool>(Loc("Switch:AddPlayerFile", name), false, [&] {
    if (!UsableName(name) || PlayerExists(name)) return false;
    QFile file(UserFile(name.toLower(), ".cbs"));
    // NewOnly: a file that appeared meanwhile is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    // The empty file has only claimed the name; it is closed before NewScoreboard fills it.
    file.close();
    // Never left empty: an empty scoreboard is a damaged one.
    NewScoreboard(name);
    return true;
  });
}

bool MovePlayerFiles(const QString& from, const QString& to) {
  return Trap<bool>(Loc("Switch:MovePlayerFiles", from, to), false, [&] {
    if (!UsableName(from) || !UsableName(to)) return false;
    const QString oldStem = from.toLower(), newStem = to.toLower();
    // A change of letter case alone, "Fred" to "FRED", means the same files, so there is nothing
    // to move.
    if (oldStem == newStem) return false;
    const QString oldBoard = UserFile(oldStem, ".cbs"), newBoard = UserFile(newStem, ".cbs");
    const QString oldBackup = UserFile(oldStem, ".cbk"), newBackup = UserFile(newStem, ".cbk");
    // A target that exists already belongs to someone: nothing moves.
    if (QFileInfo::exists(newBoard) || QFileInfo::exists(newBackup)) return false;
    // The scoreboard goes first: if this fails, the backup has not been touched and nothing needs
    // undoing.
    if (!QFile::rename(oldBoard, newBoard)) return false;
    // A player without a backup is normal and still counts as moved.
    if (QFileInfo::exists(oldBackup) && !QFile::rename(oldBackup, newBackup)) {
      QFile::rename(newBoard, oldBoard);
      return false;
    }
    return true;
  });
}

void RemovePlayerFiles(const QString& name) {
  TrapVoid(Loc("Switch:RemovePlayerFiles", name), [&] {
    if (!UsableName(name)) return;
    KillFile(UserFile(name.toLower(), ".cbs"));
    KillFile(UserFile(name.toLower(), ".cbk"));
  });
}
