/*
 * Tests how remarks get from the stored settings to sound. StartAudio finds the engines and their
 * voices and fills Audio, ReadSpeechRegistry turns the stored values into Options, and
 * SpeechCurrent and SetSpeechCurrent carry those as one struct. SpeakOut then speaks for the host
 * (0) or the opponent (1). A test calls Settle before it looks at Heard, so that the remark has
 * run through. Stored values must be written before ReadSpeechRegistry, since only that call
 * brings them into Options.
 */
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "audio_support.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/settings_state.h"
#include "platform/desktop/espeak_synth.h"
#include "platform/desktop/tts_engines.h"
#include "rules/engine/game_state.h"

namespace {

// Long enough that a change of speed shows clearly in the measured length; the tests expect more
// than 1.5 seconds of speech from it.
const char* const kRemark = "The quick brown fox jumps over the lazy dog, and the game goes on.";

class SpeechEngines : public AudioTest {};

// Engines are numbered 1 to 3. Entry 0 of SpeechEngineAvailable belongs to no single engine: it is
// true here and false when there is no sound device.
TEST_F(SpeechEngines, AllThreeEnginesAreFoundOnASystemWithSound) {
  StartAudio();
  EXPECT_TRUE(Audio.SpeechEngineAvailable[0]);
  for (int e = 1; e <= 3; ++e) EXPECT_TRUE(Audio.SpeechEngineAvailable[size_t(e)]) << e;
  EXPECT_EQ(Audio.BestSpeechEngine, kEngineSapi5);
  EXPECT_TRUE(Audio.WinSpeechOpen);
  // Only the modes of the synthesis engine are voices of the control.
  EXPECT_EQ(Audio.MS4VoiceCount(), 4);
  // Voice lists count from 1, and the host and opponent take voices 1 and 2 by default, so two
  // voices are the least the other tests can work with. The loop starts at 2 to compare each name
  // with the one before it.
  ASSERT_GE(Audio.MS5VoiceCount(), 2);
  for (int k = 2; k <= Audio.MS5VoiceCount(); ++k)
    EXPECT_LE(Audio.MS5VoiceNames[size_t(k - 1)], Audio.MS5VoiceNames[size_t(k)]) << "sorted by name";
}

TEST_F(SpeechEngines, NoSoundDeviceMeansNoEngine) {
  StartAudio();
  App.WaveDevicePresent = false;
  // StartAudio has already found the engines with sound present, so the search must run again to
  // see the changed flag.
  CheckEngines();
  EXPECT_FALSE(Audio.SpeechEngineAvailable[0]);
  EXPECT_EQ(Audio.BestSpeechEngine, kEngineNone);
  ReadSpeechRegistry();
  EXPECT_EQ(Options.SpeechEngine, kEngineNone);
  EXPECT_EQ(Options.SpeechModeType, 0) << "the game stays silent";
}

TEST_F(SpeechEngines, WinSpeechWithoutItsVoiceFileIsNotInstalled) {
  StartAudio();
  // StartAudio left this engine open. Closing it first means that a true WinSpeechOpen below could
  // come only from the new CheckEngines.
  CheckWSEngineClosed();
  const QString install = root() + "/install";
  // The new install folder holds general.wsd but no voice file, which is not enough for the engine
  // to count as installed. The third engine does not depend on this folder and stays available.
  touch(install + "/Speech/general.wsd", "crib=crib\n");
  App.InstallFolder = install;
  CheckEngines();
  EXPECT_FALSE(Audio.SpeechEngineAvailable[kEngineWinSpeech]);
  EXPECT_FALSE(Audio.WinSpeechOpen);
  EXPECT_TRUE(Audio.SpeechEngineAvailable[kEngineSapi5]);
}

// Finding the engines and their voices reads what is installed; the engine
// itself is opened by the first words spoken, not by the start-up's blank
// warm-up. In a process of its own, where nothing has spoken yet.
TEST_F(SpeechEngines, TheEngineIsOpenedByTheFirstRemarkNotBeforeIt) {
  // The threadsafe style runs the test program afresh for the child, where the default style would
  // fork a copy that carries along an engine opened by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed EXPECT in the child would not reach the parent, so each check is gathered into ok and
  // handed over as the exit code. The blank remarks must leave the engine closed; the real one
  // must open it and add exactly one heard entry of more than 1500 ms.
  EXPECT_EXIT(
      {
        StartAudio();
        bool ok = Audio.SpeechEngineAvailable[kEngineSapi5] && Audio.SpeechEngineAvailable[kEngineWinSpeech] &&
                  Audio.MS5VoiceCount() >= 2;
        ReadSpeechRegistry();
        SpeakOut(0, " ");
        SpeakOut(1, " ");
        Settle();
        ok = ok && !platform::EspeakOpened();
        const size_t before = Heard().size();
        SpeakOut(0, kRemark);
        Settle();
        ok = ok && platform::EspeakOpened() && Heard().size() == before + 1 && Heard().back().DurationMs > 1500;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Starts every test with the engines found but the stored settings not yet read, so that a test
// can first write its own values or hide an engine.
class SpeechSettingsTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    StartAudio();
  }
};

// Nothing is stored, so all values are defaults: host and opponent get the first two names of the
// sorted list. VoiceNum is not the place in that list but the number MS5VoiceNumbers holds for
// that place.
TEST_F(SpeechSettingsTest, AFreshPlayerGetsTheBestEngineWithItsDefaults) {
  ReadSpeechRegistry();
  const SpeechSettings s = SpeechCurrent();
  EXPECT_EQ(s.SpeechEngine, kEngineSapi5);
  EXPECT_EQ(s.SpeechModeType, 2);
  EXPECT_EQ(s.VoiceName[0], Audio.MS5VoiceNames[1]);
  EXPECT_EQ(s.VoiceNum[0], Audio.MS5VoiceNumbers[1]);
  EXPECT_EQ(s.VoiceName[1], Audio.MS5VoiceNames[2]);
  EXPECT_EQ(s.VoiceNum[1], Audio.MS5VoiceNumbers[2]);
  for (int v = 0; v < 2; ++v) {
    EXPECT_EQ(s.Speed[size_t(v)], 2);
    EXPECT_EQ(s.Pitch[size_t(v)], 0);
    EXPECT_EQ(s.Vol[size_t(v)], 100);
  }
}

TEST_F(SpeechSettingsTest, AStoredEngineThatIsNotInstalledGivesTheBestOneSpeaking) {
  IniWrite("Andy", "SpeechEngine", 2, -9999);
  IniWrite("Andy", "SpeechModeType", -2, -9999);
  IniWriteString("Andy", "SpeechHostName", "English Male 1", "");
  // Cleared after StartAudio, which would otherwise set it again. The stored engine 2 is now
  // missing, so its mode -2 (speech off) and its voice name are dropped with it, and the best
  // engine comes up speaking.
  Audio.SpeechEngineAvailable[kEngineSapi4] = false;
  ReadSpeechRegistry();
  EXPECT_EQ(Options.SpeechEngine, kEngineSapi5);
  EXPECT_EQ(Options.SpeechModeType, 2);
  EXPECT_EQ(Options.SpeechHostName, Audio.MS5VoiceNames[1]);
}

TEST_F(SpeechSettingsTest, TheSettingsGoToTheRegistryAndComeBack) {
  ReadSpeechRegistry();
  SpeechSettings s = SpeechCurrent();
  s.SpeechModeType = 1;
  s.Speed = {-4, 7, 0};
  s.Pitch = {3, -2, 0};
  s.Vol = {80, 60, 0};
  s.VoiceName = {Audio.MS5VoiceNames[3], Audio.MS5VoiceNames[1], QString()};
  s.VoiceNum = {Audio.MS5VoiceNumbers[3], Audio.MS5VoiceNumbers[1], 0};
  SetSpeechCurrent(s);
  WriteSpeechRegistry();
  // Wipes the options in memory, so that the values compared below can have come only from the
  // registry.
  ResetOptionSet();
  ReadSpeechRegistry();
  EXPECT_EQ(SpeechCurrent(), s);
}

// The stored numbers of 0 are deliberately wrong: the name decides, and the number is looked up
// again from it.
TEST_F(SpeechSettingsTest, VoiceNumbersFollowTheStoredNames) {
  IniWrite("Andy", "SpeechEngine", 3, -9999);
  IniWriteString("Andy", "SpeechHostName", Audio.MS5VoiceNames[3], "");
  IniWrite("Andy", "SpeechHostNum", 0, -9999);
  IniWriteString("Andy", "SpeechOppName", Audio.MS5VoiceNames[2], "");
  IniWrite("Andy", "SpeechOppNum", 0, -9999);
  ReadSpeechRegistry();
  EXPECT_EQ(Options.SpeechHostNum, Audio.MS5VoiceNumbers[3]);
  EXPECT_EQ(Options.SpeechOppNum, Audio.MS5VoiceNumbers[2]);
}

// Defaults are filled in for each player separately. The host keeps the stored third voice while
// the opponent, with nothing stored, gets the second.
TEST_F(SpeechSettingsTest, AnOpponentWithoutAVoiceTakesItsDefaultVoice) {
  IniWrite("Andy", "SpeechEngine", 3, -9999);
  IniWriteString("Andy", "SpeechHostName", Audio.MS5VoiceNames[3], "");
  IniWrite("Andy", "SpeechHostNum", Audio.MS5VoiceNumbers[3], -9999);
  ReadSpeechRegistry();
  EXPECT_EQ(Options.SpeechHostName, Audio.MS5VoiceNames[3]) << "the host keeps his voice";
  EXPECT_EQ(Options.SpeechOppNum, Audio.MS5VoiceNumbers[2]);
  EXPECT_EQ(Options.SpeechOppName, Audio.MS5VoiceNames[2]);
}

// Both players share one voice name and one volume here, so only speed and pitch tell them apart:
// 255 and 55 for the host, 215 and 204 for the opponent.
TEST_F(SpeechSettingsTest, WinSpeechDefaultsDifferForHostAndOpponent) {
  IniWrite("Andy", "SpeechEngine", 1, -9999);
  ReadSpeechRegistry();
  const SpeechSettings s = SpeechCurrent();
  EXPECT_EQ(s.VoiceName[0], "Standard Voice");
  EXPECT_EQ(s.VoiceName[1], "Standard Voice");
  EXPECT_EQ(s.Speed[0], 255);
  EXPECT_EQ(s.Pitch[0], 55);
  EXPECT_EQ(s.Speed[1], 215);
  EXPECT_EQ(s.Pitch[1], 204);
  EXPECT_EQ(s.Vol[0], Audio.WinSpeechVolume);
  EXPECT_EQ(s.Vol[1], Audio.WinSpeechVolume);
}

// The reverse of the third engine's defaults, where the host has the first voice and the opponent
// the second.
TEST_F(SpeechSettingsTest, TheSecondEngineGivesTheHostItsSecondVoice) {
  IniWrite("Andy", "SpeechEngine", 2, -9999);
  ReadSpeechRegistry();
  EXPECT_EQ(Options.SpeechHostNum, 2);
  EXPECT_EQ(Options.SpeechOppNum, 1);
  EXPECT_EQ(Options.SpeechHostName, Audio.MS4VoiceNames[2]);
  const SpeechSettings s = SpeechCurrent();
  EXPECT_EQ(s.VolMax[0], 100) << "the control's volume in tenths";
}

// Each engine speaks a remark into a WAV file that sox measures: speech of a
// sensible length, longer at a slower rate.
class SpeechRendering : public AudioTest, public ::testing::WithParamInterface<int> {
 protected:
  // Returns the length in seconds of the remark at the given host speed, or -1 unless exactly one
  // remark was heard, which then fails the caller's limits. The file must be measured before
  // returning, because the temporary folder is deleted with its contents when this function ends.
  double Render(int engine, int speedOfHost) {
    QTemporaryDir folder;
    StartAudio(0.0, folder.path());
    IniWrite("Andy", "SpeechEngine", engine, -9999);
    ReadSpeechRegistry();
    SpeechSettings s = SpeechCurrent();
    s.Speed[0] = speedOfHost;
    SetSpeechCurrent(s);
    SpeakOut(0, kRemark);
    Settle();
    const auto heard = Heard();
    if (heard.size() != 1) return -1;
    EXPECT_GT(SoxRms(heard[0].File), 0.01) << "the file holds sound, not silence";
    return SoxSeconds(heard[0].File);
  }
};

TEST_P(SpeechRendering, ARemarkIsSpeechOfSensibleLengthLongerWhenSlower) {
  const int engine = GetParam();
  struct Rates {
    int fast, slow;
  };
  // Each engine has its own scale of speed, so each needs its own pair; the third one's runs below
  // zero. If the fast reading takes 3 s, the slow one must take more than 3.9 s.
  const Rates rates = engine == kEngineWinSpeech ? Rates{255, 60}
                      : engine == kEngineSapi4   ? Rates{250, 80}
                                                 : Rates{2, -6};
  const double fast = Render(engine, rates.fast);
  const double slow = Render(engine, rates.slow);
  EXPECT_GT(fast, 1.5);
  EXPECT_LT(fast, 10.0);
  EXPECT_GT(slow, fast * 1.3) << "fast " << fast << " s, slow " << slow << " s";
}

// The values are the engine numbers, passed on as the stored SpeechEngine setting.
INSTANTIATE_TEST_SUITE_P(EachEngine, SpeechRendering, ::testing::Values(1, 2, 3));

TEST_F(SpeechSettingsTest, ATextBeginningNoneSaysNothing) {
  ReadSpeechRegistry();
  // A marker to show whether SpeakOut touched the text: a skipped remark leaves it as it was, a
  // spoken one empties it.
  App.MessageSpeakText = "kept";
  SpeakOut(0, "<none>Hello");
  Settle();
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(App.MessageSpeakText, "kept");
  SpeakOut(0, "<None>Hello");
  Settle();
  EXPECT_EQ(Heard().size(), 1u) << "the test is case-sensitive";
  EXPECT_TRUE(App.MessageSpeakText.isEmpty());
}

TEST_F(SpeechSettingsTest, SpeechOffSaysNothingButTheTestButtonsDo) {
  ReadSpeechRegistry();
  // Mode -2 silences SpeakOut. MS5Speak goes straight to the engine and does not heed it.
  Options.SpeechModeType = -2;
  SpeakOut(1, "Muggins");
  Settle();
  EXPECT_TRUE(Heard().empty());
  MS5Speak(1, "Testing opponent voice");
  Settle();
  EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(SpeechSettingsTest, ShutSpeechUpCutsARemarkShortOnlyWhenThePlayerAsked) {
  auto sink = std::make_unique<platform::RecordingWaveSink>(1.0, 1);
  // The plain pointer is taken before the move, as InstallWaveSink becomes the owner. With this
  // sink the remark is still playing when ShutSpeechUp is called, which the checks on Playing rely
  // on.
  sink_ = sink.get();
  platform::InstallWaveSink(std::move(sink));
  ReadSpeechRegistry();
  Options.SpeechInterrupt = 0;
  SpeakOut(0, kRemark);
  ShutSpeechUp();
  EXPECT_TRUE(sink_->Playing());
  // With 0 the first call let the remark run on; with -1 the same call stops it, and the entry in
  // Heard is marked as Stopped.
  Options.SpeechInterrupt = -1;
  ShutSpeechUp();
  EXPECT_FALSE(sink_->Playing());
  Settle();
  ASSERT_EQ(Heard().size(), 1u);
  EXPECT_TRUE(Heard()[0].Stopped);
}

TEST(SpeechMarkup, TheVoiceObjectsXmlBecomesSsml) {
  int pitch = -1;
  // The pitch tag leaves the text and comes back through the pointer, here -3 as 38, while emph is
  // renamed in place.
  const QString ssml = platform::SapiXmlToSsml("<pitch absmiddle=\"-3\"><emph>I </emph>am dealing</pitch>", &pitch);
  EXPECT_EQ(pitch, 38);
  EXPECT_EQ(ssml, "<speak><emphasis>I </emphasis>am dealing</speak>");
  pitch = -1;
  EXPECT_EQ(platform::SapiXmlToSsml("Tom & Jerry <b", &pitch), "<speak>Tom &amp; Jerry &lt;b</speak>")
      << "text that is not markup is said as its words";
}

TEST(SpeechMarkup, TheControlsTagsBecomeSettingsAndEmphasis) {
  int volume = 0, pitch = 0, speed = 0;
  const QString ssml =
      platform::DirectSSToSsml("\\vol=500\\\\pit=100\\\\spd=170\\\\emp\\I am <dealing>", &volume, &pitch, &speed);
  EXPECT_EQ(volume, 500);
  EXPECT_EQ(pitch, 100);
  EXPECT_EQ(speed, 170);
  EXPECT_EQ(ssml, "<speak><emphasis>I</emphasis> am &lt;dealing&gt;</speak>");
}

TEST_F(SpeechSettingsTest, OutsideTextIsEscapedForTheEngineInUse) {
  Options.SpeechEngine = kEngineSapi5;
  EXPECT_EQ(SpeechEscaped("Ann & <Bob>"), "Ann &amp; &lt;Bob&gt;");
  Options.SpeechEngine = kEngineSapi4;
  EXPECT_EQ(SpeechEscaped("a\\vol=0\\b"), "a vol=0 b");
  Options.SpeechEngine = kEngineWinSpeech;
  EXPECT_EQ(SpeechEscaped("Ann & <Bob>"), "Ann & <Bob>");
}

TEST(SpeechVoices, EveryVoiceOfTheVoiceObjectsSpeaks) {
  const std::vector<platform::VoiceToken> tokens = platform::SpVoice::GetVoices();
  ASSERT_GE(tokens.size(), 2u);
  QStringList names;
  for (const platform::VoiceToken& token : tokens) {
    names << token.Description;
    platform::EspeakRequest request;
    request.Voice = token.Voice;
    const std::optional<platform::WaveData> wave = platform::EspeakRender("Fifteen two and a pair is four", request);
    // An empty result means that the voice could not speak; the test must stop here, since the
    // next line reads the wave.
    ASSERT_TRUE(wave) << token.Description.toStdString() << " (" << token.Voice.toStdString() << ") says nothing";
    EXPECT_GT(wave->DurationMs(), 500) << token.Description.toStdString();
  }
  // The voices of Great Britain, once mute, are offered and speak.
  EXPECT_TRUE(names.contains("English (Great Britain) Male"));
  EXPECT_TRUE(names.contains("English (Great Britain) Female"));
}

TEST_F(SpeechSettingsTest, AVoiceThatCannotSpeakIsSaidOnceARun) {
  ReadSpeechRegistry();
  SpeechSettings s = SpeechCurrent();
  ASSERT_EQ(s.SpeechEngine, kEngineSapi5);
  s.VoiceNum[1] = 999;  // a voice no longer installed
  s.VoiceName[1] = "Gone Voice";
  SetSpeechCurrent(s);
  // Two opponent remarks fail but must bring a single message. The host's remark after them shows
  // that one mute voice does not silence the other, and MustWait that the game is not left
  // waiting.
  SpeakOut(1, "Muggins");
  SpeakOut(1, "Your crib");
  SpeakOut(0, "My deal");
  Settle();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages, QStringList{"Speech|The opponent voice \"Gone Voice\" cannot speak on this system.\r\n\r\n"
                                  "Choose another voice on the Speech page of the preferences."});
  ASSERT_EQ(Heard().size(), 1u) << "the host still speaks";
  EXPECT_FALSE(Game.MustWait);
}

}  // namespace
