#include "platform/core/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// The folder, open for the calls that take a name relative to it.
class OpenFolder {
 public:
  explicit OpenFolder(const QString& folder)
      : fd_(folder.isEmpty() ? -1 : ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  }
  ~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int fd() const { return fd_; }
  // Hands the descriptor over (to a directory stream, which closes it).
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool Exists(int folder, const QByteArray& name) {
  struct stat info {};
  return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// A file system that knows no rename without replacing (some network
// shares): a hard link, which fails on an existing name, then the old name
// removed; without hard links, a rename once the new name is seen free.
bool RenameByLink(int folder, const QByteArray& from, const QByteArray& to) {
  if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
    if (::unlinkat(folder, from.constData(), 0) == 0) return true;
    ::unlinkat(folder, to.constData(), 0);
    return false;
  }
  switch (errno) {
    case EEXIST:
    case ENOENT:
    case EACCES:
    case EROFS:
    case ENAMETOOLONG:
    case ENOTDIR:
    case EXDEV:
      return false;
    default:
      break;
  }
  return !Exists(folder, to) && ::renameat(folder, from.constData(), folder, to.constData()) == 0;
}

}  // namespace

bool IsBaseName(const QByteArray& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

bool ForEachFileNamed(const QString& folder, const QByteArray& suffix,
                      const std::function<void(const QByteArray& name)>& take) {
  OpenFolder open(folder);
  if (open.fd() < 0) return false;
  DIR* stream = ::fdopendir(open.fd());
  if (!stream) return false;
  const int fd = open.release();
  while (const dirent* entry = ::readdir(stream)) {
    const QByteArray name(entry->d_name);
    if (!name.endsWith(suffix) || !IsBaseName(name)) continue;
    bool file = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      file = ::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    if (file) take(name);
  }
  ::closedir(stream);
  return true;
}

bool RenameFileNamed(const QString& folder, const QByteArray& from, const QByteArray& to) {
  if (!IsBaseName(from) || !IsBaseName(to)) return false;
  const OpenFolder open(folder);
  if (open.fd() < 0) return false;
  if (::renameat2(open.fd(), from.constData(), open.fd(), to.constData(), RENAME_NOREPLACE) == 0) return true;
  return errno == EINVAL && RenameByLink(open.fd(), from, to);
}

bool DeleteFileNamed(const QString& folder, const QByteArray& name) {
  if (!IsBaseName(name)) return false;
  const OpenFolder open(folder);
  return open.fd() >= 0 && ::unlinkat(open.fd(), name.constData(), 0) == 0;
}

}  // namespace platform
