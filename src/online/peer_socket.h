#pragma once
// The one socket of the peer link, over Qt Network: a host listens and takes
// the first guest on the same object, which then stops listening; a guest
// connects. Its events go to the link's handlers (peer_events.h).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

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
  // The address of the connected peer, as the socket sees it.
  QString PeerAddress() const;
  // Reads the held input again after this long without a new byte.
  void ArmSettle(int ms);
  void StopSettle();

 private:
  void Adopt(QTcpSocket* socket);
  QTcpServer server_;
  QPointer<QTcpSocket> socket_;
  QTimer settle_;
  QTimer watch_;  // keeps the link watched while a message box is open
};

PeerSocket& PeerSocketNow();
