#include "app/folders.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "platform/event_pump.h"
#include "platform/folders.h"
#include "platform/process_end.h"
#include "platform/system_box.h"
#include "settings/options_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<ProgressForm> gProgress;

void ShowLabel(QLabel* label, const QString& text) {
  if (!label) return;
  label->setText(text);
  label->repaint();
}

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

ProgressForm::ProgressForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Moving Files...");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(4680 / 15, 1980 / 15);
  Label1 = new QLabel("From:", this);
  Label1->setGeometry(120 / 15, 120 / 15, 4395 / 15, 255 / 15 + 2);
  Label2 = new QLabel("   To:", this);
  Label2->setGeometry(120 / 15, 420 / 15, 4395 / 15, 255 / 15 + 2);
  Label3 = new QLabel("  File:", this);
  Label3->setGeometry(120 / 15, 720 / 15, 4395 / 15, 495 / 15);
  Label3->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Command1 = new QPushButton("Cancel", this);
  Command1->setGeometry(1680 / 15, 1440 / 15, 1335 / 15, 375 / 15);
  connect(Command1, &QPushButton::clicked, this, [this] {
    TrapVoid(Loc("Progress:Command1_Click"), [this] {
      hide();
      // Files moved so far stay moved; the marker makes the next start ask again.
      platform::EndProcessNow(0);
    });
  });
}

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
      if (gProgress) ShowLabel(gProgress->Label3, "  File: " + name);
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
