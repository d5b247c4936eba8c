/*
 * Lets one copy hold a lock file and listen on a local socket, while other copies send it short
 * messages. The listening starts in acquire(), once the lock is settled, and acceptConnection()
 * then turns each known message into onWake or onClose. The sending side needs no lock: it
 * connects to the same path, writes one message and leaves.
 */
#include "platform/desktop/single_instance.h"

#include "platform/core/folders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cerrno>
#include <csignal>

namespace platform {

namespace {
// In bytes. The read takes one more than this, so a 40-byte message is cut to 17 and matches
// neither known text.
constexpr int kMaxMessage = 16;
}

const char* SingleInstance::wakeMessage() { return "WAKE\n"; }
const char* SingleInstance::closeMessage() { return "CLOSE\n"; }

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::lockPath() const { return RuntimeFolder() + "/" + name_ + ".lock"; }
QString SingleInstance::socketPath() const { return RuntimeFolder() + "/" + name_ + ".sock"; }

bool SingleInstance::acquire() {
  if (held()) return true;
  auto lock = std::make_unique<QLockFile>(lockPath());
  lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
  lockUnwritten_ = false;
  if (!lock->tryLock(0)) {
    if (lock->error() == QLockFile::LockFailedError) return false;  // another copy holds it
    // The lock file could not be written (a full disk, a read-only runtime
    // folder): that is no sign of another copy. One that runs answers on its
    // socket; when none does, this copy is the only one and goes on without
    // the lock.
    if (runningCopyAnswers()) return false;
    lockUnwritten_ = true;
    lock.reset();
  } else {
    lock_ = std::move(lock);
  }

  // Must follow the lock check: removing the socket file earlier would cut a running copy off from
  // later starts.
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(socketPath());  // left by a copy that died
  if (server_->listen(socketPath()))
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
  return true;
}

void SingleInstance::release() {
  if (server_) {
    server_->close();
    server_->deleteLater();
    server_ = nullptr;
  }
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
  lockUnwritten_ = false;
}

bool SingleInstance::held() const { return lock_ != nullptr || lockUnwritten_; }

void SingleInstance::acceptConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // A pending socket starts as the server's child; without the new parent it would be deleted
    // along with the server in release().
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      const QByteArray data = socket->read(kMaxMessage + 1);
      socket->disconnectFromServer();
      socket->deleteLater();
      if (data == wakeMessage() && onWake) onWake();
      if (data == closeMessage() && onClose) onClose();
    });
    // Covers a caller that leaves without sending anything, as runningCopyAnswers() does.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

bool SingleInstance::wakeRunningCopy(int timeoutMs) const { return sendToRunningCopy(wakeMessage(), timeoutMs); }

bool SingleInstance::askRunningCopyToClose(int timeoutMs) const { return sendToRunningCopy(closeMessage(), timeoutMs); }

bool SingleInstance::runningCopyAnswers(int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  const bool answered = socket.waitForConnected(timeoutMs);
  socket.abort();
  return answered;
}

// Reads the lock file without taking the lock, so the process named may already be gone.
qint64 SingleInstance::holderProcessId() const {
  QLockFile probe(lockPath());
  qint64 pid = 0;
  QString host, app;
  return probe.getLockInfo(&pid, &host, &app) ? pid : 0;
}

bool SingleInstance::processAlive(qint64 pid) {
  // Signal 0 delivers nothing and only tests for the process; EPERM means it exists under another
  // user. Without the check on pid, 0 would address the caller's own process group and count as
  // alive.
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool SingleInstance::sendToRunningCopy(const char* message, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(message);
  // True means the bytes were written, not that the other copy acted on them.
  const bool ok = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return ok;
}

}  // namespace platform
