#pragma once
// The forum session and this side's host entry. A location beginning "ftp."
// is an FTP forum, whose every step is a command to the forum server over
// the loopback link; any other location is a shared folder whose entry files
// the game writes, renames and deletes itself. Every entry name is checked
// against the entry grammar before it reaches a command or a path.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The port a forum host waits on for its guest.
inline constexpr int kForumHostPort = 54001;

struct ForumSessionState {
  QString ActiveForumLocation;  // the location in force for the present session
  QString OwnHostEntry;         // this side's entry name (".cbh" form), "" until composed
  int HostPort = kForumHostPort;
  // The online window's "Be A Host" request is under way; its Cancel clears it.
  bool HostRequestActive = false;
  // The folder forum's last listing: the bytes of each listed entry's file
  // name, by the name's text (HostListingReader::ListedBytes).
  QHash<QString, QByteArray> ListedEntryBytes;
};

extern ForumSessionState Forum;
void ResetForumSessionState();

// The forum location in force: the player's private forum when chosen,
// else the built-in one (a setting of the program key whose default names
// the maker's FTP site and account).
QString ForumLocationInForce();
QString BuiltInForumLocation();
// Makes the location's password known as a secret, so that it never shows
// in a log, a diagnostic file or an export.
void NoteForumAccount(const QString& location);

bool IsFtpForum();

// Starts the forum server and sends "OPEN" with the location.
void FTPOpen();
// The waiting hosts in the folder forum's folder, chosen from the names of
// its files as the forum server chooses them from an FTP listing; nullopt
// when the folder cannot be read. A name that is no UTF-8 is given as the
// text of its bytes (forum::EntryNameText), and the entry operations below
// reach it by those bytes.
std::optional<QStringList> ListFolderHosts();
// Publishes this side as a waiting host; true when the entry is there.
bool FTPAddHost();
// The reserved form of an entry name.
QString FTPBackupName(const QString& name);
// Reserves a listed host's entry for this guest; true when it is now reserved.
bool FTPReserveHost(const QString& name);
// Puts this host's reserved entry back in the list; true when it is listed again.
bool FTPReInstateHost(const QString& name);
// Removes an entry; a waiting entry's name removes its reserved form too.
void FTPRemoveHost(const QString& name);
// Ends the forum session: this side's entry is removed while it waits as
// host, the forum server is told "SHUT" and ended, the link closed.
void FTPClose();
