#include "fuzz/fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/app_state.h"
#include "app/message_box.h"
#include "audio/audio_state.h"
#include "cards/cards_state.h"
#include "commands/commands_state.h"
#include "display/display_state.h"
#include "engine/game_state.h"
#include "online/online_state.h"
#include "platform/process_end.h"
#include "platform/registry_store.h"
#include "platform/secrets.h"
#include "platform/system_box.h"
#include "records/records_state.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "settings/settings_state.h"

namespace fuzz {

namespace {
std::unique_ptr<QTemporaryDir> gFolder;
std::unique_ptr<QApplication> gApp;
}  // namespace

QString WorkFolder() { return gFolder->path(); }

void Start() {
  if (gApp) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  gApp = std::make_unique<QApplication>(argc, argv);
  const QString shm = "/dev/shm";
  gFolder = std::make_unique<QTemporaryDir>((QDir(shm).exists() ? shm : QDir::tempPath()) + "/duravozo-fuzz-XXXXXX");
  qputenv("HOME", gFolder->path().toLocal8Bit());
  // A reader that gives up must not end the run, nor wait for anyone.
  platform::SetProcessEnder([](int) { throw 0; });
  platform::SetSystemBoxResponder([](const QString&, const QString&) { return 0; });
  SetMessageResponder([](const QString&, const QString&) { return 0; });
  ResetState();
}

void ResetState() {
  ResetAppState();
  ResetGameState();
  ResetScoringState();
  ResetCommandsState();
  ResetDisplayState();
  ResetOnlineState();
  ResetAudioState();
  ResetRecordsState();
  ResetSettingsState();
  ResetOptionSet();
  ResetCardsState();
  platform::ForgetSecrets();
  const QString root = WorkFolder();
  platform::RegistryStore::instance().setFile(root + "/config/registry.txt");
  App.InstallFolder = root + "/install";
  App.ProgramFolder = root + "/bin";
  App.AppDataFolder = root + "/appdata";
  App.UserFilesFolder = root + "/userfiles";
  for (const QString& folder : {App.InstallFolder, App.AppDataFolder + "/Turn Data", App.UserFilesFolder})
    QDir().mkpath(folder);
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
