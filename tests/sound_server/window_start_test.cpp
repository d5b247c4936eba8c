// The game's window started in this process with a sound server: the start
// sound is heard whole through the server's speakers before the window shows,
// and the greeting follows over the table.

#include <QApplication>
#include <QEvent>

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
  bool sounding = false;     // a sound of the game was still playing
  QString lastSound;         // the sound started last
  QStringList spokenBefore;  // the remarks started before
  const QStringList* spoken = nullptr;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !shown) {
      shown = true;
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
