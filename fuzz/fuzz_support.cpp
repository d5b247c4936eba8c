#include "fuzz/fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/app_state.h"
#include "app/layer_services.h"
#include "app/message_box.h"
#include "engine/game_state.h"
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
// Both live to the end of the process: the application must outlast every
// static of Qt's that a reader touched, so it is never destroyed.
QTemporaryDir* gFolder = nullptr;
QApplication* gApp = nullptr;

std::vector<const Target*>& Targets() {
  static std::vector<const Target*> targets;
  return targets;
}

}  // namespace

Target::Target(const char* name, RunOne run, Prepare prepare) : name(name), run(run), prepare(prepare) {
  Targets().push_back(this);
}

const Target* Target::Find(const QString& name) {
  for (const Target* t : Targets())
    if (name == QLatin1String(t->name)) return t;
  return nullptr;
}

QStringList Target::Names() {
  QStringList names;
  for (const Target* t : Targets()) names << t->name;
  names.sort();
  return names;
}

QString WorkFolder() { return gFolder->path(); }

void Start() {
  if (gApp) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  gApp = new QApplication(argc, argv);
  // The decoders' complaints about every damaged input would fill the logs.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
      std::fprintf(stderr, "%s\n", qPrintable(text));
      std::abort();
    }
  });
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

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> Parts(const QByteArray& bytes, int max) {
  QList<QByteArray> parts;
  qsizetype at = 0;
  while (parts.size() + 1 < max) {
    qsizetype cut = bytes.indexOf("=====\n", at);
    // Only a whole line is a cut.
    while (cut > 0 && bytes[cut - 1] != '\n') cut = bytes.indexOf("=====\n", cut + 1);
    if (cut < 0) break;
    parts.append(bytes.mid(at, cut - at));
    at = cut + 6;
  }
  parts.append(bytes.mid(at));
  return parts;
}

void Require(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "Broken promise: %s\n", promise);
  std::abort();
}

void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LoopbackWebServer::LoopbackWebServer(Reply reply) : reply_(std::move(reply)) {
  // It lives as long as the run: the application owns it.
  auto* server = new QTcpServer(QCoreApplication::instance());
  server->listen(QHostAddress::LocalHost, 0);
  port_ = server->serverPort();
  QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QByteArray head = socket->peek(64 * 1024);
        if (!head.contains("\r\n\r\n")) return;
        socket->readAll();
        socket->write(reply_(head));
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

QString LoopbackWebServer::Address() const { return "http://127.0.0.1:" + QString::number(port_); }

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
