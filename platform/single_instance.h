#pragma once
// One running copy per user: a lock file in the private runtime folder stands
// for the named mutex, and a local socket beside it lets a second start ask the
// running copy to come forward. Only the fixed wake message is accepted.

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

  // Takes the lock; true when this copy holds it afterwards.
  bool acquire();
  // Releases the lock and stops listening; later calls do nothing.
  void release();
  bool held() const;

  // Asks the copy that holds the lock to come forward; true when it answered.
  bool wakeRunningCopy(int timeoutMs = 2000) const;

  // Called on this copy when a second start asks it to come forward.
  std::function<void()> onWake;

  static const char* wakeMessage();

 private:
  void acceptConnection();
  QString lockPath() const;
  QString socketPath() const;

  QString name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace platform
