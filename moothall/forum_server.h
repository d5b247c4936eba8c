#pragma once
// The forum server's frame: the link back to the game, the one reply in
// flight at a time, the dispatch of the game's commands and the ways the
// program ends. The FTP work runs on a worker thread, one command after
// another, and hands its replies back to this thread.

#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <deque>
#include <functional>

#include "moothall/forum_protocol.h"
#include "moothall/ftp_directory.h"

namespace forum {

// What one command's FTP work produced: the replies in order, and whether
// the site failed, which ends the program after "FTPFAIL".
struct CommandResult {
  QStringList replies;
  bool siteFailed = false;
};

class ForumServer : public QObject {
  Q_OBJECT

 public:
  ForumServer(const ServerCommandLine& commandLine, const QByteArray& token, const QString& ftpConnectTo);
  ~ForumServer() override;

  // Links to the game on 127.0.0.1 and proves who this is; false when the
  // link could not be made (the program then ends).
  bool ServConnectGame();

 private:
  void OnDataArrival();
  void ServDispatch(const QString& message);
  // Queues one reply; it goes out as soon as the game has answered the one before.
  void ServReply(const QString& text);
  void Flush();
  void StartNextCommand();
  // Runs on the FTP thread; replyNow queues a reply at once, before the
  // command's work has ended.
  CommandResult RunCommand(const Command& command, const std::function<void(const QString&)>& replyNow);
  void CommandFinished(const CommandResult& result);
  void Shut();
  void SendNow(const QString& text);
  [[noreturn]] void EndNow(int code);

  int gamePort_;
  QByteArray token_;
  EntryExtensions extensions_;
  QTcpSocket socket_;
  QTimer linkWatch_;
  MessageReader reader_;

  std::deque<QString> outbox_;
  bool replyPending_ = false;  // a reply went out and the game has not answered yet
  std::deque<Command> commands_;
  bool commandRunning_ = false;
  bool ending_ = false;  // no further command: the program ends once its last reply is out

  QThread ftpThread_;
  QObject* ftpContext_ = nullptr;  // lives on ftpThread_; the FTP work runs in its events
  FtpDirectory ftp_;               // used on ftpThread_ only
};

}  // namespace forum
