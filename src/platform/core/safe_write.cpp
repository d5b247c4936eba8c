#include "platform/core/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Writes every byte, going on after a partial write or an interruption.
int WriteAll(int fd, const QByteArray& bytes) {
  const char* at = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    at += n;
    left -= n;
  }
  return 0;
}

// The folder's entry of a renamed file is on disk only once the folder is
// synced. A file system that cannot sync a folder has nothing more to do.
void SyncFolderOf(const QString& path) {
  const int dir = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// A link is replaced through: the file it names takes the new bytes.
QString TargetOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString target = info.symLinkTarget();
  return target.isEmpty() ? path : target;
}

QString TemporaryName(const QString& target) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString name = target + ".";
  for (int i = 0; i < 6; ++i) name += QChar(kLetters[QRandomGenerator::global()->bounded(62)]);
  return name;
}

}  // namespace

QString WriteResult::reason() const {
  if (error == 0) return QString();
  return QString::fromLocal8Bit(std::strerror(error)).toLower();
}

bool WriteResult::diskFull() const { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

WholeFileWriter::WholeFileWriter(const QString& path) : path_(path), target_(TargetOf(path)) {}

WholeFileWriter::~WholeFileWriter() { cancel(); }

bool WholeFileWriter::open() {
  if (fd_ >= 0) return true;
  error_ = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = TemporaryName(target_);
    fd_ = ::open(Native(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) {
      error_ = errno;
      temporary_.clear();
      return false;
    }
  }
  if (fd_ < 0) {
    error_ = EEXIST;
    temporary_.clear();
    return false;
  }
  // A file that is replaced keeps who may read it.
  struct stat old {};
  if (::stat(Native(target_).constData(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
  return true;
}

bool WholeFileWriter::write(const QByteArray& bytes) {
  if (error_ != 0) return false;
  if (fd_ < 0) {
    error_ = EBADF;
    return false;
  }
  error_ = WriteAll(fd_, bytes);
  return error_ == 0;
}

bool WholeFileWriter::commit(const std::function<void()>& beforeRename) {
  if (fd_ < 0 && error_ == 0) error_ = EBADF;
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
  if (fd_ >= 0) {
    // A file system may report a failed write only when the file is closed.
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
  }
  if (error_ == 0) {
    if (beforeRename) beforeRename();
    if (::rename(Native(temporary_).constData(), Native(target_).constData()) != 0) error_ = errno;
  }
  if (error_ != 0) {
    cancel();
    return false;
  }
  temporary_.clear();
  SyncFolderOf(target_);
  return true;
}

void WholeFileWriter::cancel() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.isEmpty()) {
    ::unlink(Native(temporary_).constData());
    temporary_.clear();
  }
}

WriteResult WriteFileWhole(const QString& path, const QByteArray& bytes, const std::function<void()>& beforeRename) {
  WholeFileWriter writer(path);
  if (writer.open() && writer.write(bytes)) writer.commit(beforeRename);
  return writer.result();
}

WriteResult AppendToFileEnd(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return WriteResult{errno};
  // Not synced: a log is written line by line, and a full disk refuses the
  // write itself.
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return WriteResult{error};
}

}  // namespace platform
