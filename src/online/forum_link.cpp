/*
 * Starts the forum server program, accepts the connection it makes back and trades messages with
 * it, one command and one reply at a time. The socket handlers of LoopbackLink run only while
 * events are processed, so each wait here keeps pumping them. OnLinkData stores a reply in
 * ForumLink.ForumReply, clears Online.AwaitingReply and raises the arrival count; ForumExchange
 * sends, waits for that flag and then tells a reply from a lost link by the count. LocalIPClose
 * clears the Online flags and the sockets together.
 */
#include "online/forum_link.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/programs.h"
#include "foundation/app/waits.h"
#include "foundation/forum/forum_protocol.h"
#include "online/forum_view.h"
#include "online/online_state.h"
#include "online/session_view.h"
#include "platform/core/event_pump.h"

ForumLinkState ForumLink;

namespace {

// Connections that have not proved themselves yet; more are turned away.
constexpr std::size_t kMaxCandidates = 4;

// The listener and the one connection taken from it. A connection becomes
// the link only when its first message is the token of the server this game
// started; any other is closed at once.
class LoopbackLink : public QObject {
 public:
  explicit LoopbackLink(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackLink::OnNewConnection);
  }

  bool Listen(int port) {
    Close();
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), quint16(port))) return false;
    // With LocalIPPort 0 the system picks the port, so the number handed to the server has to be
    // read back from the listener.
    ForumLink.ListeningPort = server_.serverPort();
    return true;
  }
  bool Listening() const { return server_.isListening(); }
  bool Connected() const { return link_ && link_->state() == QAbstractSocket::ConnectedState; }
  bool Open() const { return Listening() || link_; }
  void SetToken(const QByteArray& token) { token_ = token; }

  bool Send(const QString& text) {
    const auto framed = forum::FrameMessage(text);
    if (!framed || !Connected()) return false;
    return link_->write(*framed) == framed->size();
  }

  void Close() {
    server_.close();
    for (auto& [socket, reader] : candidates_) socket->deleteLater();
    candidates_.clear();
    if (link_) {
      QTcpSocket* old = link_;
      link_ = nullptr;
      // Disconnected before abort(), whose signal would otherwise lead through OnLinkGone and
      // LocalIPClose back into Close. deleteLater is used because Close can run inside a signal of
      // this very socket.
      old->disconnect(this);
      old->abort();
      old->deleteLater();
    }
    reader_ = forum::MessageReader();
    token_.clear();
  }

  std::uint64_t Arrivals() const { return arrivals_; }

 private:
  void OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      // token_ is empty from Close until SetToken, and nothing can prove itself then. While four
      // candidates are held, a fifth connection is aborted.
      if (candidates_.size() >= kMaxCandidates || token_.isEmpty()) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      candidates_[socket] = forum::MessageReader();
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnCandidateData(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] { DropCandidate(socket); });
    }
  }

  void DropCandidate(QTcpSocket* socket) {
    // Erasing first makes a second call for the same socket, such as one from its disconnected
    // signal, return here.
    if (candidates_.erase(socket) == 0) return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }

  void OnCandidateData(QTcpSocket* socket) {
    auto found = candidates_.find(socket);
    if (found == candidates_.end()) return;
    forum::MessageReader& reader = found->second;
    reader.Append(socket->readAll());
    const auto first = reader.Next();
    // The token message may come in pieces: the candidate stays, its bytes kept in its reader,
    // until a whole message is there or the reader overflows.
    if (!first) {
      if (reader.Overflowed()) DropCandidate(socket);
      return;
    }
    const QByteArray proof = first->toUtf8();
    const QByteArray expected = QByteArray(forum::kTokenWord) + token_;
    if (!forum::SameToken(proof, expected)) {
      DropCandidate(socket);
      return;
    }
    // The started server has linked back: nobody else is let in.
    reader_ = std::move(reader);
    // reader refers into this map entry, so it had to be moved to reader_ before the erase; bytes
    // that followed the token go with it.
    candidates_.erase(found);
    socket->disconnect(this);
    // Closing the listener also ends the wait in LocalIPOpen, which watches Listening(). link_ is
    // set before this handler returns, so that wait finds it in place.
    server_.close();
    for (auto& [other, unused] : candidates_) {
      other->disconnect(this);
      other->abort();
      other->deleteLater();
    }
    candidates_.clear();
    link_ = socket;
    connect(socket, &QTcpSocket::readyRead, this, &LoopbackLink::OnLinkData);
    connect(socket, &QTcpSocket::disconnected, this, &LoopbackLink::OnLinkGone);
    connect(socket, &QTcpSocket::errorOccurred, this, &LoopbackLink::OnLinkGone);
    OnLinkData();  // a reply may have come with the token
  }

  void OnLinkData() {
    if (!link_) return;
    reader_.Append(link_->readAll());
    if (reader_.Overflowed()) {
      OnLinkGone();
      return;
    }
    while (auto message = reader_.Next()) {
      // A reply that arrives after the session was given up is dropped.
      if (!Online.MoothallRunning) continue;
      ++arrivals_;
      Online.AwaitingReply = false;
      ForumLink.ForumReply = *message;
    }
  }

  void OnLinkGone() {
    if (Online.MoothallRunning) LocalIPClose();
  }

  QTcpServer server_;
  std::map<QTcpSocket*, forum::MessageReader> candidates_;
  QPointer<QTcpSocket> link_;
  forum::MessageReader reader_;
  QByteArray token_;
  // Not reset by Close, so a count noted before the link was lost can still be compared with the
  // one after it.
  std::uint64_t arrivals_ = 0;
};

LoopbackLink& Link() {
  static QPointer<LoopbackLink> link;
  if (!link) link = new LoopbackLink(QCoreApplication::instance());
  return *link;
}

// The arrivals counted when the last message was sent.
std::uint64_t gArrivalsAtSend = 0;

bool ShuttingDown() { return QCoreApplication::closingDown() || App.ShutdownComplete; }

// Processes window events until done() holds, the time limit has passed or
// the program shuts down; returns done().
bool WaitUntil(const std::function<bool()>& done, int limitMs) {
  const std::uint32_t start = platform::TickCount();
  while (!done()) {
    if (ShuttingDown() || platform::TickCount() - start > std::uint32_t(limitMs)) return false;
    GoDoEvents();
    if (!done()) platform::YieldBriefly();
  }
  return true;
}

QByteArray NewToken() {
  // Eight 32-bit words are 256 random bits, written as 64 hex digits: plain ASCII that passes
  // unchanged through the environment and through UTF-8.
  quint32 words[8];
  QRandomGenerator::system()->fillRange(words);
  return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

void ForgetForumServer() {
  if (!ForumLink.MoothallTask) return;
  QProcess* process = ForumLink.MoothallTask;
  ForumLink.MoothallTask = nullptr;
  EndShelledProcess(process);
  process->deleteLater();
}

void LostForumLink() {
  LocalIPClose();
  ForumView& view = TheForumView();
  if (view.LogOpen()) {
    view.ClearLog();
    view.WriteLog("Lost connection with the Forum Server, please try later.");
  }
  Online.AwaitingReply = false;
  view.SetPointer(ForumPointer::Normal);
}

}  // namespace

void ResetForumLinkState() {
  // The server is ended first, because the assignment to ForumLink below drops MoothallTask, by
  // which it is found.
  ForgetForumServer();
  Link().Close();
  ForumLink = ForumLinkState{};
  gArrivalsAtSend = Link().Arrivals();
}

bool LocalIPListen(int port) {
  return Trap<bool>(Loc("Commcode:LocalIPListen", port), false, [&] {
    if (Link().Open()) LocalIPClose();
    if (Link().Listen(port)) return true;
    TheForumView().ShowBox("Could not initialize local IP port.\r\n\r\nIt is probably in use or invalid.",
                           "Initialization Failed");
    return false;
  });
}

bool LocalIPOpen() {
  return Trap<bool>(Loc("Commcode:LocalIPOpen"), false, [] {
    if (Link().Connected()) LocalIPClose();
    ForumLink.ForumReply.clear();
    // Without a listener the server could only link to a stranger: it is not started.
    if (!LocalIPListen(ForumLink.LocalIPPort)) return false;
    ForgetForumServer();
    const QByteArray token = NewToken();
    // Has to come after LocalIPListen, since Listen begins with Close, which wipes the token.
    Link().SetToken(token);
    QProcess* process =
        StartWatchedProgram(TheSessionView().ForumServerProgram(), {forum::ServerArgument(ForumLink.ListeningPort)},
                            {QString(forum::kTokenVariable) + "=" + QString::fromLatin1(token)});
    if (!process) {
      LocalIPClose();
      return false;
    }
    ForumLink.MoothallTask = process;
    // Set before the wait: OnLinkData drops messages while this is false, and a reply may come
    // right behind the token.
    Online.MoothallRunning = true;
    const QPointer<QProcess> started = process;
    // Ends when the listener closes, the process stops or is deleted, or the limit passes (10000
    // ms by default). The result is not used: a closed listener can also mean that the link was
    // closed, so Connected() decides below.
    WaitUntil([&] { return !Link().Listening() || !started || started->state() == QProcess::NotRunning; },
              ForumLink.LinkLimitMs);
    if (!Link().Connected()) {
      EndForumServer();
      return false;
    }
    return true;
  });
}

void LocalIPSend(const QString& text) {
  TrapVoid(Loc("Commcode:LocalIPSend", text), [&] {
    gArrivalsAtSend = Link().Arrivals();
    if (Link().Connected()) {
      // The reply to the message before may still be on its way; past the
      // limit the message goes anyway.
      if (Online.AwaitingReply) WaitUntil([] { return !Online.AwaitingReply; }, ForumLink.ReplyLimitMs);
      // Taken again after the wait, so that a late reply to the message before does not count as
      // the answer to this one.
      gArrivalsAtSend = Link().Arrivals();
      if (Link().Send(text)) {
        // Set before events are processed, because the reply may arrive in GoDoEvents and clear it
        // again.
        Online.AwaitingReply = true;
        GoDoEvents();
        return;
      }
    }
    LostForumLink();
  });
}

void LocalIPClose() {
  TrapVoid(Loc("Commcode:LocalIPClose"), [] {
    Online.MoothallRunning = false;
    Online.ForumOpen = false;
    Online.AwaitingReply = false;
    Link().Close();
  });
}

bool LocalIPConnected() { return Link().Connected(); }

bool ForumWaitPass(std::uint32_t since, int limitMs) {
  if (ShuttingDown() || platform::TickCount() - since > std::uint32_t(limitMs)) return false;
  GoDoEvents();
  platform::YieldBriefly();
  return true;
}

bool AwaitForumReply(int limitMs) {
  WaitUntil([] { return !Online.AwaitingReply; }, limitMs);
  // A cleared AwaitingReply does not prove a reply, since LocalIPClose clears it too. With 7
  // arrivals at the send, a reply makes 8 and gives true; a lost link leaves 7 and gives false.
  return Link().Arrivals() > gArrivalsAtSend;
}

bool ForumExchange(const QString& command, int limitMs) {
  Online.AwaitingReply = false;
  LocalIPSend(command);
  return AwaitForumReply(limitMs);
}

void EndForumServer() {
  ForgetForumServer();
  LocalIPClose();
}
