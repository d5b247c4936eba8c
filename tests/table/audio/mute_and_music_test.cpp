/*
 * Checks two separate things: whether the state of the speakers silences the game, and how
 * background music moves through a folder of tracks. The speaker tests mostly put a fake mixer in
 * place and ask SoundIsOff() after each change. The music tests write a small folder of files and
 * run on a fake device whose position, length and ended flag they set by hand, so no real time
 * passes. They then call MusicTimer_Timer() or SwitchMusic() themselves and read the result from
 * the shared Audio state.
 */
#include <QDir>

#include "audio_support.h"
#include "platform/desktop/music_device.h"
#include "support/audio_fakes.h"
#include "table/audio/mute_check.h"
#include "table/cards/flying_card.h"

namespace {

class SpeakerWatch : public GameTest {
 protected:
  // Keeps a raw pointer before the mixer is moved away, so that a test can go on changing the
  // installed mixer without owning it. The fields are set before InitMuteCheck(), which has to
  // find them in place when it opens the mixer.
  FakeMixer* Install(bool present, bool answers, std::int32_t mute, std::int32_t volume) {
    auto mixer = std::make_unique<FakeMixer>();
    FakeMixer* m = mixer.get();
    m->present = present;
    m->answers = answers;
    m->mute = mute;
    m->volume = volume;
    InstallSpeakerMixer(std::move(mixer));
    InitMuteCheck();
    return m;
  }
};

// Mute and volume each suffice to silence the game: muted at 40 is off, unmuted at 40 is on,
// volume 0 is off though unmuted, and 5 is on again.
TEST_F(SpeakerWatch, TheFlagsFollowTheMixer) {
  FakeMixer* m = Install(true, true, 1, 40);
  EXPECT_TRUE(Audio.MixerOpen);
  EXPECT_TRUE(SoundIsOff());
  m->SetMute(false);
  EXPECT_FALSE(SoundIsOff());
  m->SetVolume(0);
  EXPECT_TRUE(SoundIsOff());
  m->SetVolume(5);
  EXPECT_FALSE(SoundIsOff());
}

// The absent mixer is given mute 1 and volume 0, so both signs of silence are there and must still
// be disregarded.
TEST_F(SpeakerWatch, NoMixerNeverSilencesTheGame) {
  Install(false, true, 1, 0);
  EXPECT_FALSE(Audio.MixerOpen);
  EXPECT_FALSE(SoundIsOff());
}

// This mixer is present but gives no answers, and even a later SetMute(true) must not count.
TEST_F(SpeakerWatch, AMixerThatDoesNotAnswerNeverSilencesTheGame) {
  FakeMixer* m = Install(true, false, 1, 0);
  EXPECT_FALSE(SoundIsOff());
  m->SetMute(true);
  EXPECT_FALSE(SoundIsOff());
}

// Holds with or without a mixer on the machine: one that did not open may not silence the game,
// and closing leaves MixerOpen false in both cases.
TEST_F(SpeakerWatch, TheDesktopsMixerOpensOrSaysItIsNotThere) {
  InitMuteCheck();  // the real one: a build machine has none
  if (!Audio.MixerOpen) {
    EXPECT_FALSE(SoundIsOff());
  }
  CloseMuteCheck();
  EXPECT_FALSE(Audio.MixerOpen);
}

class Music : public GameTest {
 protected:
  // The base set-up has to run first, since root() reads its temporary folder. The cast is
  // unchecked and relies on the fake being the current music device.
  void SetUp() override {
    GameTest::SetUp();
    device_ = &static_cast<FakeMusicDevice&>(platform::CurrentMusicDevice());
    folder_ = root() + "/music";
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) touch(folder_ + "/" + name);
    // Sorts after c.mid, so the step from c.mid back to a.mid shows that files of other kinds are
    // passed over.
    touch(folder_ + "/notes.txt");
    Options.MusicEnabled = -1;
    Options.Music = folder_ + "/b.mid";
  }
  QString File(const char* name) const { return folder_ + "/" + name; }
  FakeMusicDevice* device_ = nullptr;
  QString folder_;
};

TEST_F(Music, CyclePlayGoesThroughTheFolderInNameOrder) {
  StartMusic(Options.Music);
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid"));
  for (const char* next : {"c.mid", "a.mid", "b.mid"}) {
    SwitchMusic(2);
    EXPECT_EQ(Audio.CurrentMusicFile, File(next));
  }
}

// The playing file is no longer in the folder, so there is no place to count on from and the cycle
// begins again at a.mid.
TEST_F(Music, CyclePlayStartsAgainAtTheFirstFileWhenTheLastPickHasGone) {
  StartMusic(Options.Music);
  SwitchMusic(2);
  ASSERT_EQ(Audio.CurrentMusicFile, File("c.mid"));
  QFile::remove(File("c.mid"));
  SwitchMusic(2);
  EXPECT_EQ(Audio.CurrentMusicFile, File("a.mid"));
}

// An even draw from three files would repeat about one time in three, so 40 switches would all but
// surely show a repeat. The fixed seed keeps the run the same each time.
TEST_F(Music, RandomPlayNeverPlaysATrackTwiceInARow) {
  SeedAudioRandom(7);
  StartMusic(Options.Music);
  QString last = Audio.CurrentMusicFile;
  for (int i = 0; i < 40; ++i) {
    SwitchMusic(3);
    EXPECT_NE(Audio.CurrentMusicFile, last);
    last = Audio.CurrentMusicFile;
  }
}

TEST_F(Music, RandomPlayOverTwoFilesAlternatesAndOneFileRepeats) {
  QFile::remove(File("c.mid"));
  StartMusic(Options.Music);
  SwitchMusic(3);
  EXPECT_EQ(Audio.CurrentMusicFile, File("a.mid"));
  SwitchMusic(3);
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid"));
  QFile::remove(File("a.mid"));
  SwitchMusic(3);
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid"));
  // Four starts, b, a, b and b: the lone file was really played again, which its unchanged name
  // alone would not show.
  EXPECT_EQ(device_->played.size(), 4);
}

// The interval is the time left, held to at most 65000 ms: at 65000 of 200000 there are 135000
// left, so 65000 again, and at 195000 the last 5000. Only a tick at the full length switches the
// track.
TEST_F(Music, TheTimerFollowsTheTrackInMilliseconds) {
  device_->length = 200000;
  Options.MusicPlayMethod = 2;
  StartMusic(Options.Music);
  EXPECT_EQ(Audio.MusicLength, 200000);
  EXPECT_EQ(MusicTimerInterval(), 65000);
  device_->position = 65000;
  MusicTimer_Timer();
  EXPECT_EQ(MusicTimerInterval(), 65000);
  device_->position = 195000;
  MusicTimer_Timer();
  EXPECT_EQ(MusicTimerInterval(), 5000);
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid"));
  device_->position = 200000;
  MusicTimer_Timer();
  EXPECT_EQ(Audio.CurrentMusicFile, File("c.mid")) << "the next track follows at the end";
}

TEST_F(Music, APausedTrackIsNeverSwitchedAndResumesWhereItStopped) {
  device_->length = 100000;
  StartMusic(Options.Music);
  device_->position = 40000;
  PauseMusic();
  EXPECT_TRUE(MusicIsPaused());
  EXPECT_TRUE(Audio.MusicMuted);
  MusicTimer_Timer();
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid"));
  ResumeMusic();
  EXPECT_FALSE(MusicIsPaused());
  EXPECT_TRUE(device_->playing);
  EXPECT_EQ(device_->position, 40000);
}

TEST_F(Music, MusicOffOpensNothing) {
  Options.MusicEnabled = 0;
  // Set beforehand to show that StartMusic() clears it even when music is off.
  Audio.MusicMuted = true;
  StartMusic(Options.Music);
  EXPECT_FALSE(device_->open);
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty());
  EXPECT_FALSE(Audio.MusicMuted);
}

TEST_F(Music, AFileThatCannotBePlayedSaysWhyOnceAndKeepsThePlayingTrack) {
  StartMusic(Options.Music);
  StartMusic(File("gone.mid"));
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid"));
  EXPECT_FALSE(Audio.MusicProblem.isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "Background Music|The music file \"gone.mid\" cannot be played: the specified file cannot be found."
            "\r\n\r\nThe game goes on without music.");
  StartMusic(File("gone.mid"));
  EXPECT_EQ(messages.size(), 1) << "said once";
  // A test play of the preferences says it in its own box.
  Audio.MusicTesting = true;
  // A name not tried before, so the silence cannot come from repeating the same file.
  StartMusic(File("lost.mid"));
  Audio.MusicTesting = false;
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(Music, ATrackThatEndsShortOfItsLengthStillMovesOn) {
  device_->length = 3000;
  Options.MusicPlayMethod = 2;
  StartMusic(Options.Music);
  // The player stops 100 ms before the length it gave and says the track ended.
  device_->position = 2900;
  MusicTimer_Timer();
  EXPECT_EQ(Audio.CurrentMusicFile, File("b.mid")) << "not yet over";
  // At 2900 of 3000 the position alone would never reach the length, so the device's own word that
  // the track is over must move the music on.
  device_->ended = true;
  MusicTimer_Timer();
  EXPECT_EQ(Audio.CurrentMusicFile, File("c.mid"));
}

TEST_F(Music, SingleModeStopsAtTheEnd) {
  StartMusic(Options.Music);
  SwitchMusic(0);
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty());
  EXPECT_EQ(MusicTimerInterval(), 0);
}

}  // namespace
