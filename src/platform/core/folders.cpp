/*
 * Resolves the base folders through Qt and tidies the paths with cleanPath, and deals with
 * whatever occupies a path where a file is wanted: NotAFileKind names it from its stat mode, and
 * SetAside renames it to the free name AsideName finds.
 */
#include "platform/core/folders.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString AppDataBase() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString DocumentsBase() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString ProgramFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString DataFolder() {
  const QByteArray env = qgetenv("DURAVOZO_DATA_DIR");
  if (!env.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(env));
  return QDir::cleanPath(ProgramFolder() + "/../share/duravozo");
}

QString RuntimeFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // Without a runtime location the user id keeps users apart: id 1000 gives duravozo-1000 in the
  // temporary folder.
  if (base.isEmpty()) base = QDir::tempPath() + QString("/duravozo-%1").arg(::getuid());
  QDir().mkpath(base);
  QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return QDir::cleanPath(base);
}

bool MakeFolder(const QString& path) {
  if (path.isEmpty()) return false;
  QDir().mkpath(path);
  // mkpath's result is not used; the check afterwards also refuses a path that something other
  // than a folder occupies.
  return QFileInfo(path).isDir();
}

QString AsideName(const QString& path, const QString& tag) {
  const QString base = path + "." + tag + "-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
  QString aside = base;
  // exists() follows links and is false for a dangling one, so isSymLink() is asked too; otherwise
  // the rename could replace that link. Taken names go on to -2, -3 and so on.
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = base + "-" + QString::number(n);
  return aside;
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something that is not a file";
}

}  // namespace

QString NotAFileKind(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat own {};
  // lstat looks at the entry itself, so a link reaches the tests below instead of being judged by
  // its target.
  if (path.isEmpty() || ::lstat(native.constData(), &own) != 0 || S_ISREG(own.st_mode)) return QString();
  if (!S_ISLNK(own.st_mode)) return KindOf(own.st_mode);
  struct stat target {};
  // A link that leads nowhere (or round in a circle) is no file either.
  if (::stat(native.constData(), &target) != 0) return "a link to nothing";
  if (S_ISREG(target.st_mode)) return QString();
  return QString("a link to ") + KindOf(target.st_mode);
}

QString SetAside(const QString& path, const QString& tag) {
  const QString aside = AsideName(path, tag);
  // A plain rename: it moves a folder standing in a file's place as well.
  if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) return QString();
  return aside;
}

}  // namespace platform
