// The game's own start with sound and speech, through the test's sound
// server: what the start reads of the speech engine's data.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "foundation/settings/registry.h"
#include "platform/core/registry_store.h"
#include "support/sound_server.h"
#include "support/test_support.h"

namespace {

// Where eSpeak NG keeps its data here ("" when it is not installed).
QString EspeakDataFolder() {
  QProcess espeak;
  espeak.start("espeak-ng", {"--version"});
  if (!espeak.waitForFinished(10000)) return {};
  const QString said = QString::fromLocal8Bit(espeak.readAllStandardOutput());
  const qsizetype at = said.indexOf("Data at: ");
  return at < 0 ? QString() : said.mid(at + 9).trimmed();
}

class SpeechAtStart : public GameTest {};

// A start with speech lists eSpeak NG's voices once: the library reads its
// whole voice folders at each listing. Its data is a copy of the test's own,
// so that the reads of this one run are the ones counted.
TEST_F(SpeechAtStart, TheVoiceFoldersAreReadOnce) {
  QString why;
  if (!SharedSoundServer(&why)) GTEST_SKIP() << "no sound server could be started: " << why.toStdString();
  const QString installed = EspeakDataFolder();
  if (installed.isEmpty() || !QFileInfo(installed + "/voices").isDir()) GTEST_SKIP() << "eSpeak NG is not installed";
  const QString data = root() + "/espeak";
  const QString copy = data + "/espeak-ng-data";
  QDir().mkpath(copy);
  for (const QFileInfo& entry : QDir(installed).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    if (entry.fileName() == "voices" || entry.fileName() == "lang")
      CopyTree(entry.filePath(), copy + "/" + entry.fileName());
    else
      ASSERT_TRUE(QFile::link(entry.filePath(), copy + "/" + entry.fileName()));
  }
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } closeWatch{watch};
  for (const char* folder : {"voices", "lang"})
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(copy + "/" + folder).constData(), IN_OPEN), 0);

  const QString home = root() + "/home";
  QProcessEnvironment env = GameHomeEnvironment(home, "offscreen");
  env.insert("ESPEAK_DATA_PATH", data);
  auto& store = platform::RegistryStore::instance();
  store.setFile(home + "/.config/Larkmoor Games/registry.txt");
  RegistryWrite("Duravozo", "FirstRun", 0);
  RegistryWrite("Duravozo\\Player", "ShowTipOfTheDay", 0);
  RegistryWrite("Duravozo\\Player", "SpeechModeType", 2);
  QProcess game;
  game.setProcessEnvironment(env);
  game.start(QString(DURAVOZO_BIN_DIR) + "/duravozo");
  ASSERT_TRUE(game.waitForStarted(5000));
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 30000 && RegistryRead("", "RunState", "").toString() != "2" && game.state() == QProcess::Running)
    QThread::msleep(50);
  ASSERT_EQ(RegistryRead("", "RunState", "").toString(), "2") << "the start completes";
  ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
  ASSERT_TRUE(game.waitForFinished(30000));
  store.setFile(root() + "/config/registry.txt");

  // Each opening of a watched folder itself is one event without a name.
  int listings = 0;
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(watch, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & IN_OPEN) && event->len == 0) ++listings;
      at += ssize_t(sizeof(inotify_event)) + event->len;
    }
  }
  EXPECT_GE(listings, 1) << "the voices are listed";
  EXPECT_LE(listings, 2) << "the voice folder and the language folder, each read once";
}

}  // namespace
