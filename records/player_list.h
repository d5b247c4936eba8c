#pragma once
// The list of players: every scoreboard file "<name>.cbs" of the User Files
// folder is one player, at most twelve of them. Adding, renaming and removing
// a player act on the player's files under the lower-case name, and only for
// a name that passes the player-name grammar, so nothing is ever written
// outside the User Files folder.

#include <QString>
#include <QStringList>

inline constexpr int kMaxPlayers = 12;

// The scoreboard files in name order: only "<name>.cbs" whose name is a
// valid player name in lower case (the files this program writes); work
// copies and foreign files are not players.
QStringList ScoreboardFileNames();
// Deletes the work copies that self-play and online sessions leave in the
// App Data folder ("<name>.cbsoff", ".cbstmp", ".cbkoff", ".cbktmp") when a
// session ended without putting them back; not while such a session runs.
void DeleteLeftoverWorkCopies();
// "fred.cbs" gives "Fred": the first letter in upper case, the rest as it is.
QString DisplayNameOf(const QString& fileName);
// The display names of the first twelve scoreboard files.
QStringList ListedPlayers();
// True when a scoreboard of that name exists, letter case ignored.
bool PlayerExists(const QString& name);

// What a typed name is found to be, in the order the checks run.
enum class NameCheck { Ok, TooLong, Empty, HasSpace, Invalid, InUse };
// Checks a typed name for a new player (or a new name of the current one)
// and gives its stored form: trimmed, first letter upper case, the rest
// lower case ("fRED" becomes "Fred").
NameCheck CheckNewPlayerName(const QString& typed, QString* stored);

// Creates the new player's scoreboard, holding the separator alone; false
// when the name is refused or a file of that name exists already (it is left
// as it was).
bool AddPlayerFile(const QString& name);
// Moves the scoreboard and the game backup of one player to another name.
// Nothing moves unless the scoreboard moves: when the backup cannot follow,
// the scoreboard goes back, so no file is left behind under either name.
// False when nothing was moved.
bool MovePlayerFiles(const QString& from, const QString& to);
// Deletes the player's scoreboard and game backup.
void RemovePlayerFiles(const QString& name);
