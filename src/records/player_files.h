#pragma once
// Where a player's files live, how they are written so that a crash never
// leaves half a file, and the reader of their comma-separated values.
//
// Every path is built from the current player's name in lower case, and only
// after the name has passed ValidPlayerName: a name that could step out of
// the data folders never reaches a path.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr const char* kCrLf = "\r\n";

// True while no file may be written under the player's name: the name is
// empty (after trimming) or the program is shutting down ("!!!Finishing!!!").
bool PlayerNameRefused();
// The current player's name in lower case, for a file name; a failure
// (Bad file name) when the name is not a valid player name.
QString PlayerFileStem();
QString PlayerFileStem(const QString& name);

// "<User Files>/<name>.cbs", and the session's offline copy in App Data.
QString ScoreboardPath(const QString& name);
QString OfflineScoreboardPath();
// "Duravozo.tmp" in App Data: the session's completed games.
QString GameRecordPath();
// The game backup of a mode: 1 (and 2) "<User Files>/<name>.cbk",
// 3 "<App Data>/<name>.cbktmp", 4 "<App Data>/<name>.cbkoff".
QString GameBackupPath(int mode);
// The folder of the turn files, and one turn file of the player.
QString TurnDataFolder();
QString TurnFilePath(int game, int round, int turn);

// Writes the whole file to a temporary file in the same folder and renames
// it over the old one; the old file is untouched unless the new one is
// complete. False when it could not be saved: the player has been told
// (once, until a save goes through) and the game goes on. location names
// the saving procedure for the log of an end from outside.
bool SavePlayerFile(const QString& path, const QByteArray& bytes, const QString& location = QString());
// A folder (or anything but a file) standing where a work file of the
// session is written is moved aside and the player told where, so that the
// work file can be written again.
void ClearWorkFileWay(const QString& path);
// The same for the turn file about to be written.
void ClearTurnFileWay(const QString& path);
// Appends to a file (the diagnostic file), creating it when missing.
void AppendToFile(const QString& path, const QByteArray& bytes);
// Reads a whole file; a failure when it cannot be read (File not found when
// it is not there, else the system's reason) and (Out of memory) when it is
// larger than limit bytes.
QByteArray ReadWholeFile(const QString& path, qint64 limit);

// Tests: runs between a player file's writing and its renaming.
using BeforeRenameHook = std::function<void(const QString& path)>;
void SetBeforeRenameHook(BeforeRenameHook hook);

// The values of a records file taken as one stream, separated by commas and
// line ends; blank lines carry no value. Each read takes the next value and
// fails (Input past end of file, Type mismatch, Overflow) when there is none,
// when it is not a whole decimal number, or when it does not fit.
class ValueStream {
 public:
  explicit ValueStream(const QByteArray& text);
  bool AtEnd() const { return next_ >= values_.size(); }
  std::int16_t Int16();
  std::int32_t Int32();
  // A seed: a whole number kept in a 64-bit float (at most 15 digits).
  double Seed();

 private:
  QByteArray Next();
  std::vector<QByteArray> values_;
  std::size_t next_ = 0;
};

// A whole decimal number (an optional "-" and digits, blanks around it
// allowed); false when the text is anything else or has more than 15 digits.
bool ParseWholeNumber(const QByteArray& text, std::int64_t* value);
