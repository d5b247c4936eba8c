#pragma once
// The registry stand-in: a hierarchical store of text values kept in one file
// under the user's configuration folder and shared by the game and the updater.
//
// Keys are backslash-separated paths ("Software\Larkmoor Games\Duravozo"),
// compared without regard to case like the registry's, and kept in the case in
// which they were first written. Every value is text. A write creates the key
// and every key above it. The file is replaced atomically (temporary file and
// rename) under a lock file, and re-read whenever another process changed it.

#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <map>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class RegistryStore {
 public:
  static RegistryStore& instance();

  // The file behind the store; tests point it elsewhere.
  void setFile(const QString& path);
  QString file() const { return path_; }

  std::optional<QString> readValue(const QString& key, const QString& name);
  // Returns false when the store could not be written.
  bool writeValue(const QString& key, const QString& name, const QString& value);
  bool keyExists(const QString& key);
  // Deletes the key with every subkey below it.
  bool deleteKey(const QString& key);
  bool deleteValue(const QString& key, const QString& name);
  bool createKey(const QString& key);
  QStringList subkeys(const QString& key);  // direct children, by name
  QList<QPair<QString, QString>> values(const QString& key);

  // What start-up found wrong with the store's file, if anything. A damaged
  // file (Unreadable: not a store written whole, empty or cut short; too
  // large; not a file) is kept aside under a new name (troubleFile) and the
  // store starts empty, as on a first run. A file that cannot be read
  // (CannotRead, for troubleReason) is left where it is, and the store
  // writes nothing over it while it stays so.
  enum class Trouble { None, Unreadable, TooLarge, NotAFile, CannotRead };
  Trouble trouble() const { return trouble_; }
  QString troubleFile() const { return troubleFile_; }
  QString troubleReason() const { return troubleReason_; }
  void clearTrouble() {
    trouble_ = Trouble::None;
    troubleFile_.clear();
    troubleReason_.clear();
  }
  // True while the store's file is there but cannot be read.
  bool readBlocked() const { return readBlocked_; }
  // Writes that failed since the store was opened (the file or its folder
  // cannot be written).
  int writeFailures() const { return writeFailures_; }
  // How often the file has been replaced since the program started.
  int fileWrites() const { return fileWrites_; }
  // The system's error number of the last failed write of the file (0: none).
  int lastWriteError() const { return lastWriteError_; }
  // The largest store read; a larger file is not one this program wrote.
  static constexpr qint64 kSizeLimit = 4 * 1024 * 1024;

  // Holds the lock and defers writing the file until the outermost batch ends,
  // so that saving many values costs one file replacement.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // The serialised form, as written to the file (for tests and exports).
  static QString escape(const QString& text);
  static std::optional<QString> unescape(const QString& text);

 private:
  RegistryStore();
  struct Key {
    QString path;                              // as first written
    std::map<QString, QPair<QString, QString>> values;  // folded name -> (name, value)
  };
  static QString fold(const QString& s) { return s.toCaseFolded(); }
  static QString normalise(const QString& key);
  bool lock();
  void unlock();
  void reloadIfChanged();
  static bool readable(const QByteArray& bytes);
  QString setAside(Trouble why);
  bool noteWriteFailure();
  bool save();
  bool mutate(const std::function<bool()>& change);
  void ensureKey(const QString& key);

  QString path_;
  std::map<QString, Key> keys_;  // folded path -> key
  qint64 loadedStamp_ = -1;
  qint64 loadedSize_ = -1;
  int batchDepth_ = 0;
  bool batchDirty_ = false;
  struct LockHolder;
  std::unique_ptr<LockHolder> lock_;
  int lockDepth_ = 0;
  Trouble trouble_ = Trouble::None;
  QString troubleFile_;
  QString troubleReason_;
  bool readBlocked_ = false;
  int writeFailures_ = 0;
  int fileWrites_ = 0;
  int lastWriteError_ = 0;
};

}  // namespace platform
