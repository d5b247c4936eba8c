#pragma once
// The one socket of the peer link, over Qt Network: a host listens and takes
// the first guest on the same object, which then stops listening; a guest
// connects. Its events go to the link's handlers (peer_events.h), each once
// the socket's own signal has returned: a handler may pump events, open a
// box or close and drop this very socket, which Qt's code that raised the
// signal would go on using.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

class PeerSocket : public QObject {
 public:
  PeerSocket();
  // 0 closed, 2 listening, 6 connecting, 7 connected, 8 closing.
  int State() const;
  bool Listen(int port);
  // False when the local port cannot be taken.
  bool Connect(const QString& address, int port, int localPort);
  void Write(const QByteArray& bytes);
  // Closes without raising the close event: the link itself ends it.
  void Close();
  // A connection is held: connected, connecting, or closed by the peer and
  // not yet closed by the link.
  bool HoldsConnection() const { return socket_ != nullptr; }
  // The address of the connected peer, as the socket sees it.
  QString PeerAddress() const;
  // Reads the held input again after this long without a new byte.
  void ArmSettle(int ms);
  void StopSettle();

 private:
  void Adopt(QTcpSocket* socket);
  // Runs the link's handler of an event of the socket from the event loop,
  // unless that socket has been closed or replaced by then.
  void HandOn(std::function<void()> handler);
  QTcpServer server_;
  QPointer<QTcpSocket> socket_;
  int connection_ = 0;  // counts the sockets adopted and closed: a handed-on event is for its own
  QTimer settle_;
  QTimer watch_;  // keeps the link watched while a message box is open
};

PeerSocket& PeerSocketNow();
