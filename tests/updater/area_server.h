#pragma once
// A download area for the tests: a small HTTP/1.1 server on 127.0.0.1 (a free
// port) in the test's own thread, which the update manager's waits serve as
// they pump events. Each file can be served whole, paced, cut short, stalled
// or dropped, and HEAD can leave out the size.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

struct ServedFile {
  enum Mode {
    Whole,  // the body, at once
    Paced,  // the body in pieces of pieceBytes every pieceMs
    Short,  // a GET announces and sends only the first cutAt bytes
    Stall,  // announces the whole body, sends cutAt bytes, then nothing
    Drop,   // announces the whole body, sends cutAt bytes, then closes
  };
  QByteArray body;
  Mode mode = Whole;
  qint64 cutAt = 0;
  int pieceBytes = 4096;
  int pieceMs = 20;
  bool headWithoutSize = false;
  // Another status than 200 sends the body as that status's page, whole.
  int status = 200;
};

class AreaServer : public QObject {
  Q_OBJECT
 public:
  AreaServer();
  ~AreaServer() override;
  quint16 port() const;
  // Stops taking connections on the port (as an area that cannot be
  // reached), or takes them again on the same port.
  void setListening(bool listening);
  // The address of the download area ("http://127.0.0.1:<port>/area").
  QString areaUrl() const;
  // Serves body at /area/<path>.
  ServedFile& serve(const QString& path, const QByteArray& body);
  void remove(const QString& path);
  bool serves(const QString& path) const { return files_.contains("/area/" + path); }
  // "METHOD /path" of every request, in order.
  QStringList requests;

 private:
  void answer(QTcpSocket* socket, const QByteArray& request);
  QTcpServer* server_;
  quint16 port_ = 0;
  QHash<QString, ServedFile> files_;
};

// The text of a version directory: "Live" and one record of 17 fields per line.
QByteArray DirectoryText(const QList<QStringList>& records, const QString& first = "Live");
// A record for an item whose main (and alternative) file has these bodies; the
// sizes and SHA-256 go into their fields.
QStringList ItemRecord(const QString& name, const QString& version, int build, const QString& folder,
                       const QString& mainFile, const QByteArray& mainBody, const QString& altFile,
                       const QByteArray& altBody, const QString& code, int altMinBuild = 0,
                       const QString& packageFlag = "n");
// Deterministic bytes of a given length (a file body).
QByteArray Body(int length, char seed);
