#pragma once
// The version directory "updater6.con" of the download area: its fields, its
// reading into the item table, the two failures of the area, and the update
// check that ends in the list of items or in the question whether the update
// manager must first update itself.
//
// The file is comma-separated text: "Live", then one record of 17 fields per
// item (name, version, build, server folder, main file, alternative file,
// note, third build, third file, lowest build for the alternative file, main
// file's size, main file's SHA-256, package flag, item code, alternative
// file's size, alternative file's SHA-256, one unused field). An empty name
// ends the list.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "programs/updater/item_table.h"
#include "programs/updater/transfers.h"

namespace updater {

inline constexpr int kDirectoryFields = 17;
// The most of the directory that is fetched; the reader sees the file end
// there. Its records carry the size and SHA-256 of each download, so a
// directory of a dozen items is several kilobytes.
inline constexpr qint64 kDirectoryLimit = 64 * 1024;

enum class DirectoryOutcome { Read, Closed, NotFound };

// Reads the directory's text into rows 0 to 13 of the table: each item is
// placed by its name (see PlaceItem); a later item placed in a filled row
// replaces it. Fields that fail their own grammar mark the row Refused.
DirectoryOutcome ReadDirectoryText(const QByteArray& text, const QString& thisGameName, const QString& speechCode,
                                   ItemTable& items);

// The row of an item by its name, in this order: "Update" row 0, the game's
// own name row 3, the speech item that suits this system row 2, else the
// counter's next row (1, 2, 4, 5, ...). -1 when it would pass row 13.
int PlaceItem(const QString& name, const QString& thisGameName, const QString& speechCode, int* counter);

// The grammars that fields from the directory must meet before they reach a
// label, a path, an address, the work list or a settings key.
bool IsValidItemName(const QString& name);
bool IsValidServerFolder(const QString& folder);
bool IsValidAreaFileName(const QString& name);

// Fetches the first kDirectoryLimit characters of the directory from the
// download area, after letting the window's events run once; nullopt when
// no HTTP answer came. A record that the limit cuts before its last field
// makes the area not found; one cut in its last field, or a cut between
// records, ends the list there.
std::optional<AreaReply> FetchVersionDirectory();
// Fetches and reads the directory into the table, or ends the program with
// "Download Area Closed" or "Download Area Not Found".
void ReadVersionDirectory();
// The update check: the directory, the installed versions, the status, the
// sizes and the list; then the update manager's own update when one is due.
void CheckForUpdates();

}  // namespace updater
