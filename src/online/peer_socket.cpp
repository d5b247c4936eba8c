/*
 * Wraps one TCP link that is either hosted or dialled. Listen and Connect both drop the old link
 * first, and an accepted or dialled socket then goes through Adopt, which wires its signals to the
 * Winsock_ handlers. Connect, close and error events are queued through HandOn and carry a
 * connection number, so those left over from an earlier socket are discarded.
 */
#include "online/peer_socket.h"

#include <QHostAddress>

#include "online/peer_events.h"
#include "online/peer_link.h"

PeerSocket::PeerSocket() {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* pending = server_.nextPendingConnection()) {
      // One guest at a time: the listening end becomes the connected one.
      if (State() != kSocketListening) {
        pending->abort();
        pending->deleteLater();
        continue;
      }
      // Closing the server before adopting ends the listening state, so a further guest pending in
      // this loop is aborted.
      server_.close();
      Adopt(pending);
      Winsock_ConnectionRequest();
    }
  });
  settle_.setSingleShot(true);
  connect(&settle_, &QTimer::timeout, this, [] { ProcessHeldInput(); });
  watch_.setInterval(5);
  connect(&watch_, &QTimer::timeout, this, [] { EventCatcher_Timer(); });
}

int PeerSocket::State() const {
  // A socket the peer has closed falls through to the server check and reads as closed, though
  // socket_ stays set until Close.
  if (socket_) {
    switch (socket_->state()) {
      case QAbstractSocket::ConnectedState:
        return kSocketConnected;
      case QAbstractSocket::HostLookupState:
      case QAbstractSocket::ConnectingState:
        return kSocketConnecting;
      case QAbstractSocket::ClosingState:
        return kSocketClosing;
      default:
        break;
    }
  }
  return server_.isListening() ? kSocketListening : kSocketClosed;
}

bool PeerSocket::Listen(int port) {
  // The old link goes even when the port is then rejected.
  Close();
  if (port < 1 || port > 65535) return false;
  return server_.listen(QHostAddress::AnyIPv4, static_cast<quint16>(port));
}

bool PeerSocket::Connect(const QString& address, int port, int localPort) {
  Close();
  auto* socket = new QTcpSocket(this);
  // A localPort outside 1 to 65535 skips the bind, leaving the system to pick one.
  if (localPort > 0 && localPort <= 65535 &&
      !socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(localPort), QAbstractSocket::DontShareAddress)) {
    delete socket;
    return false;
  }
  Adopt(socket);
  socket->connectToHost(address, static_cast<quint16>(port));
  return true;
}

void PeerSocket::Adopt(QTcpSocket* socket) {
  socket_ = socket;
  ++connection_;
  socket->setParent(this);
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  watch_.start();
  // The socket's signals only take what came and hand it on.
  connect(socket, &QTcpSocket::connected, this, [this] { HandOn([] { Winsock_Connect(); }); });
  connect(socket, &QTcpSocket::readyRead, this, [socket] {
    if (socket->bytesAvailable() > 0) Winsock_DataArrival(socket->readAll());
  });
  connect(socket, &QTcpSocket::disconnected, this, [this] { HandOn([] { Winsock_Close(); }); });
  connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The peer's close arrives as the close event as well.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    // Qt numbers refusal 0, so it is mapped apart to Winsock's 10061; host not found, 2, becomes
    // 10002.
    const int number = error == QAbstractSocket::ConnectionRefusedError ? 10061 : 10000 + static_cast<int>(error);
    HandOn([number] { Winsock_Error(number); });
  });
}

void PeerSocket::HandOn(std::function<void()> handler) {
  QMetaObject::invokeMethod(
      this,
      [this, connection = connection_, handler = std::move(handler)] {
        // An event queued under connection 1 is dropped once Close has raised the count to 2.
        if (connection == connection_) handler();
      },
      Qt::QueuedConnection);
}

void PeerSocket::Write(const QByteArray& bytes) {
  // Bytes written while not connected are dropped silently, not kept for later.
  if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
    socket_->write(bytes);
    socket_->flush();
  }
}

void PeerSocket::Close() {
  settle_.stop();
  watch_.stop();
  server_.close();
  if (QTcpSocket* s = socket_) {
    socket_ = nullptr;
    ++connection_;
    // Disconnecting first keeps abort from raising the close event; deletion is deferred because a
    // signal of this socket may still be running.
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }
}

QString PeerSocket::PeerAddress() const {
  if (!socket_) return {};
  QHostAddress a = socket_->peerAddress();
  bool ok = false;
  // An IPv4 address mapped into IPv6 converts too, and is shown in dotted form.
  const quint32 v4 = a.toIPv4Address(&ok);
  return ok ? QHostAddress(v4).toString() : a.toString();
}

void PeerSocket::ArmSettle(int ms) { settle_.start(ms); }
void PeerSocket::StopSettle() { settle_.stop(); }

PeerSocket& PeerSocketNow() {
  static PeerSocket* socket = new PeerSocket;  // lives as long as the program
  return *socket;
}
