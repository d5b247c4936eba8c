#include "fuzz/fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "platform/core/secrets.h"
#include "platform/desktop/system_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/layer_services.h"

namespace fuzz {

namespace {
// Both live to the end of the process: the application must outlast every
// static of Qt's that a reader touched, so it is never destroyed.
QTemporaryDir* gFolder = nullptr;
QApplication* gApp = nullptr;
}  // namespace

QString WorkFolder() { return gFolder->path(); }

void Start() {
  if (gApp) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  gApp = new QApplication(argc, argv);
  InstallLayerServices();
  const QString shm = "/dev/shm";
  gFolder = new QTemporaryDir((QDir(shm).exists() ? shm : QDir::tempPath()) + "/duravozo-fuzz-XXXXXX");
  std::atexit([] { QDir(gFolder->path()).removeRecursively(); });
  qputenv("HOME", gFolder->path().toLocal8Bit());
  // A reader that gives up must not end the run, nor wait for anyone.
  platform::RegistryStore::instance().setFile(gFolder->path() + "/config/registry.txt");
  for (const char* folder : {"/install", "/appdata/Turn Data", "/userfiles"}) QDir().mkpath(gFolder->path() + folder);
  platform::SetProcessEnder([](int) { throw 0; });
  platform::SetSystemBoxResponder([](const QString&, const QString&) { return 0; });
  SetMessageResponder([](const QString&, const QString&) { return 0; });
  ResetState();
}

void ResetState() {
  // Only what the readers read and change: a full reset of every subsystem
  // would cost more than the reading itself.
  ResetAppState();
  ResetGameState();
  ResetScoringState();
  ResetRecordsState();
  ResetSettingsState();
  ResetOptionSet();
  platform::ForgetSecrets();
  const QString root = WorkFolder();
  App.InstallFolder = root + "/install";
  App.ProgramFolder = root + "/bin";
  App.AppDataFolder = root + "/appdata";
  App.UserFilesFolder = root + "/userfiles";
  // Every box answers with its default at once, as during an end by signal.
  App.EndSignalled = true;
  App.ContinueMode = true;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void SessionFromBackup(const QByteArray& bytes) {
  Records.PlayerName = "Player";
  Game.NewGamePending = false;
  Game.StockSize = 52;
  const QList<QByteArray> lines = bytes.left(64).split('\n');
  bool ok = false;
  if (lines.size() > 2) {
    const int game = lines[2].trimmed().toInt(&ok);
    if (ok && game > 0 && game < 32000) Game.GameNumber = static_cast<std::int16_t>(game);
  }
  if (lines.size() > 4) {
    const int round = lines[4].trimmed().toInt(&ok);
    if (ok && round > 0 && round < 32000) Game.RoundNumber = static_cast<std::int16_t>(round);
  }
}

}  // namespace fuzz
