#pragma once
// The loopback protocol between the game and its forum server (moothall).
//
// The game sends four-letter commands, each followed at once by its argument;
// the server answers every message with at most one reply, and sends a reply
// only after the game's next message (the game's "ACK" is such a message).
// Each message travels as one line of UTF-8 text ended by a line feed, so that
// two messages that reach a socket together are still read as two.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace forum {

// The game's commands.
inline constexpr const char* kOpen = "OPEN";
inline constexpr const char* kConn = "CONN";
inline constexpr const char* kList = "LIST";
inline constexpr const char* kAddHost = "ADDH";
inline constexpr const char* kReserve = "RESV";
inline constexpr const char* kReinstate = "REIN";
inline constexpr const char* kRemove = "REMH";
inline constexpr const char* kShut = "SHUT";
// The go-ahead for the server's next reply; also the answer to "SHUT".
inline constexpr const char* kAck = "ACK";

// The server's replies.
inline constexpr const char* kInternetOpening = "ICON";
inline constexpr const char* kServerConnecting = "SERV";
inline constexpr const char* kAccessGranted = "ACCS";
inline constexpr const char* kScanning = "SCAN";
inline constexpr const char* kRetrieving = "RETR";
inline constexpr const char* kDone = "DONE";
inline constexpr const char* kFail = "FAIL";
inline constexpr const char* kFtpFail = "FTPFAIL";
inline constexpr const char* kListEnd = "<end filelist>";

// The server's first message on a new link proves that it is the program the
// game started: this word, then the one-time token that the game put into the
// server's environment under kTokenVariable.
inline constexpr const char* kTokenWord = "TOKN";
inline constexpr const char* kTokenVariable = "DURAVOZO_FORUM_TOKEN";

// The longest message either side accepts; a longer one breaks the link.
inline constexpr int kMaxMessageBytes = 4096;

// One message as it travels; nullopt for a text that cannot be framed
// (a line break or NUL inside, or longer than kMaxMessageBytes).
std::optional<QByteArray> FrameMessage(const QString& message);

// Collects the bytes of one socket and hands out whole messages in order.
class MessageReader {
 public:
  void Append(const QByteArray& bytes);
  // The next whole message, or nullopt when none has arrived yet.
  std::optional<QString> Next();
  // True once the peer sent more than kMaxMessageBytes without a line end.
  bool Overflowed() const { return overflowed_; }

 private:
  QByteArray buffer_;
  bool overflowed_ = false;
};

// A command split into its four-letter code and its argument. A message
// shorter than four characters is a code of its own with no argument.
struct Command {
  QString code;
  QString argument;
};
Command SplitCommand(const QString& message);

// The server's command line: the game code followed at once by the port.
struct ServerCommandLine {
  QString gameCode;
  int port = 0;
};
// nullopt for anything but exactly one argument made of a known game code
// (compared case-sensitively) and a port from 1 to 65535 in decimal digits.
std::optional<ServerCommandLine> ParseServerCommandLine(const QStringList& arguments);

// The command-line argument that starts a server for the game on this port.
QString ServerArgument(int port);

// True when the two tokens are equal, compared in a time that does not
// depend on where they differ.
bool SameToken(const QByteArray& a, const QByteArray& b);

}  // namespace forum
