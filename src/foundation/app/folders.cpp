#include "foundation/app/folders.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "platform/core/event_pump.h"
#include "platform/core/folders.h"
#include "platform/core/process_end.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies src over dst through a temporary file in dst's folder, so that a
// failure never leaves half a file.
bool CopyReplacing(const QString& src, const QString& dst) {
  const QString temp = dst + ".moving";
  QFile::remove(temp);
  if (!QFile::copy(src, temp)) return false;
  QFile::remove(dst);
  if (!QFile::rename(temp, dst)) {
    QFile::remove(temp);
    return false;
  }
  return true;
}

}  // namespace

QString GetSpecialfolder(int csidl) {
  try {
    QString path;
    if (csidl == 26) path = platform::AppDataBase();
    if (csidl == 5) path = platform::DocumentsBase();
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path;
  } catch (...) {
    return QString();
  }
}

void SetFileLocations() {
  TrapVoid(Loc("General:SetFileLocations"), [] {
    if (App.InstallFolder.isEmpty()) App.InstallFolder = platform::DataFolder();
    if (App.ProgramFolder.isEmpty()) App.ProgramFolder = platform::ProgramFolder();
    if (App.LegacyFolder.isEmpty()) App.LegacyFolder = App.InstallFolder;

    // This system always has the per-user layout.
    QString appData = GetSpecialfolder(26);
    if (appData.isEmpty()) appData = QDir::homePath() + "/.local/share";
    App.AppDataFolder = appData + "/Larkmoor Games";
    platform::MakeFolder(App.AppDataFolder);
    platform::MakeFolder(App.AppDataFolder + "/Turn Data");
    platform::MakeFolder(App.AppDataFolder + "/Downloads");

    QString documents = GetSpecialfolder(5);
    if (documents.isEmpty()) documents = QDir::homePath();
    QString userFiles = documents + "/Larkmoor Games";
    platform::MakeFolder(userFiles);

    // An install here never had an earlier layout to reorganise: a missing
    // folder (a first start, or one the user removed) is simply made again.
    platform::MakeFolder(userFiles + "/Duravozo");
    App.UserFilesFolder = userFiles + "/Duravozo";
  });
}

void MoveFiles(const QString& ext, const QString& from, const QString& to, QStringList* failed) {
  TrapVoid(Loc("General:MoveFiles", ext, from, to), [&] {
    const QDir dir(from);
    if (!dir.exists()) return;
    const QFileInfoList found = dir.entryInfoList({"*." + ext}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : found) {
      const QString name = TrimNulls(file.fileName());
      const QString target = to + "/" + name;
      const QFileInfo existing(target);
      if (existing.exists() && existing.lastModified() > file.lastModified()) {
        // The new place already holds a newer copy: keep both as they are.
        if (failed) *failed << file.filePath();
      } else if (CopyReplacing(file.filePath(), target)) {
        KillFile(file.filePath());
      } else if (failed) {
        *failed << file.filePath();
      }
      platform::ProcessPendingEvents();
    }
  });
}
