/*
 * Keeps text values under backslash-separated keys in one file that several processes can share.
 * Reads call reloadIfChanged, which parses the file again only when its stamp or size differs, and
 * then answer from keys_. Changes go through mutate, which locks, reloads, applies the change and
 * saves, so that what another process wrote is kept. A Batch holds the lock and puts off saving
 * until the outermost one ends. The maps are indexed by folded names, while the entries keep a
 * spelling for display.
 */
#include "platform/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace platform {

namespace {

// The leading semicolon makes the loader skip this line.
const char kHeader[] = "; Larkmoor Games settings store: [key path] then \"value name\"=\"text\"";

QString DefaultStoreFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Larkmoor Games/registry.txt";
}

// Reads one quoted, escaped field starting at pos (which holds the quote).
std::optional<QString> TakeQuoted(const QString& line, int& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  int i = pos + 1;
  QString raw;
  while (i < line.size()) {
    const QChar c = line[i];
    // Both characters of an escape are copied together, so an escaped quote does not end the
    // field.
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

}  // namespace

struct RegistryStore::LockHolder {
  // A lock file older than ten seconds counts as left behind and may be taken over, so changes
  // under the lock should be brief.
  explicit LockHolder(const QString& path) : file(path) { file.setStaleLockTime(10000); }
  QLockFile file;
};

RegistryStore& RegistryStore::instance() {
  static RegistryStore store;
  return store;
}

RegistryStore::RegistryStore() : path_(DefaultStoreFile()) {}

void RegistryStore::setFile(const QString& path) {
  path_ = path;
  keys_.clear();
  // -1 differs from the stamp of a loaded file and from the 0 of a missing one, so the next access
  // loads the new file.
  loadedStamp_ = -1;
  loadedSize_ = -1;
}

QString RegistryStore::escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
          out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
          out += c;
    }
  }
  return out;
}

// Undoes escape. A lone backslash at the end or an unknown escape gives nullopt, and the loader
// then drops that line.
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
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        const QString hex = text.mid(i + 1, 2);
        bool ok = false;
        const int code = hex.toInt(&ok, 16);
        if (!ok || hex.size() != 2) return std::nullopt;
        out += QChar(code);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// Empty parts vanish, so "\A\\B\" and "A\B" name the same key, and the root becomes an empty
// string.
QString RegistryStore::normalise(const QString& key) {
  QStringList parts = key.split('\\', Qt::SkipEmptyParts);
  return parts.join('\\');
}

// Calls nest: only the first takes the lock file, waiting up to five seconds, and only the
// matching last unlock releases it. After a false result unlock must not be called for this
// attempt.
bool RegistryStore::lock() {
  if (lockDepth_ > 0) {
    ++lockDepth_;
    return true;
  }
  QDir().mkpath(QFileInfo(path_).absolutePath());
  lock_ = std::make_unique<LockHolder>(path_ + ".lock");
  if (!lock_->file.tryLock(5000)) {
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

void RegistryStore::reloadIfChanged() {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path_);
  if (::stat(native.constData(), &st) != 0) {
    // No file yet (or it was removed): an empty store.
    if (loadedStamp_ != 0) {
      // Clearing happens only on the change to a missing file. Keys that a Batch adds before the
      // first save would otherwise be lost at the next read.
      keys_.clear();
      loadedStamp_ = 0;
      loadedSize_ = 0;
    }
    return;
  }
  // A save replaces the file, so the inode helps to tell two versions apart that carry the same
  // time.
  const qint64 stamp = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec +
                       static_cast<qint64>(st.st_ino) * 7919LL;
  if (stamp == loadedStamp_ && st.st_size == loadedSize_) return;

  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) return;  // keep what we had
  const QString text = QString::fromUtf8(f.readAll());
  keys_.clear();
  Key* current = nullptr;
  const QStringList lines = text.split('\n');
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      const QString norm = normalise(QUrl::fromPercentEncoding(line.mid(1, line.size() - 2).toUtf8()));
      if (norm.isEmpty()) {
        // Values below an empty key path are dropped until the next header.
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
  QString text = QString(kHeader) + "\n";
  for (const auto& [folded, key] : keys_) {
    // Brackets, percent signs and line breaks are encoded, so a path fits on its header line; the
    // listed characters stay readable.
    text += "\n[" + QString::fromUtf8(QUrl::toPercentEncoding(key.path, " \\!$&'()*+,;=:@/-._~")) + "]\n";
    for (const auto& [fname, nv] : key.values)
      text += "\"" + escape(nv.first) + "\"=\"" + escape(nv.second) + "\"\n";
  }
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text.toUtf8());
  if (!f.commit()) return false;
  struct stat st {};
  // Taking the stamp of the file just written spares the next read from parsing it again.
  if (::stat(QFile::encodeName(path_).constData(), &st) == 0) {
    loadedStamp_ = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec +
                   static_cast<qint64>(st.st_ino) * 7919LL;
    loadedSize_ = st.st_size;
  }
  return true;
}

bool RegistryStore::mutate(const std::function<bool()>& change) {
  if (!lock()) return false;
  reloadIfChanged();
  bool ok = change();
  // A change that returns false, such as deleting a value that does not exist, writes nothing.
  // Inside a Batch a true result means only that the change is in memory.
  if (ok) {
    if (batchDepth_ > 0)
      batchDirty_ = true;
    else
      ok = save();
  }
  unlock();
  return ok;
}

// Creates the parents too: "A\B\C" makes "A", "A\B" and "A\B\C". Without them subkeys could not
// list "B" under "A". A key that exists keeps its first spelling.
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
  return mutate([&] {
    ensureKey(key);
    // Unlike the key path, the value name takes the spelling of the latest write.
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
  // The root cannot be deleted.
  if (norm.isEmpty()) return false;
  return mutate([&] {
    bool any = false;
    for (auto it = keys_.begin(); it != keys_.end();) {
      // The added backslash limits this to the key and what lies below it: deleting "A\B" takes
      // "A\B\C" but leaves "A\BC".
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
    // The prefix length comes from the folded key but cuts the displayed path, so fold must keep
    // the length. Under "A", the path "A\B" gives "B", while "A\B\C" leaves "B\C" and is skipped
    // as deeper.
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
    // The save must come before unlock, while other processes are still kept out.
    if (s.batchDirty_) s.save();
    s.batchDirty_ = false;
    s.unlock();
  }
}

}  // namespace platform
