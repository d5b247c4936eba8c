// The game's window started in this process with a sound server: the start
// sound is heard whole through the server's speakers before the window shows,
// and the greeting follows over the table.

#include <QApplication>
#include <QEvent>
#include <chrono>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "platform/desktop/wave_out.h"
#include "support/sound_server.h"
#include "table/audio/audio_state.h"
#include "tests/shell/window/started_game.h"

namespace {

// What stood when the window was first shown.
class ShowWatch : public QObject {
 public:
  bool shown = false;
  std::chrono::steady_clock::time_point shownAt;
  bool sounding = false;     // a sound of the game was still playing
  QString lastSound;         // the sound started last
  QStringList spokenBefore;  // the remarks started before
  const QStringList* spoken = nullptr;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !shown) {
      shown = true;
      shownAt = std::chrono::steady_clock::now();
      sounding = platform::WaveIsPlaying();
      lastSound = Audio.SoundStarted;
      spokenBefore = *spoken;
    }
    return false;
  }
};

class StartWithSound : public StartedGame {
 protected:
  void SetUp() override {
    // The server comes before anything of the game opens the sound system.
    QString why;
    server_ = SharedSoundServer(&why);
    StartedGame::SetUp();
    if (!server_) GTEST_SKIP() << "no sound server could be started: " << why.toStdString();
    platform::InstallWaveSink(nullptr);
    SetSpeechObserver([this](int, const QString& text) { spoken << text; });
  }
  void TearDown() override {
    SetSpeechObserver({});
    StartedGame::TearDown();
  }
  SoundServer* server_ = nullptr;
  QStringList spoken;
};

TEST_F(StartWithSound, TheWindowShowsOnceTheStartSoundHasPlayedOutAndTheGreetingFollows) {
  ShowWatch watch;
  watch.spoken = &spoken;
  form->installEventFilter(&watch);
  Start();
  ASSERT_TRUE(App.WaveDevicePresent) << "the server's speakers are an output";
  ASSERT_TRUE(watch.shown);
  EXPECT_EQ(watch.lastSound.toStdString(), Options.SoundEntry.toStdString())
      << "the start sound was the sound before the window";
  EXPECT_FALSE(watch.sounding) << "and the server had played its last sample";
  // At the speakers: what sounded before the window had been heard to its
  // last sample when the window showed (the speakers hold a buffer of their
  // own, as a sound card does, after the server has taken a sound).
  const auto heardBeforeShow = [&] {
    bool open = false;
    std::vector<SoundServer::Heard> heard = server_->HeardStretches(&open);
    if (open && heard.back().begin < watch.shownAt) return std::vector<SoundServer::Heard>{};
    std::erase_if(heard, [&](const SoundServer::Heard& h) { return h.begin >= watch.shownAt; });
    return heard;
  };
  ASSERT_TRUE(WaitUntil([&] { return !heardBeforeShow().empty(); }, 10000)) << "the start sound was heard";
  const auto lastHeard = heardBeforeShow().back().end;
  EXPECT_LE(lastHeard, watch.shownAt + std::chrono::milliseconds(10))
      << "its last sample was heard "
      << std::chrono::duration_cast<std::chrono::milliseconds>(lastHeard - watch.shownAt).count()
      << " ms after the window showed";
  EXPECT_TRUE(watch.spokenBefore.isEmpty())
      << "nothing was said before the window: " << watch.spokenBefore.join(" | ").toStdString();
  EXPECT_GE(spoken.size(), 2) << "the host's welcome and the opponent's greeting follow: "
                              << spoken.join(" | ").toStdString();
}

// What the sound server had been asked when the splash showed.
class SplashWatch : public QObject {
 public:
  bool shown = false;
  bool outputKnown = true;  // the server had been asked for its outputs

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == "Intro" && !shown) {
      shown = true;
      outputKnown = App.WaveDevicePresent;
    }
    return false;
  }
};

// The splash comes before the sound server is asked anything: its answers
// take a while on a busy machine, and the player needs none of them yet.
TEST_F(StartWithSound, TheSplashShowsBeforeTheSoundServerIsAskedForItsOutputs) {
  SplashWatch watch;
  qApp->installEventFilter(&watch);
  Start();
  qApp->removeEventFilter(&watch);
  ASSERT_TRUE(watch.shown) << "the splash was shown";
  EXPECT_FALSE(watch.outputKnown) << "the server's outputs were not asked for before it";
  EXPECT_TRUE(App.WaveDevicePresent) << "they were found after it";
}

}  // namespace
