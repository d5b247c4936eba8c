#include "moothall/forum_server.h"

#include <QHostAddress>
#include <cstdio>
#include <cstdlib>

namespace forum {

namespace {

// The link watch: a game that closed the link or ended without "SHUT" ends
// the server within this time.
constexpr int kLinkWatchMs = 200;
constexpr int kConnectLimitMs = 5000;
// How long "SHUT" waits for the FTP site to take its leave.
constexpr int kShutLimitMs = 2000;

bool IsFtpCommand(const QString& code) {
  for (const char* word : {kOpen, kConn, kList, kAddHost, kRemove, kReinstate, kReserve})
    if (code == QLatin1String(word)) return true;
  return false;
}

QString ReplyFor(FtpOutcome outcome) { return outcome == FtpOutcome::Done ? kDone : kFail; }

}  // namespace

ForumServer::ForumServer(const ServerCommandLine& commandLine, const QByteArray& token, const QString& ftpConnectTo)
    : gamePort_(commandLine.port), token_(token), extensions_(*GameCodeExtensions(commandLine.gameCode)) {
  ftp_.SetConnectTo(ftpConnectTo);
  ftpContext_ = new QObject;
  ftpContext_->moveToThread(&ftpThread_);
  connect(&ftpThread_, &QThread::finished, ftpContext_, &QObject::deleteLater);
  ftpThread_.start();

  linkWatch_.setInterval(kLinkWatchMs);
  connect(&linkWatch_, &QTimer::timeout, this, [this] {
    if (socket_.state() != QAbstractSocket::ConnectedState) EndNow(0);
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &ForumServer::OnDataArrival);
  connect(&socket_, &QTcpSocket::disconnected, this, [this] { EndNow(0); });
}

ForumServer::~ForumServer() {
  ftpThread_.quit();
  ftpThread_.wait();
}

bool ForumServer::ServConnectGame() {
  socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(gamePort_));
  if (!socket_.waitForConnected(kConnectLimitMs)) return false;
  const auto proof = FrameMessage(QString(kTokenWord) + QString::fromLatin1(token_));
  if (!proof || socket_.write(*proof) != proof->size()) return false;
  linkWatch_.start();
  return true;
}

void ForumServer::OnDataArrival() {
  reader_.Append(socket_.readAll());
  if (reader_.Overflowed()) EndNow(1);
  while (auto message = reader_.Next()) ServDispatch(*message);
}

void ForumServer::ServDispatch(const QString& message) {
  const Command command = SplitCommand(message);
  // "SHUT" is carried out at once, whatever replies still wait their turn.
  if (command.code == QLatin1String(kShut)) {
    Shut();
    return;
  }
  // Any other message from the game is the go-ahead for the next reply.
  replyPending_ = false;
  Flush();
  if (IsFtpCommand(command.code)) {
    commands_.push_back(command);
    StartNextCommand();
  }
}

void ForumServer::ServReply(const QString& text) {
  outbox_.push_back(text);
  Flush();
}

void ForumServer::Flush() {
  if (!replyPending_ && !outbox_.empty()) {
    SendNow(outbox_.front());
    outbox_.pop_front();
    replyPending_ = true;
  }
  if (ending_ && outbox_.empty() && !commandRunning_) EndNow(1);
}

void ForumServer::SendNow(const QString& text) {
  if (socket_.state() != QAbstractSocket::ConnectedState) return;  // the link watch ends the program
  if (const auto framed = FrameMessage(text)) socket_.write(*framed);
}

void ForumServer::StartNextCommand() {
  if (commandRunning_ || ending_ || commands_.empty()) return;
  const Command command = commands_.front();
  commands_.pop_front();
  commandRunning_ = true;
  // The first reply of these two tells the game that the work has begun.
  if (command.code == QLatin1String(kOpen)) ServReply(kInternetOpening);
  if (command.code == QLatin1String(kConn)) ServReply(kScanning);
  QMetaObject::invokeMethod(
      ftpContext_,
      [this, command] {
        // A reply that tells the game about a long step goes out before the step.
        const auto replyNow = [this](const QString& text) {
          QMetaObject::invokeMethod(
              this, [this, text] { ServReply(text); }, Qt::QueuedConnection);
        };
        const CommandResult result = RunCommand(command, replyNow);
        QMetaObject::invokeMethod(
            this, [this, result] { CommandFinished(result); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

// Runs on the FTP thread.
CommandResult ForumServer::RunCommand(const Command& command, const std::function<void(const QString&)>& replyNow) {
  CommandResult out;
  const QString& code = command.code;
  const QString& name = command.argument;
  auto fail = [&out] {
    out.siteFailed = true;
    return out;
  };
  if (code == QLatin1String(kOpen)) {
    if (!ftp_.OpenSession()) return fail();
    // The login takes seconds: the game says that it is connecting meanwhile.
    replyNow(kServerConnecting);
    // A refused login gets no further reply: the game gives up waiting.
    if (ftp_.Connect(ParseForumLocation(name), extensions_) == FtpOutcome::Done) out.replies << kAccessGranted;
  } else if (code == QLatin1String(kConn)) {
    // A missing forum folder is no failure of the site: the folder then
    // lists no host and takes no entry.
    if (ftp_.EnterForumFolder() == FtpOutcome::Failed) return fail();
    out.replies << kRetrieving;
  } else if (code == QLatin1String(kList)) {
    QStringList names;
    if (ftp_.ListHosts(&names) == FtpOutcome::Failed) return fail();
    out.replies = names;
    out.replies << kListEnd;
  } else if (code == QLatin1String(kAddHost)) {
    const FtpOutcome added = ftp_.AddHost(name);
    if (added == FtpOutcome::Failed) return fail();
    out.replies << ReplyFor(added);
  } else if (code == QLatin1String(kReserve) || code == QLatin1String(kReinstate)) {
    if (!name.endsWith(extensions_.host)) {
      out.replies << kFail;
      return out;
    }
    const QString reserved = ReservedEntryName(name);
    const FtpOutcome renamed =
        code == QLatin1String(kReserve) ? ftp_.Rename(name, reserved) : ftp_.Rename(reserved, name);
    if (renamed == FtpOutcome::Failed) return fail();
    out.replies << ReplyFor(renamed);
  } else if (code == QLatin1String(kRemove)) {
    // The entry goes in whichever form it stands: done when either was there.
    const FtpOutcome plain = ftp_.Delete(name);
    if (plain == FtpOutcome::Failed) return fail();
    const QString reserved = ReservedEntryName(name);
    const FtpOutcome held = reserved == name ? FtpOutcome::Refused : ftp_.Delete(reserved);
    if (held == FtpOutcome::Failed) return fail();
    out.replies << (plain == FtpOutcome::Done || held == FtpOutcome::Done ? kDone : kFail);
  }
  return out;
}

void ForumServer::CommandFinished(const CommandResult& result) {
  commandRunning_ = false;
  for (const QString& reply : result.replies) ServReply(reply);
  if (result.siteFailed) {
    commands_.clear();
    ending_ = true;
    ServReply(kFtpFail);
    return;
  }
  StartNextCommand();
}

void ForumServer::Shut() {
  outbox_.clear();
  commands_.clear();
  ending_ = true;
  auto leave = [this] {
    SendNow(kAck);
    EndNow(0);
  };
  if (commandRunning_) leave();  // a command still blocks on the site: no orderly goodbye to it
  commandRunning_ = true;
  QMetaObject::invokeMethod(
      ftpContext_,
      [this, leave] {
        ftp_.Close();
        QMetaObject::invokeMethod(this, leave, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  QTimer::singleShot(kShutLimitMs, this, leave);
}

void ForumServer::EndNow(int code) {
  if (socket_.state() == QAbstractSocket::ConnectedState) {
    socket_.flush();
    socket_.waitForBytesWritten(1000);
    socket_.disconnectFromHost();
  }
  // The FTP thread may be inside a blocking call: the process ends at once.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace forum
