#pragma once
// The forum directory's host entries and the location that names the
// directory, shared by the game and its forum server.
//
// A waiting host is one file whose name carries all its data:
//   192d168d0d7c54001XAnne.cbh
// the published address with each "." written "d", "c", the port the host
// listens on, the marker "X", the player's online name, and ".cbh" (".cbp"
// while a joining guest has reserved it). Any forum user can put files into
// the directory, so every name read from it is checked against this grammar
// before it reaches a path or an FTP command.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace forum {

inline constexpr const char* kGameCode = "CB";
inline constexpr const char* kHostExtension = ".cbh";
inline constexpr const char* kReservedExtension = ".cbp";

// The extensions of the entries of one game code.
struct EntryExtensions {
  QString host;      // a waiting host
  QString reserved;  // a host reserved by a joining guest
};
// The extensions of a game code (compared case-sensitively), nullopt for an unknown code.
std::optional<EntryExtensions> GameCodeExtensions(const QString& gameCode);

// A forum location: "host/folder/path:user:password". The first ":" ends the
// location part and the first "/" in it ends the host; the first ":" in the
// credentials ends the user name.
struct ForumLocation {
  QString host;
  QString path;  // "" for the account's login folder
  QString user;
  QString password;
};
ForumLocation ParseForumLocation(const QString& text);

// A location beginning "ftp." names an FTP site; any other names a shared folder.
bool IsFtpLocation(const QString& location);

// True for a dotted IPv4 address of four numbers from 0 to 255.
bool IsDottedAddress(const QString& text);
// True for a dotted address that another computer could reach this one at:
// not this computer's own loopback (127.x.x.x), nor 0.0.0.0 or 255.255.255.255.
bool IsPublishableAddress(const QString& dotted);

// An online name that can stand in an entry name: 1 to 40 printable
// characters, none of / \ : * ? " < > |, and no "..".
bool IsValidOnlineName(const QString& name);

// The parts of a well-formed entry name.
struct HostEntry {
  QString address;  // dotted
  int port = 0;
  QString name;
  bool reserved = false;  // ".cbp"
};

// The entry name of a waiting host; nullopt when the address is not
// publishable, the port is out of range or the name is not a valid online name.
std::optional<QString> ComposeHostEntry(const QString& address, int port, const QString& onlineName);

// The parts of an entry name in either form, or nullopt when the name does
// not follow the grammar exactly.
std::optional<HostEntry> ParseHostEntry(const QString& fileName);
inline bool IsHostEntryName(const QString& fileName) { return ParseHostEntry(fileName).has_value(); }

// The name with its last four characters replaced by ".cbp".
QString ReservedEntryName(const QString& name);
// The name with its last four characters replaced by ".cbh".
QString WaitingEntryName(const QString& name);

// The one line an entry file holds: "FN=" and the name in double quotes,
// without its line end.
QByteArray HostEntryLine(const QString& name);
// The entry file as the game writes it into a folder forum: the line and CR LF.
QByteArray HostEntryContent(const QString& name);
// The entry file as it is uploaded to an FTP forum: the line and LF. The
// upload is an ASCII transfer, which turns LF into the server's own line end.
QByteArray HostEntryUpload(const QString& name);

// The text of an entry name as a listing gives its bytes: UTF-8 where they
// are valid UTF-8, else one byte a character (as the code page of another
// program of the forum writes it). Only the bytes name the file on the site.
QString EntryNameText(const QByteArray& bytes);

// Reads a folder listing (one name a line, LF or CR LF) as it streams in and
// keeps only the names of waiting hosts, within fixed bounds whatever the
// folder holds: lines longer than any entry name are skipped unread, and at
// most kMaxListedEntries names are kept, those with a publishable address
// first, in the order the listing gives them. Each kept name keeps its own
// bytes; of two names whose bytes read as the same text only the first is
// kept, so that a listed text names one file.
class HostListingReader {
 public:
  static constexpr int kMaxListedEntries = 100;
  // The longest line looked at; an entry name is far shorter.
  static constexpr int kMaxLineBytes = 512;

  explicit HostListingReader(const QString& hostExtension) : extension_(hostExtension.toUtf8()) {}
  // The listing's bytes as they arrive.
  void Feed(const char* data, qsizetype size);
  // One name of a folder read by other means.
  void Take(const QString& name);
  // The kept names, once the listing has ended.
  QStringList Finish();
  // The bytes of each name that Finish gave, by its text.
  const QHash<QString, QByteArray>& ListedBytes() const { return listedBytes_; }

 private:
  void TakeLine();
  void Keep(const QString& name, const QByteArray& bytes);
  QByteArray extension_;
  QByteArray line_;
  bool skipping_ = false;  // inside a line longer than kMaxLineBytes
  QStringList reachable_;
  QStringList unreachable_;
  QHash<QString, QByteArray> bytes_;  // of every name kept so far
  QHash<QString, QByteArray> listedBytes_;
};

}  // namespace forum
