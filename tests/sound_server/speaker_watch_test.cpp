// The watch on the speakers' mixer while the sound server under the game
// ends, killed or in order, and is started again, as a desktop's sound
// service is: the game idles while the server is gone, and follows the
// speakers' mute again once it is back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "foundation/settings/registry.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/speaker_mixer.h"
#include "support/sound_server.h"
#include "support/test_support.h"
#include "table/audio/audio_state.h"
#include "table/audio/mute_check.h"

namespace {

// A server started again is found by the watch within seconds; this bound
// is for a busy machine.
constexpr int kBackWithinMs = 60000;

// ALSA's "default" reaches a PulseAudio server through the plugin that the
// sound server's package brings (libasound2-plugins).
bool AlsaReachesTheSoundServer() {
  QStringList libraries{"/usr/lib", "/usr/lib64"};
  for (const QString& arch : QDir("/usr/lib").entryList({"*-linux-gnu"}, QDir::Dirs)) libraries << "/usr/lib/" + arch;
  for (const QString& folder : libraries)
    if (QFileInfo::exists(folder + "/alsa-lib/libasound_module_ctl_pulse.so")) return true;
  return false;
}

// The game's mixer is a client of the server.
bool WatchedBy(SoundServer& server, qint64 pid) {
  for (const QString& client : server.ClientsOf(pid))
    if (client.startsWith("ALSA plug-in")) return true;
  return false;
}

class SpeakerWatch : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    if (!AlsaReachesTheSoundServer()) GTEST_SKIP() << "ALSA's PulseAudio plugin (libasound2-plugins) is not installed";
  }
};

// The game run as the player runs it, resting once started, on a server of
// the test's own: its processor time while the server is gone and once it
// is back, after a crash of the server and after an orderly end.
TEST_F(SpeakerWatch, TheGameIdlesWhileTheSoundServerIsGoneAndWatchesTheSpeakersOnceItIsBack) {
  SoundServer server;
  if (!server.Start(false)) GTEST_SKIP() << "no sound server could be started: " << server.Why().toStdString();
  const QString home = root() + "/home";
  QProcessEnvironment env = GameHomeEnvironment(home, "offscreen");
  env.insert("PULSE_SERVER", server.Address());
  auto& store = platform::RegistryStore::instance();
  store.setFile(home + "/.config/Larkmoor Games/registry.txt");
  RegistryWrite("Duravozo", "FirstRun", 0);
  RegistryWrite("Duravozo\\Player", "ShowTipOfTheDay", 0);
  store.setFile(root() + "/config/registry.txt");
  QProcess game;
  game.setProcessEnvironment(env);
  game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  game.start(QString(DURAVOZO_BIN_DIR) + "/duravozo");
  ASSERT_TRUE(game.waitForStarted(10000));
  const qint64 pid = game.processId();
  struct End {
    QProcess& game;
    ~End() {
      ::kill(pid_t(game.processId()), SIGTERM);
      if (!game.waitForFinished(30000)) game.kill();
      game.waitForFinished(5000);
    }
  } end{game};

  ASSERT_TRUE(WaitUntil([&] { return WatchedBy(server, pid) || game.state() != QProcess::Running; }, kBackWithinMs))
      << "the game watches the speakers";
  ASSERT_EQ(game.state(), QProcess::Running);
  // Once its start has settled the game idles.
  double share = 1;
  QElapsedTimer settling;
  settling.start();
  while ((share = ShareOfACore(pid)) >= kNotIdle && settling.elapsed() < 120000) {
  }
  ASSERT_LT(share, kNotIdle) << "the game idles with the server running";

  for (const bool inOrder : {false, true}) {
    SCOPED_TRACE(inOrder ? "the server ended in order" : "the server killed");
    ASSERT_TRUE(server.End(inOrder));
    EXPECT_LT(ShareOfACore(pid), kNotIdle) << "the game idles while the server is gone";
    ASSERT_TRUE(server.StartAgain()) << server.Why().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return WatchedBy(server, pid); }, kBackWithinMs))
        << "the game watches the speakers of the server started again";
    EXPECT_LT(ShareOfACore(pid), kNotIdle) << "and idles";
    ASSERT_EQ(game.state(), QProcess::Running);
  }
}

// The game's mute check, in this process, on a server that ends and is
// started again: a mute set on the server started again silences the game,
// and what changed while the server was gone is read once it is back.
class MuteCheckThroughARestart : public SpeakerWatch {
 protected:
  void SetUp() override {
    SpeakerWatch::SetUp();
    if (IsSkipped()) return;
    had_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    address_ = qgetenv("PULSE_SERVER");
    // The mixer connects to the server this process is pointed at.
    if (!server_.Start(true)) GTEST_SKIP() << "no sound server could be started: " << server_.Why().toStdString();
    InstallSpeakerMixer(platform::MakeAlsaMixer());
  }
  void TearDown() override {
    CloseMuteCheck();
    // The other tests' connections go where they went before.
    if (had_)
      qputenv("PULSE_SERVER", address_);
    else
      qunsetenv("PULSE_SERVER");
    SpeakerWatch::TearDown();
  }
  SoundServer server_;
  bool had_ = false;
  QByteArray address_;
};

TEST_F(MuteCheckThroughARestart, AMuteOnTheServerStartedAgainSilencesTheGame) {
  InitMuteCheck();
  ASSERT_TRUE(Audio.MixerOpen) << "the speakers' mixer opens on the running server";
  ASSERT_FALSE(SoundIsOff());
  ASSERT_TRUE(server_.MuteSpeakers(true));
  ASSERT_TRUE(WaitUntil([] { return SoundIsOff(); }, 30000)) << "the mute is seen while the server runs";
  for (const bool inOrder : {false, true}) {
    SCOPED_TRACE(inOrder ? "the server ended in order" : "the server killed");
    ASSERT_TRUE(server_.End(inOrder));
    ASSERT_TRUE(server_.StartAgain()) << server_.Why().toStdString();
    // The server comes back with its speakers sounding.
    EXPECT_TRUE(WaitUntil([] { return !SoundIsOff(); }, kBackWithinMs))
        << "the speakers sounding on the server started again are seen";
    ASSERT_TRUE(server_.MuteSpeakers(true));
    EXPECT_TRUE(WaitUntil([] { return SoundIsOff(); }, 30000)) << "a mute on the server started again is seen";
  }
  ASSERT_TRUE(server_.MuteSpeakers(false));
  EXPECT_TRUE(WaitUntil([] { return !SoundIsOff(); }, 30000)) << "and the speakers sounding again";
}

}  // namespace
