/*
 * Finds the folders the program works with and creates them where needed. Paths are passed through
 * cleanPath, so callers join names to them with a slash of their own.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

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

// The environment variable wins over the install layout. Without it, a program in /usr/bin gives
// /usr/share/duravozo.
QString DataFolder() {
  const QByteArray env = qgetenv("DURAVOZO_DATA_DIR");
  if (!env.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(env));
  return QDir::cleanPath(ProgramFolder() + "/../share/duravozo");
}

QString RuntimeFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath() + QString("/duravozo-%1").arg(::getuid());
  QDir().mkpath(base);
  QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return QDir::cleanPath(base);
}

bool MakeFolder(const QString& path) {
  if (path.isEmpty()) return false;
  QDir().mkpath(path);
  // The test decides, not mkpath: an existing folder succeeds, while a plain file of that name
  // fails.
  return QFileInfo(path).isDir();
}

}  // namespace platform
