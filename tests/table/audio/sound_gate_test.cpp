/*
 * Checks when a sound may start, when a call waits for it and that sounds do not run into each
 * other. Effects, remarks and the bell go to a recording sink, and the tests read what was heard,
 * with its start and end times, from there. Options, Audio, App and Scoring hold the switches that
 * can silence a sound, while Audio.CurrentSoundKind tells what is playing. Settle() lets sounds
 * finish before a test counts them or goes on.
 */
#include <QtEndian>
#include <functional>

#include "audio_support.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"
#include "support/audio_fakes.h"
#include "table/audio/mute_check.h"

namespace {

QString Effect(const char* name) { return QString(DURAVOZO_DATA_DIR) + "/Sounds/" + name; }

class SoundGate : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    StartAudio();
    ReadSpeechRegistry();
  }
};

TEST_F(SoundGate, TheSilenceImageIsASixtyByteWave) {
  const QByteArray image = PrepareSilence();
  ASSERT_EQ(image.size(), 60);
  EXPECT_TRUE(image.startsWith("RIFF"));
  // The RIFF size at offset 4 leaves out the 8 bytes up to its own end: 60 - 8 = 52.
  EXPECT_EQ(qFromLittleEndian<quint32>(image.constData() + 4), 52u);
  const auto wave = platform::ParseWave(image);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->SampleRate, 11025);
  EXPECT_EQ(wave->BitsPerSample, 8);
  EXPECT_EQ(wave->Samples, QByteArray("\x81\x80\x80\x81", 4));
}

// Each case shuts one gate with the others open, so silence can be put down to that gate. The
// "nothing" case is the control that must be heard. Quiet automatic play needs both of its flags.
TEST_F(SoundGate, AnEffectPlaysOnlyWhenEveryGateIsOpen) {
  struct Case {
    const char* closedBy;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"effects disabled", [] { Options.SoundEnabled = 0; }},
      {"the tool bar's Sound button", [] { Audio.EffectsMuted = true; }},
      {"muted speakers", [] { Audio.SpeakerMuted = true; }},
      {"speakers turned down", [] { Audio.SpeakerVolumeZero = true; }},
      {"no sound device", [] { App.WaveDevicePresent = false; }},
      {"a start asleep", [] { App.SleepStart = true; }},
      {"quiet automatic play", [] { Scoring.AutoPlayActive = Scoring.AutoPlayQuietly = true; }},
  };
  for (const Case& c : cases) {
    const size_t before = Heard().size();
    // A case leaves its gate shut, so all are opened again here before the next one is closed.
    Options.SoundEnabled = -1;
    Audio.EffectsMuted = Audio.SpeakerMuted = Audio.SpeakerVolumeZero = App.SleepStart = false;
    Scoring.AutoPlayActive = Scoring.AutoPlayQuietly = false;
    App.WaveDevicePresent = true;
    c.close();
    PlaySoundEffect(Effect("card.wav"), false, false);
    Settle();
    EXPECT_EQ(Heard().size() - before, std::string(c.closedBy) == "nothing" ? 1u : 0u) << c.closedBy;
  }
}

TEST_F(SoundGate, TheShuffleHasPlayedOutWhenItReturnsACardDoesNotWait) {
  auto sink = std::make_unique<platform::RecordingWaveSink>(1.0, 1);
  // Taken before the move, which leaves the local pointer empty; the later checks ask this sink
  // whether it is still playing.
  sink_ = sink.get();
  platform::InstallWaveSink(std::move(sink));
  PlaySoundEffect(Effect("shuffle.wav"), false, true);
  // Read without Settle(), so the end time found here shows that the call itself waited.
  ASSERT_EQ(Heard().size(), 1u);
  EXPECT_FALSE(sink_->Playing());
  EXPECT_NE(Heard()[0].EndMs, 0u);
  EXPECT_FALSE(Heard()[0].Stopped);

  PlaySoundEffect(Effect("card.wav"), false, false);
  EXPECT_TRUE(sink_->Playing()) << "a card sound plays on while the game goes on";
  EXPECT_EQ(Audio.CurrentSoundKind, kSoundEffect);
  Settle();
  EXPECT_FALSE(sink_->Playing());
  EXPECT_EQ(Audio.CurrentSoundKind, kSoundNone);
}

TEST_F(SoundGate, RemarksAndEffectsNeverOverlap) {
  auto sink = std::make_unique<platform::RecordingWaveSink>(0.2, 1);
  sink_ = sink.get();
  platform::InstallWaveSink(std::move(sink));
  // Speech has to be on, or the two remarks would be missing from the three sounds counted below.
  ASSERT_EQ(Options.SpeechModeType, 2);
  SpeakOut(0, "Your deal");
  PlaySoundEffect(Effect("lkwnrnd.wav"), true, false);
  SpeakOut(1, "I am still ahead");
  Settle();
  const auto heard = Heard();
  ASSERT_EQ(heard.size(), 3u);
  // Compares each sound with the one before it, so it starts at the second. Equal times are
  // allowed: a sound may begin just as the last one ends.
  for (size_t i = 1; i < heard.size(); ++i) {
    EXPECT_GE(heard[i].StartMs, heard[i - 1].EndMs)
        << heard[i].Label.toStdString() << " began before " << heard[i - 1].Label.toStdString() << " ended";
    EXPECT_FALSE(heard[i - 1].Stopped) << "nothing is cut short";
  }
  EXPECT_FALSE(Game.MustWait) << "the gate gives the busy flag back";
}

// The counts run on through the test: 0 while muted, 1 after unmuting, still 1 at volume 0 and 2
// at volume 1. That 1 also shows that sounds asked for in silence are dropped, not kept for later.
TEST_F(SoundGate, MutedSpeakersSilenceEverythingUntilUnmuted) {
  auto mixer = std::make_unique<FakeMixer>();
  FakeMixer* m = mixer.get();
  m->mute = 1;
  InstallSpeakerMixer(std::move(mixer));
  InitMuteCheck();
  SpeakOut(0, "Hello");
  PlaySoundEffect(Effect("card.wav"), false, false);
  Settle();
  EXPECT_TRUE(Heard().empty());

  m->SetMute(false);
  SpeakOut(0, "Hello");
  Settle();
  EXPECT_EQ(Heard().size(), 1u);

  m->SetVolume(0);
  PlaySoundEffect(Effect("card.wav"), false, false);
  Settle();
  EXPECT_EQ(Heard().size(), 1u) << "speakers turned fully down";
  m->SetVolume(1);
  PlaySoundEffect(Effect("card.wav"), false, false);
  Settle();
  EXPECT_EQ(Heard().size(), 2u);
}

// Both a path with no file behind it and the "[none]" entry must leave the sound kind at none, or
// a later wait for quiet would wait for a sound that never started.
TEST_F(SoundGate, AMissingEffectFilePlaysNothingAndHoldsNothing) {
  PlaySoundEffect(root() + "/gone.wav", false, false);
  PlaySoundEffect("[none]", false, false);
  EXPECT_TRUE(Heard().empty());
  Settle();
  EXPECT_EQ(Audio.CurrentSoundKind, kSoundNone);
}

// Modes 2 and -2 both have a voice and need no bell. In mode 0 it rings once, unless NoBell is set
// to -1.
TEST_F(SoundGate, TheBellSoundsOnlyWithoutAnySpeechEngine) {
  struct Case {
    std::int16_t mode;
    std::int16_t noBell;
    int rings;
  };
  for (const Case c : {Case{2, 0, 0}, Case{-2, 0, 0}, Case{0, 0, 1}, Case{0, -1, 0}}) {
    const int before = sink_->Beeps();
    Options.SpeechModeType = c.mode;
    Options.NoBell = c.noBell;
    SoundBell();
    EXPECT_EQ(sink_->Beeps() - before, c.rings) << "mode " << c.mode << " no bell " << c.noBell;
  }
}

// No sound is there whose end could finish the wait, so it has to return by itself.
TEST_F(SoundGate, AWaitForQuietWithNothingPlayingReturnsAtOnce) {
  Audio.CurrentSoundKind = kSoundNone;
  WaitForQuiet();
  EXPECT_EQ(Audio.CurrentSoundKind, kSoundNone);
}

TEST_F(SoundGate, AWaitForQuietSleepsUntilTheSoundsEnd) {
  auto sink = std::make_unique<platform::RecordingWaveSink>(1.0, 1);
  sink_ = sink.get();
  platform::InstallWaveSink(std::move(sink));
  PlaySoundEffect(Effect("shuffle.wav"), false, false);
  ASSERT_EQ(Heard().size(), 1u);
  // Read once the sound has started, so that only the wake-ups of the wait are counted. Where the
  // system does not tell, both readings are -1 and the difference of 0 passes.
  const long before = ThreadWakeUps();
  WaitForQuiet();
  const auto heard = Heard();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].EndMs, 0u) << "the wait lasts until the sound has ended";
  EXPECT_FALSE(heard[0].Stopped);
  // Looking every half millisecond, the wait woke some thousand times here.
  EXPECT_LT(ThreadWakeUps() - before, heard[0].DurationMs / 10 + 10) << "the wait did not sleep";
}

// Nothing settles the sounds between Shuffle() and the checks, so the end time of the second sound
// proves that Shuffle() returned only after it had played out. The remark is still sounding or
// waiting when Shuffle() is called, and must come first and whole.
TEST_F(SoundGate, TheShuffleIsHeardWholeAfterTheSoundBeforeIt) {
  auto sink = std::make_unique<platform::RecordingWaveSink>(1.0, 1);
  sink_ = sink.get();
  platform::InstallWaveSink(std::move(sink));
  Options.SoundShuffle = Effect("shuffle.wav");
  Game.SavedSeed = 12345;
  Game.RoundNumber = 1;
  SpeakOut(0, "My deal");
  Shuffle(false);
  const auto heard = Heard();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[1].Label.endsWith("/Sounds/shuffle.wav")) << heard[1].Label.toStdString();
  EXPECT_GE(heard[1].StartMs, heard[0].EndMs) << "after the remark";
  EXPECT_NE(heard[1].EndMs, 0u) << "played to its end before the cards are dealt";
  EXPECT_FALSE(heard[1].Stopped);
}

}  // namespace
