/*
 * Answers HTTP requests on the loopback address from a table of bodies keyed by full path, and
 * builds the directory text and file bytes that such a table can hold. Each connection gathers its
 * bytes until a blank line ends the request head, then answer() logs the request and replies
 * according to the entry's status and mode. Everything runs on Qt signals, so nothing is accepted
 * or sent unless the owning thread's event loop turns. An entry must be in the table before its
 * request arrives.
 */
#include "tests/updater/area_server.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

AreaServer::AreaServer() : server_(new QTcpServer(this)) {
  server_->listen(QHostAddress::LocalHost, 0);
  // Kept because the server forgets its port once closed, and setListening() needs it to listen
  // there again.
  port_ = server_->serverPort();
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      socket->setParent(this);
      // One buffer per connection, since a request may arrive in several reads. It is freed with
      // the socket, which deletes itself after disconnecting.
      auto* buffer = new QByteArray;
      connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray request = buffer->left(end);
        buffer->remove(0, end + 4);
        answer(socket, request);
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

AreaServer::~AreaServer() = default;

quint16 AreaServer::port() const { return port_; }

void AreaServer::setListening(bool listening) {
  // Closing refuses new connections only; those already accepted carry on.
  if (!listening)
    server_->close();
  else if (!server_->isListening())
    server_->listen(QHostAddress::LocalHost, port_);
}
QString AreaServer::areaUrl() const { return QString("http://127.0.0.1:%1/area").arg(port()); }

ServedFile& AreaServer::serve(const QString& path, const QByteArray& body) {
  ServedFile& file = files_["/area/" + path];
  // Serving a path again drops its old mode, status and cut. The returned reference points into
  // the hash, so set its fields before another entry is added.
  file = ServedFile();
  file.body = body;
  return file;
}

void AreaServer::remove(const QString& path) { files_.remove("/area/" + path); }

void AreaServer::answer(QTcpSocket* socket, const QByteArray& request) {
  // "GET /area/a.exe HTTP/1.1" gives the method and the path; value() yields an empty string where
  // a word is missing.
  const QList<QByteArray> words = request.split('\n').value(0).trimmed().split(' ');
  const QString method = QString::fromLatin1(words.value(0));
  const QString path = QString::fromLatin1(words.value(1));
  requests << method + " " + path;
  auto send = [socket](const QByteArray& data) {
    socket->write(data);
    socket->flush();
  };
  if (!files_.contains(path)) {
    const QByteArray page = "<html><body>Not here</body></html>";
    send("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page.size()) +
         "\r\nConnection: close\r\n\r\n" + (method == "HEAD" ? QByteArray() : page));
    socket->disconnectFromHost();
    return;
  }
  // A copy, so a paced transfer keeps its body if the entry is replaced or removed meanwhile.
  const ServedFile file = files_[path];
  if (file.status != 200) {
    send("HTTP/1.1 " + QByteArray::number(file.status) +
         " Error\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(file.body.size()) +
         "\r\nConnection: close\r\n\r\n" + (method == "HEAD" ? QByteArray() : file.body));
    socket->disconnectFromHost();
    return;
  }
  // With a body of 1000 bytes and cutAt 300, a Short GET announces 300 while its HEAD announces
  // 1000; Stall and Drop announce 1000 and send 300.
  const qint64 announced = file.mode == ServedFile::Short && method == "GET" ? file.cutAt : file.body.size();
  QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
  if (!(method == "HEAD" && file.headWithoutSize)) head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
  send(head + "\r\n");
  if (method == "HEAD") {
    socket->disconnectFromHost();
    return;
  }
  switch (file.mode) {
    case ServedFile::Whole:
      send(file.body);
      socket->disconnectFromHost();
      break;
    case ServedFile::Short:
      send(file.body.left(file.cutAt));
      socket->disconnectFromHost();
      break;
    case ServedFile::Stall:
      send(file.body.left(file.cutAt));
      break;  // the connection stays open and silent
    case ServedFile::Drop:
      send(file.body.left(file.cutAt));
      socket->abort();
      break;
    case ServedFile::Paced: {
      // The timer belongs to the socket and the counter goes with the timer, so a client that
      // hangs up ends the transfer and frees both.
      auto* timer = new QTimer(socket);
      auto* sent = new qint64(0);
      connect(timer, &QObject::destroyed, [sent] { delete sent; });
      QPointer<QTcpSocket> guard(socket);
      connect(timer, &QTimer::timeout, socket, [guard, timer, sent, file] {
        if (!guard) return;
        // mid() shortens the last piece: 10000 bytes in pieces of 4096 go out as 4096, 4096 and
        // 1808, and then the connection closes.
        const QByteArray piece = file.body.mid(*sent, file.pieceBytes);
        guard->write(piece);
        guard->flush();
        *sent += piece.size();
        if (*sent >= file.body.size()) {
          timer->stop();
          guard->disconnectFromHost();
        }
      });
      timer->start(file.pieceMs);
      break;
    }
  }
}

QByteArray DirectoryText(const QList<QStringList>& records, const QString& first) {
  QByteArray text = first.toLatin1() + "\r\n";
  for (const QStringList& record : records) {
    QStringList quoted;
    for (const QString& field : record) quoted << "\"" + field + "\"";
    text += quoted.join(',').toLatin1() + "\r\n";
  }
  return text;
}

QStringList ItemRecord(const QString& name, const QString& version, int build, const QString& folder,
                       const QString& mainFile, const QByteArray& mainBody, const QString& altFile,
                       const QByteArray& altBody, const QString& code, int altMinBuild, const QString& packageFlag) {
  auto digest = [](const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
  };
  // Without an alternative file its size and digest stay as empty fields, so the later field keeps
  // its position.
  const bool hasAlt = !altFile.isEmpty();
  return {name,
          version,
          QString::number(build),
          folder,
          mainFile,
          altFile,
          "note",
          "0",
          "",
          QString::number(altMinBuild),
          QString::number(mainBody.size()),
          digest(mainBody),
          packageFlag,
          code,
          hasAlt ? QString::number(altBody.size()) : "",
          hasAlt ? digest(altBody) : "",
          ""};
}

QByteArray Body(int length, char seed) {
  QByteArray b(length, Qt::Uninitialized);
  // The seed alters only the low byte, so the state never starts at zero, from which the shifts
  // and XORs could produce nothing but zeros.
  quint32 x = 2463534242u ^ static_cast<quint8>(seed);
  for (int i = 0; i < length; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b[i] = static_cast<char>(x & 0xFF);
  }
  return b;
}
