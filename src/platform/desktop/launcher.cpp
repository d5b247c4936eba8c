/*
 * Launches programs detached and passes URLs to the desktop, reporting refusal or failure as
 * false.
 */
#include "platform/desktop/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace platform {

bool StartProgram(const QString& absolutePath, const QStringList& args, const QString& workDir) {
  const QFileInfo info(absolutePath);
  // A bare name such as "tool" is refused, so no search path decides what runs.
  if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) return false;
  return QProcess::startDetached(absolutePath, args, workDir);
}

bool OpenDocument(const QUrl& url) {
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace platform
