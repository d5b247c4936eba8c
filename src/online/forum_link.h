#pragma once
// The game's end of the loopback link to the forum server (moothall).
//
// The game listens on 127.0.0.1, starts the server with "CB" and the port,
// and takes the first connection that proves itself with the one-time token
// the server was given in its environment; the listener then closes. Over
// the link the game sends one message at a time and waits for the reply;
// every wait has a time limit and ends when the link is lost or the program
// shuts down.

#include <QPointer>
#include <QString>
#include <cstdint>

class QProcess;

inline constexpr int kForumLoopbackPort = 54000;

struct ForumLinkState {
  QString ForumReply;                    // the last reply of the forum server
  int LocalIPPort = kForumLoopbackPort;  // the port to listen on; 0 takes any free port
  int ListeningPort = 0;                 // the port actually listened on
  QPointer<QProcess> MoothallTask;       // the forum server this game started
  int ReplyLimitMs = 60000;              // how long a reply of the forum server is awaited
  int LinkLimitMs = 10000;               // how long the started server may take to link back
};

extern ForumLinkState ForumLink;
// Ends a forum server still running, closes the link and forgets the state.
void ResetForumLinkState();

// Makes the link listen on the port; shows "Initialization Failed" and
// returns false when it cannot.
bool LocalIPListen(int port);
// Opens the link: listens, starts the forum server and waits until it has
// linked back. True when the link stands (MoothallRunning is then set).
bool LocalIPOpen();
// Sends one message, first waiting for the reply to the one before. A link
// that is gone is closed and, while the online window is open, its log says so.
void LocalIPSend(const QString& text);
// Closes the link; clears MoothallRunning, ForumOpen and AwaitingReply.
void LocalIPClose();

// True while the link to the started forum server stands.
bool LocalIPConnected();
// Waits until the reply to the last message has arrived; false when the
// link was lost, the wait ran past its limit or the program is shutting down.
bool AwaitForumReply(int limitMs);
// One exchange of the forum client: AwaitingReply cleared, the command sent
// and its reply awaited. True when a reply came (it is in ForumReply).
bool ForumExchange(const QString& command, int limitMs);
// One pass of a bounded forum wait begun at the tick count since: false once
// the limit has passed or the program is shutting down, else the pending
// events are processed and true is returned.
bool ForumWaitPass(std::uint32_t since, int limitMs);
// Ends the forum server this game started (after "SHUT" or when it no
// longer answers) and closes the link.
void EndForumServer();
