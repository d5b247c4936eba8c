#include "foundation/app/folders.h"

#include <QDir>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "platform/core/folders.h"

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
