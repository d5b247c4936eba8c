#pragma once
// One running copy per user: a lock file in the private runtime folder stands
// for the named mutex, and a local socket beside it lets a second start ask the
// running copy to come forward, and the update manager ask it to close in
// order. Only the fixed wake and close messages are accepted.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: the mutex name; the lock and socket are made from it.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the lock; true when this copy holds it afterwards. A lock file
  // that cannot be written (a full disk) while no copy answers on the socket
  // counts as held: this copy is the only one (lockUnwritten() tells).
  bool acquire();
  bool lockUnwritten() const { return lockUnwritten_; }
  // Releases the lock and stops listening; later calls do nothing.
  void release();
  bool held() const;

  // Asks the copy that holds the lock to come forward; true when it answered.
  bool wakeRunningCopy(int timeoutMs = 2000) const;
  // Asks the copy that holds the lock to close in order; true when it answered.
  bool askRunningCopyToClose(int timeoutMs = 2000) const;
  // True while a copy holds the lock and listens on its socket.
  bool runningCopyAnswers(int timeoutMs = 1000) const;
  // The process id that the lock file names (0 when none); the copy lets go
  // of its lock before its orderly end is over, so a watcher waits for both.
  qint64 holderProcessId() const;
  static bool processAlive(qint64 pid);

  // Called on this copy when a second start asks it to come forward.
  std::function<void()> onWake;
  // Called on this copy when another program asks it to close.
  std::function<void()> onClose;

  static const char* wakeMessage();
  static const char* closeMessage();

 private:
  void acceptConnection();
  bool sendToRunningCopy(const char* message, int timeoutMs) const;
  QString lockPath() const;
  QString socketPath() const;

  QString name_;
  std::unique_ptr<QLockFile> lock_;
  bool lockUnwritten_ = false;
  QLocalServer* server_ = nullptr;
};

}  // namespace platform
