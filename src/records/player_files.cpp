/*
 * Builds the paths of a player's files, saves and loads them, and turns their text into numbers.
 * Paths that carry a name go through PlayerFileStem, which throws on an invalid one.
 * SavePlayerFile reports a failure to the player and returns false, while AppendToFile and
 * ReadWholeFile throw a ProgramError that the caller must handle. ValueStream splits the loaded
 * bytes once, when it is built, and then hands the values out in file order.
 */
#include "records/player_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/save_trouble.h"
#include "platform/core/folders.h"
#include "platform/core/safe_write.h"
#include "records/records_state.h"
#include "records/records_view.h"

namespace {

// Returned by reference so that SetBeforeRenameHook can replace it; as a static inside the
// function it exists from the first call on.
BeforeRenameHook& RenameHook() {
  static BeforeRenameHook hook;
  return hook;
}

}  // namespace

bool PlayerNameRefused() {
  const QString name = Records.PlayerName.trimmed();
  return name.isEmpty() || name.compare(kFinishingName, Qt::CaseInsensitive) == 0;
}

QString PlayerFileStem(const QString& name) {
  if (!ValidPlayerName(name)) throw ProgramError(52, "Bad file name or number");
  return name.toLower();
}

QString PlayerFileStem() { return PlayerFileStem(Records.PlayerName); }

QString ScoreboardPath(const QString& name) { return App.UserFilesFolder + "/" + PlayerFileStem(name) + ".cbs"; }

QString OfflineScoreboardPath() { return App.AppDataFolder + "/" + PlayerFileStem() + ".cbsoff"; }

QString GameRecordPath() { return App.AppDataFolder + "/Duravozo.tmp"; }

// Modes other than 3 and 4 share the .cbk path, so a turn file must get its path from TurnFilePath
// instead.
QString GameBackupPath(int mode) {
  switch (mode) {
    case 3:
      return App.AppDataFolder + "/" + PlayerFileStem() + ".cbktmp";
    case 4:
      return App.AppDataFolder + "/" + PlayerFileStem() + ".cbkoff";
    default:
      return App.UserFilesFolder + "/" + PlayerFileStem() + ".cbk";
  }
}

QString TurnDataFolder() { return App.AppDataFolder + "/Turn Data"; }

QString TurnFilePath(int game, int round, int turn) {
  // Game 3, round 2, turn 7 of "Player" give "player~g3r2t7.cbt". The numbers are filled in before
  // the name is joined, so a percent sign in a name is not taken for a place holder.
  return TurnDataFolder() + "/" + PlayerFileStem() + QString("~g%1r%2t%3.cbt").arg(game).arg(round).arg(turn);
}

namespace {

// How the player knows the file, for the box that tells him it was not saved.
QString WhatThePlayerCallsIt(const QString& path) {
  if (path.endsWith(".cbs") || path.endsWith(".cbsoff") || path == GameRecordPath()) return "your scoreboard";
  return "your game";
}

}  // namespace

// Failure and success are both noted under the same words for the file. An empty location falls
// back to this function's own name with the path.
bool SavePlayerFile(const QString& path, const QByteArray& bytes, const QString& location) {
  const platform::WriteResult written = platform::WriteFileWhole(path, bytes, [&] {
    if (RenameHook()) RenameHook()(path);
  });
  if (!written) {
    TellSaveFailed(WhatThePlayerCallsIt(path), path, written,
                   location.isEmpty() ? Loc("Files:SavePlayerFile", path) : location);
    return false;
  }
  NoteSaved(bytes.size());
  NoteFileSaved(WhatThePlayerCallsIt(path));
  return true;
}

namespace {

// Something that is no file (a folder, a pipe, a link to nothing) stands
// where a file goes: it is moved aside whole, and the player learns what
// stood there and where it went, instead of a word on permissions.
void MoveAsideWhatStands(const QString& path, const QString& what, const QString& title) {
  const QString kind = platform::NotAFileKind(path);
  if (kind.isEmpty()) return;
  const QString aside = platform::SetAside(path, "in-the-way");
  if (aside.isEmpty()) return;  // the write that follows reports what it meets
  TheRecordsView().Logit(title);
  ShowMessage(kind.left(1).toUpper() + kind.mid(1) + " stood where Duravozo keeps " + what + "\r\n" + path +
                  "\r\n\r\n" + "It has been moved aside, unchanged, as\r\n" + aside,
              1, "OK", "", "", "", 1, title);
}

}  // namespace

void ClearWorkFileWay(const QString& path) { MoveAsideWhatStands(path, "its work file", "Work File Set Aside"); }

void ClearTurnFileWay(const QString& path) {
  MoveAsideWhatStands(path, "the turn file of this turn", "Turn File Set Aside");
}

void AppendToFile(const QString& path, const QByteArray& bytes) {
  if (path.trimmed().isEmpty()) throw ProgramError(52, "Bad file name or number");
  const platform::WriteResult written = platform::AppendToFileEnd(path, bytes);
  // Only a full disk is told apart, as 61; other failures become 75.
  if (!written)
    throw ProgramError(written.diskFull() ? 61 : 75, written.diskFull() ? "Disk full" : "Path/File access error");
}

QByteArray ReadWholeFile(const QString& path, qint64 limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // Only a file that is not there is "not found": a file that is there and
    // will not open says why (no permission to read it, a disk error).
    if (!QFileInfo::exists(path)) throw ProgramError(53, "File not found");
    throw ProgramError(75, "Path/File access error (" + file.errorString() + ")");
  }
  // Checked before readAll, so that an oversized file is never loaded; a file of exactly limit
  // bytes is accepted.
  if (file.size() > limit) throw ProgramError(7, "Out of memory");
  return file.readAll();
}

// Replaces the hook set before; an empty one turns the call off.
void SetBeforeRenameHook(BeforeRenameHook hook) { RenameHook() = std::move(hook); }

// " -42 " is trimmed, the sign moves at to 1, and v goes 0, 4, 42 before it is negated. A lone
// "-", a "+" or a decimal point fails, and value is then left as it was.
bool ParseWholeNumber(const QByteArray& text, std::int64_t* value) {
  const QByteArray t = text.trimmed();
  qsizetype at = 0;
  const bool negative = !t.isEmpty() && t[0] == '-';
  if (negative) at = 1;
  const qsizetype digits = t.size() - at;
  // Fifteen digits cannot overflow 64 bits, and Seed can hold them exactly in a double.
  if (digits < 1 || digits > 15) return false;
  std::int64_t v = 0;
  for (; at < t.size(); ++at) {
    const char c = t[at];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = negative ? -v : v;
  return true;
}

ValueStream::ValueStream(const QByteArray& text) {
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    // Only whole blank lines are dropped. An empty place between commas stays a value, so "5,,7"
    // gives three, and reading the second as a number fails.
    if (line.trimmed().isEmpty()) continue;
    for (const QByteArray& value : line.split(',')) values_.push_back(value);
  }
}

QByteArray ValueStream::Next() {
  if (AtEnd()) throw ProgramError(62, "Input past end of file");
  // The position moves on before the text is converted, so a value that fails to convert has still
  // been taken.
  return values_[next_++];
}

std::int16_t ValueStream::Int16() {
  std::int64_t v = 0;
  if (!ParseWholeNumber(Next(), &v)) throw ProgramError(13, "Type mismatch");
  // The range is tested in 64 bits before the cast: 40000 throws Overflow here instead of wrapping
  // to -25536.
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    throw ProgramError(6, "Overflow");
  return static_cast<std::int16_t>(v);
}

// Works as Int16 does with the wider range: 40000 passes, 3000000000 throws Overflow.
std::int32_t ValueStream::Int32() {
  std::int64_t v = 0;
  if (!ParseWholeNumber(Next(), &v)) throw ProgramError(13, "Type mismatch");
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw ProgramError(6, "Overflow");
  return static_cast<std::int32_t>(v);
}

double ValueStream::Seed() {
  std::int64_t v = 0;
  if (!ParseWholeNumber(Next(), &v)) throw ProgramError(13, "Type mismatch");
  return static_cast<double>(v);
}
