#include "platform/core/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>

#include "platform/core/folders.h"
#include "platform/core/safe_write.h"

namespace platform {

namespace {

const char kHeader[] = "; Larkmoor Games settings store: [key path] then \"value name\"=\"text\"";
// Stores written since the end line was added begin with this header and
// hold the end line: one without it was cut short. Older stores, with the
// header above, are read as they are.
const char kWholeHeader[] =
    "; Larkmoor Games settings store, whole up to its end line: [key path] then \"value name\"=\"text\"";
const char kEndLine[] = "; end of settings";

QString DefaultStoreFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Larkmoor Games/registry.txt";
}

// Reads one quoted, escaped field starting at pos (which holds the quote).
std::optional<QString> TakeQuoted(const QString& line, int& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  int i = pos + 1;
  QString raw;
  while (i < line.size()) {
    const QChar c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      raw += c;
      raw += line[i + 1];
      i += 2;
      continue;
    }
    if (c == '"') break;
    raw += c;
    ++i;
  }
  if (i >= line.size()) return std::nullopt;
  pos = i + 1;
  return RegistryStore::unescape(raw);
}

// A line as this store writes it: a comment, a key, or a value.
bool WholeLine(const QString& line) {
  if (line.isEmpty() || line.startsWith(';') || (line.startsWith('[') && line.endsWith(']'))) return true;
  int pos = 0;
  if (!TakeQuoted(line, pos) || pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  return TakeQuoted(line, pos) && pos == line.size();
}

}  // namespace

// The lock is the kernel's lock on the lock file, not the file's presence:
// it goes with the process that held it, however that process ended, so a
// lock file left behind by a killed writer is taken over at once.
struct RegistryStore::LockHolder {
  explicit LockHolder(const QString& path)
      : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
  ~LockHolder() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
  }
  bool tryLock(int waitMs) {
    if (fd < 0) return false;
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return false;
      if (waited.elapsed() >= waitMs) return false;
      QThread::msleep(5);
    }
    return true;
  }
  int fd;
};

RegistryStore& RegistryStore::instance() {
  static RegistryStore store;
  return store;
}

RegistryStore::RegistryStore() : path_(DefaultStoreFile()) {}

void RegistryStore::setFile(const QString& path) {
  path_ = path;
  keys_.clear();
  loadedStamp_ = -1;
  loadedSize_ = -1;
  clearTrouble();
  readBlocked_ = false;
  writeFailures_ = 0;
}

QString RegistryStore::escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
          out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
          out += c;
    }
  }
  return out;
}

std::optional<QString> RegistryStore::unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i].unicode()) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        const QString hex = text.mid(i + 1, 2);
        bool ok = false;
        const int code = hex.toInt(&ok, 16);
        if (!ok || hex.size() != 2) return std::nullopt;
        out += QChar(code);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

QString RegistryStore::normalise(const QString& key) {
  QStringList parts = key.split('\\', Qt::SkipEmptyParts);
  return parts.join('\\');
}

bool RegistryStore::lock() {
  if (lockDepth_ > 0) {
    ++lockDepth_;
    return true;
  }
  QDir().mkpath(QFileInfo(path_).absolutePath());
  lock_ = std::make_unique<LockHolder>(path_ + ".lock");
  if (!lock_->tryLock(5000)) {
    lock_.reset();
    return false;
  }
  lockDepth_ = 1;
  return true;
}

void RegistryStore::unlock() {
  if (lockDepth_ == 0) return;
  if (--lockDepth_ == 0) lock_.reset();
}

QString RegistryStore::setAside(Trouble why) {
  const QString aside = platform::SetAside(path_, "damaged");
  trouble_ = why;
  troubleFile_ = aside;
  return aside;
}

bool RegistryStore::readable(const QByteArray& bytes) {
  // Our own writer never leaves a store empty, and makes UTF-8 text without
  // control characters other than line ends; anything else is not a store
  // that was ever written whole.
  if (bytes.isEmpty()) return false;
  for (char c : bytes)
    if (c == '\0') return false;
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(bytes);
  if (decode.hasError()) return false;
  // A store cut short: within its header, or before its end line.
  const QString first = text.section('\n', 0, 0).remove('\r');
  for (const char* header : {kHeader, kWholeHeader})
    if (first != header && QString(header).startsWith(first) && !first.isEmpty()) return false;
  if (first == kWholeHeader && !text.contains(QString("\n") + kEndLine)) return false;
  // A store without the end line (an older one, or one written by hand) that
  // stops inside its last line was cut short there: that line is no line.
  if (!text.endsWith('\n') && !WholeLine(text.section('\n', -1).remove('\r'))) return false;
  // Some line must be a key or a comment: random bytes that happen to be
  // text have neither.
  for (const QString& raw : text.split('\n')) {
    const QString line = raw.endsWith('\r') ? raw.chopped(1) : raw;
    if (line.startsWith(';') || (line.startsWith('[') && line.endsWith(']'))) return true;
  }
  return text.trimmed().isEmpty();
}

void RegistryStore::reloadIfChanged() {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path_);
  if (!NotAFileKind(path_).isEmpty()) {
    // A folder (or anything but a file, a link to nothing among them) in
    // the store's place: set it aside so that the store can be written again.
    if (lock()) {
      if (!NotAFileKind(path_).isEmpty()) setAside(Trouble::NotAFile);
      unlock();
    }
  } else if (::stat(native.constData(), &st) == 0 && st.st_size > kSizeLimit) {
    if (lock()) {
      if (::stat(native.constData(), &st) == 0 && st.st_size > kSizeLimit) setAside(Trouble::TooLarge);
      unlock();
    }
  }
  if (::stat(native.constData(), &st) != 0) {
    // No file yet (or it was removed): an empty store.
    if (loadedStamp_ != 0) {
      keys_.clear();
      loadedStamp_ = 0;
      loadedSize_ = 0;
    }
    return;
  }
  const qint64 stamp = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec +
                       static_cast<qint64>(st.st_ino) * 7919LL;
  if (stamp == loadedStamp_ && st.st_size == loadedSize_) return;

  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) {
    // The store is there but cannot be read (its permissions): it is not
    // damaged, so it is left as it is, and nothing is written over it.
    if (!readBlocked_) {
      readBlocked_ = true;
      trouble_ = Trouble::CannotRead;
      troubleFile_ = path_;
      troubleReason_ = f.errorString().toLower();
    }
    return;  // keep what we had
  }
  readBlocked_ = false;
  // Up to the file's own size (a byte past the limit tells one too large):
  // a buffer of the whole limit for every reading would cost more than the reading.
  const QByteArray bytes = f.read(std::min(f.size(), kSizeLimit) + 1);
  f.close();
  if (bytes.size() > kSizeLimit || !readable(bytes)) {
    // Taking it for a first run would replace it at the next write: it is
    // kept aside under a new name, and the store starts empty.
    if (lock()) {
      // Another writer may have put a good store in its place meanwhile.
      bool stillDamaged = false;
      QFile again(path_);
      if (again.open(QIODevice::ReadOnly)) {
        const QByteArray now = again.read(std::min(again.size(), kSizeLimit) + 1);
        again.close();
        stillDamaged = now.size() > kSizeLimit || !readable(now);
        if (stillDamaged) setAside(now.size() > kSizeLimit ? Trouble::TooLarge : Trouble::Unreadable);
      }
      unlock();
      if (!stillDamaged) {
        loadedStamp_ = -1;
        reloadIfChanged();
        return;
      }
    }
    keys_.clear();
    loadedStamp_ = 0;
    loadedSize_ = 0;
    return;
  }
  const QString text = QString::fromUtf8(bytes);
  keys_.clear();
  Key* current = nullptr;
  const QStringList lines = text.split('\n');
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      const QString norm = normalise(QUrl::fromPercentEncoding(line.mid(1, line.size() - 2).toUtf8()));
      if (norm.isEmpty()) {
        current = nullptr;
        continue;
      }
      Key& k = keys_[fold(norm)];
      if (k.path.isEmpty()) k.path = norm;
      current = &k;
      continue;
    }
    if (!current) continue;
    int pos = 0;
    const auto name = TakeQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    const auto value = TakeQuoted(line, pos);
    if (!value || pos != line.size()) continue;  // a damaged line is dropped, the rest kept
    current->values[fold(*name)] = {*name, *value};
  }
  loadedStamp_ = stamp;
  loadedSize_ = st.st_size;
}

bool RegistryStore::save() {
  QString text = QString(kWholeHeader) + "\n";
  for (const auto& [folded, key] : keys_) {
    text += "\n[" + QString::fromUtf8(QUrl::toPercentEncoding(key.path, " \\!$&'()*+,;=:@/-._~")) + "]\n";
    for (const auto& [fname, nv] : key.values) text += "\"" + escape(nv.first) + "\"=\"" + escape(nv.second) + "\"\n";
  }
  text += QString("\n") + kEndLine + "\n";
  const WriteResult written = WriteFileWhole(path_, text.toUtf8());
  lastWriteError_ = written.error;
  if (!written) return noteWriteFailure();
  struct stat st {};
  if (::stat(QFile::encodeName(path_).constData(), &st) == 0) {
    loadedStamp_ = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec +
                   static_cast<qint64>(st.st_ino) * 7919LL;
    loadedSize_ = st.st_size;
  }
  return true;
}

bool RegistryStore::noteWriteFailure() {
  ++writeFailures_;
  return false;
}

bool RegistryStore::mutate(const std::function<bool()>& change) {
  if (!lock()) return noteWriteFailure();
  reloadIfChanged();
  if (readBlocked_) {
    // Writing now would replace the settings that could not be read.
    unlock();
    return false;
  }
  bool ok = change();
  if (ok) {
    if (batchDepth_ > 0) {
      batchDirty_ = true;
    } else {
      ++fileWrites_;
      ok = save();
    }
  }
  unlock();
  return ok;
}

void RegistryStore::ensureKey(const QString& key) {
  const QStringList parts = normalise(key).split('\\', Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    path = path.isEmpty() ? part : path + '\\' + part;
    Key& k = keys_[fold(path)];
    if (k.path.isEmpty()) k.path = path;
  }
}

std::optional<QString> RegistryStore::readValue(const QString& key, const QString& name) {
  reloadIfChanged();
  const auto it = keys_.find(fold(normalise(key)));
  if (it == keys_.end()) return std::nullopt;
  const auto v = it->second.values.find(fold(name));
  if (v == it->second.values.end()) return std::nullopt;
  return v->second.second;
}

bool RegistryStore::writeValue(const QString& key, const QString& name, const QString& value) {
  // A value already stored as it stands (its name spelt alike) is not
  // written again: the start-up stores many values that seldom change.
  reloadIfChanged();
  if (!readBlocked_) {
    const auto k = keys_.find(fold(normalise(key)));
    if (k != keys_.end()) {
      const auto v = k->second.values.find(fold(name));
      if (v != k->second.values.end() && v->second.first == name && v->second.second == value) return true;
    }
  }
  return mutate([&] {
    ensureKey(key);
    keys_[fold(normalise(key))].values[fold(name)] = {name, value};
    return true;
  });
}

bool RegistryStore::createKey(const QString& key) {
  return mutate([&] {
    ensureKey(key);
    return true;
  });
}

bool RegistryStore::keyExists(const QString& key) {
  reloadIfChanged();
  const QString norm = normalise(key);
  if (norm.isEmpty()) return true;  // the root always exists
  return keys_.count(fold(norm)) > 0;
}

bool RegistryStore::deleteKey(const QString& key) {
  const QString norm = fold(normalise(key));
  if (norm.isEmpty()) return false;
  return mutate([&] {
    bool any = false;
    for (auto it = keys_.begin(); it != keys_.end();) {
      if (it->first == norm || it->first.startsWith(norm + '\\')) {
        it = keys_.erase(it);
        any = true;
      } else {
        ++it;
      }
    }
    return any;
  });
}

bool RegistryStore::deleteValue(const QString& key, const QString& name) {
  return mutate([&] {
    const auto it = keys_.find(fold(normalise(key)));
    if (it == keys_.end()) return false;
    return it->second.values.erase(fold(name)) > 0;
  });
}

QStringList RegistryStore::subkeys(const QString& key) {
  reloadIfChanged();
  const QString norm = fold(normalise(key));
  QStringList out;
  for (const auto& [folded, k] : keys_) {
    const QString prefix = norm.isEmpty() ? QString() : norm + '\\';
    if (!folded.startsWith(prefix) || folded == norm) continue;
    const QString rest = k.path.mid(prefix.size());
    if (!rest.isEmpty() && !rest.contains('\\')) out << rest;
  }
  return out;
}

QList<QPair<QString, QString>> RegistryStore::values(const QString& key) {
  reloadIfChanged();
  QList<QPair<QString, QString>> out;
  const auto it = keys_.find(fold(normalise(key)));
  if (it == keys_.end()) return out;
  for (const auto& [f, nv] : it->second.values) out << nv;
  return out;
}

RegistryStore::Batch::Batch() {
  RegistryStore& s = instance();
  if (s.batchDepth_++ == 0) {
    s.batchDirty_ = false;
    s.lock();
  }
}

RegistryStore::Batch::~Batch() {
  RegistryStore& s = instance();
  if (--s.batchDepth_ == 0) {
    if (s.batchDirty_) {
      ++s.fileWrites_;
      s.save();
    }
    s.batchDirty_ = false;
    s.unlock();
  }
}

}  // namespace platform
