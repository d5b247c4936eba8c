// Music and sleeping as the player meets them: music paused with the tool
// bar's Music button stays paused whatever happens to the window's size; a
// sleep ends the track and the wake by a second start of the program plays
// it from its beginning; the first wake after a "/S" start greets the player
// and starts the music.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "app/app_state.h"
#include "app/entry.h"
#include "audio/audio_state.h"
#include "commands/game_commands.h"
#include "commands/toolbar.h"
#include "platform/wave_out.h"
#include "settings/option_set.h"
#include "settings/registry.h"
#include "support/audio_fakes.h"
#include "tests/window/started_game.h"

namespace {

class SleepAndMusic : public StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    music = touch(root() + "/music/theme.mid", "MThd");
    const QString player = "Duravozo\\Player";
    RegistryWrite(player, "MusicEnabled", 11);  // on, repeated
    RegistryWrite(player, "Music", music);
    // Closing the window puts the game to sleep without a question; only a
    // second start wakes it.
    RegistryWrite(player, "ExitMode", 2);
    RegistryWrite(player, "NoRUSure", -1);
    // A sound device, so that the game speaks.
    platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(0.0, 1));
    SetSpeechObserver([this](int voice, const QString&) { voices << voice; });
  }
  void TearDown() override {
    SetSpeechObserver({});
    CloseMutex();
    StartedGame::TearDown();
  }
  static FakeMusicDevice& Device() { return dynamic_cast<FakeMusicDevice&>(platform::CurrentMusicDevice()); }
  // The game started and holding the one-copy lock, with its music playing.
  void StartPlaying() {
    Start();
    ASSERT_FALSE(AppAlreadyRunning()) << "this copy runs alone";
    ASSERT_TRUE(Device().playing);
    ASSERT_EQ(Device().played, QStringList{music});
  }
  static void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents();
  }
  // The program started again: it finds this copy running, asks it to come
  // forward and ends.
  static void SecondStart() {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(QString(DURAVOZO_BIN_DIR) + "/duravozo", {});
    ASSERT_TRUE(second.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    while (second.state() != QProcess::NotRunning && t.elapsed() < 15000) {
      QCoreApplication::processEvents();
      second.waitForFinished(20);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_TRUE(second.readAllStandardOutput().contains("already running"));
    PumpFor(200);
  }

  QString music;
  QList<int> voices;  // the voice of each remark spoken
};

TEST_F(SleepAndMusic, MusicPausedWithTheToolBarStaysPausedWhateverTheWindowsSize) {
  StartPlaying();
  Device().position = 30000;
  ClickToolButton("Music");
  ASSERT_FALSE(Device().playing);
  ASSERT_TRUE(ButtonPressed(ToolbarButton("Music")));

  const QSize normal = form->size();
  const std::function<void()> changes[] = {
      [&] { form->resize(normal + QSize(60, 40)); },
      [&] { form->showMaximized(); },
      [&] { form->showNormal(); },
      [&] { form->showMinimized(); },
      [&] { form->showNormal(); },
  };
  for (const auto& change : changes) {
    change();
    PumpFor(50);
    EXPECT_FALSE(Device().playing) << "the music stays paused";
    EXPECT_TRUE(ButtonPressed(ToolbarButton("Music"))) << "and its button pressed";
  }

  ClickToolButton("Music");
  EXPECT_TRUE(Device().playing);
  EXPECT_EQ(Device().position, 30000) << "it plays on from where it was paused";
  EXPECT_FALSE(ButtonPressed(ToolbarButton("Music")));
}

TEST_F(SleepAndMusic, ASleepEndsTheTrackAndASecondStartPlaysItFromItsBeginning) {
  StartPlaying();
  Device().position = 40000;
  ClickToolButton("Music");  // paused or playing, a sleep ends the track

  form->close();  // the close box
  PumpFor(50);
  ASSERT_FALSE(form->isVisible()) << "asleep";
  EXPECT_FALSE(Device().playing);
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty()) << "the track is ended, not paused";

  SecondStart();
  EXPECT_TRUE(form->isVisible()) << "awake";
  EXPECT_TRUE(Device().playing);
  EXPECT_EQ(Device().position, 0);
  EXPECT_EQ(Device().played, (QStringList{music, music})) << "played again from its beginning";
  EXPECT_FALSE(ButtonPressed(ToolbarButton("Music")));
}

TEST_F(SleepAndMusic, TheFirstWakeAfterASleepStartGreetsAndStartsTheMusic) {
  StartPlaying();
  // Where a "/S" start stands at the end of its start-up: no music started,
  // and the Exit command puts the game to sleep without a question.
  StopMusic();
  App.SleepStart = true;
  clickmenuQuit();
  PumpFor(50);
  ASSERT_TRUE(!form->isVisible() || form->isMinimized()) << "asleep";
  voices.clear();

  SecondStart();
  EXPECT_TRUE(form->isVisible() && !form->isMinimized()) << "awake";
  EXPECT_FALSE(App.SleepStart);
  EXPECT_EQ(voices, (QList<int>{0, 1})) << "the host's welcome and the opponent's greeting";
  EXPECT_TRUE(Device().playing);
  EXPECT_EQ(Device().played, (QStringList{music, music}));

  // A later sleep and wake greets no more.
  form->close();
  PumpFor(50);
  voices.clear();
  SecondStart();
  EXPECT_TRUE(voices.isEmpty());
}

}  // namespace
