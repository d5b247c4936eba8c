// Sound, music and speech played through a real sound server: a PulseAudio
// server of the test's own whose speakers are recorded. Skipped, saying so,
// where no server can be started.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <set>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/media_backend.h"
#include "platform/desktop/music_device.h"
#include "platform/desktop/speech_recognizer.h"
#include "platform/desktop/wave_out.h"
#include "records/records_state.h"
#include "support/sound_server.h"
#include "support/test_support.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"

namespace {

constexpr int kRate = 22050;

QString Effect(const char* name) { return QString(DURAVOZO_DATA_DIR) + "/Sounds/" + name; }

// Pumps events until the condition holds or the time is up.
class ThroughASoundServer : public GameTest {
 protected:
  void SetUp() override {
    // The server comes before anything of the game opens the sound system,
    // which then connects to it (the first test of the program included).
    QString why;
    server_ = SharedSoundServer(&why);
    GameTest::SetUp();
    if (!server_) GTEST_SKIP() << "no sound server could be started: " << why.toStdString();
    // The desktop's own output and music player, as the game has them.
    platform::InstallWaveSink(nullptr);
    platform::InstallMusicDevice(nullptr);
    App.InstallFolder = DURAVOZO_DATA_DIR;
    App.WaveDevicePresent = platform::WaveOutDeviceCount() > 0;
    ASSERT_TRUE(App.WaveDevicePresent) << "the server's speakers are an output";
    Options.SoundEnabled = -1;
    Records.PlayerName = "Andy";
  }

  // What the speakers played while the function ran.
  std::vector<qint16> Recorded(const std::function<void()>& play) {
    const QString file = root() + "/speakers.wav";
    EXPECT_TRUE(server_->StartRecording(file));
    play();
    WaitForQuiet();
    server_->StopRecording();
    return WaveSamples(file);
  }

  SoundServer* server_ = nullptr;
};

int ThreadsOfThisProcess() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// The start-up asks how many outputs there are; the question leaves no
// thread of the sound system's behind.
TEST_F(ThroughASoundServer, TheOutputsAreCountedWithoutAThreadLeftBehind) {
  const int before = ThreadsOfThisProcess();
  EXPECT_EQ(platform::SoundServerOutputCount(), 2) << "the speakers and the microphone's sink";
  EXPECT_LE(ThreadsOfThisProcess(), before);
}

TEST_F(ThroughASoundServer, EveryEffectIsHeardWholeWithItsTail) {
  const QStringList names = QDir(QString(DURAVOZO_DATA_DIR) + "/Sounds").entryList({"*.wav"}, QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  double expected = 0;
  for (const QString& name : names) expected += Energy(WaveSamples(Effect(name.toUtf8().constData())));
  const std::vector<qint16> heard = Recorded([&] {
    for (const QString& name : names) PlaySoundEffect(Effect(name.toUtf8().constData()), false, false);
  });
  ASSERT_FALSE(heard.empty()) << "the speakers were recorded";
  // Played at full volume without resampling, the recording holds every
  // effect's samples: its energy is theirs. A lost tail or a lost effect
  // takes its share away.
  EXPECT_NEAR(Energy(heard) / expected, 1.0, 0.05);
}

TEST_F(ThroughASoundServer, EveryCardSoundIsPresentOneAfterTheOther) {
  constexpr int kCards = 24;
  const std::vector<qint16> card = WaveSamples(Effect("card.wav"));
  const std::vector<qint16> heard = Recorded([&] {
    for (int i = 0; i < kCards; ++i) PlaySoundEffect(Effect("card.wav"), false, false);
  });
  EXPECT_NEAR(Energy(heard) / (kCards * Energy(card)), 1.0, 0.05);
  // Each sound starts only once the one before it has played out, so none overlaps the next.
  EXPECT_EQ(SoundingStretches(heard, kRate, 0.05, 0).size(), std::size_t(kCards));
}

TEST_F(ThroughASoundServer, ASoundStartedAsTheLastOneEndsWaitsItsTurnAndNothingBreaks) {
  // The end of each sound starts the next, inside the end's notice and from
  // an event right after it; others are cut short by a newer one.
  const std::vector<qint16> card = WaveSamples(Effect("card.wav"));
  platform::WaveData wave;
  wave.SampleRate = kRate;
  wave.Samples = QByteArray(reinterpret_cast<const char*>(card.data()), int(card.size() * 2));
  constexpr int kChained = 40;
  int started = 0, ended = 0;
  std::function<void()> next = [&] {
    ++ended;
    if (started >= kChained) return;
    ++started;
    if (started % 2)
      platform::PlayWave(wave, "chained", next);
    else
      QTimer::singleShot(0, [&] { platform::PlayWave(wave, "posted", next); });
  };
  const std::vector<qint16> heard = Recorded([&] {
    ++started;
    platform::PlayWave(wave, "first", next);
    WaitUntil([&] { return ended >= kChained; }, 20000);
    // Sounds cut short by the next one, as a remark cut short by the player.
    for (int i = 0; i < 20; ++i) {
      platform::PlayWave(wave, "cut", {});
      QTest::qWait(i % 3);
    }
    WaitUntil([] { return !platform::WaveIsPlaying(); }, 5000);
  });
  EXPECT_EQ(ended, kChained) << "every chained sound ended";
  EXPECT_GE(Energy(heard), 0.95 * kChained * Energy(card)) << "and was heard whole";
}

// The card sound as samples of the speakers' format.
platform::WaveData CardWave() {
  const std::vector<qint16> card = WaveSamples(Effect("card.wav"));
  platform::WaveData wave;
  wave.SampleRate = kRate;
  wave.Samples = QByteArray(reinterpret_cast<const char*>(card.data()), int(card.size() * 2));
  return wave;
}

// Once the game has been quiet for a moment its stream to the server is
// closed, so that neither the game nor the server is woken while the table
// waits; the next sound opens it again and is heard whole.
TEST_F(ThroughASoundServer, TheStreamClosesWhileNothingPlaysAndTheGameSleeps) {
  // Once music has played, Qt Multimedia keeps its own PulseAudio threads for
  // the rest of the process, and they wake every second or two whatever the
  // game does; they are there before this test plays anything. The game's
  // own sound threads are made for the stream this test opens.
  std::set<int> mediaLibrary;
  for (const auto& [id, thread] : ProcessWakeUps())
    if (thread.Name == "threaded-ml") mediaLibrary.insert(id);
  // The server tells each stream opened and closed, whenever the test reads
  // it: the game's quiet moment may pass before a loaded machine has asked.
  ServerNotices notices(*server_);
  ASSERT_TRUE(notices.Listening());
  // Two sounds in quick succession, the second waiting at the gate for the
  // first to end, as the sounds of one move follow each other.
  PlaySoundEffect(Effect("card.wav"), false, false);
  PlaySoundEffect(Effect("card.wav"), false, false);
  WaitForQuiet();
  ASSERT_TRUE(WaitUntil([&] { return server_->PlaybackStreams() == 0; }, 10000))
      << "the stream stays open while nothing plays";
  ASSERT_TRUE(notices.AllRead());
  const QList<int> opened = notices.Indexes("new", "sink-input");
  EXPECT_EQ(opened.size(), 1) << "sounds in quick succession share the open stream";
  EXPECT_TRUE(!opened.isEmpty() && notices.Indexes("remove", "sink-input").contains(opened[0])) << "and it was closed";
  // At rest no thread of the game wakes on a clock. A thread may be woken
  // once by something outside the game, such as a message of the sound
  // server, but one that wakes again within these seconds runs on a timer.
  // The sleep below wakes this thread.
  const int sleeper = int(gettid());
  const std::map<int, ThreadWakes> before = ProcessWakeUps();
  QThread::msleep(4000);
  QString woken, again;
  for (const auto& [id, now] : ProcessWakeUps()) {
    const auto then = before.find(id);
    const long wakes = now.WakeUps - (then == before.end() ? 0 : then->second.WakeUps);
    // The speakers the server plays into are the test's own.
    if (id == sleeper || wakes == 0 || now.Name == kSpeakersThread || mediaLibrary.count(id)) continue;
    const QString who = QString(" %1 (%2): %3").arg(now.Name).arg(id).arg(wakes);
    woken += who;
    if (wakes > 1) again += who;
  }
  EXPECT_TRUE(again.isEmpty()) << "threads of the game woke again and again while nothing played:"
                               << again.toStdString() << "; all that woke:" << woken.toStdString();

  const std::vector<qint16> heard = Recorded([] { PlaySoundEffect(Effect("card.wav"), false, false); });
  EXPECT_NEAR(Energy(heard) / Energy(WaveSamples(Effect("card.wav"))), 1.0, 0.05) << "no start or tail was cut";
}

// The first sound after a pause opens the stream again; it starts as soon
// as a sound on the open stream would (by the recording, within a few
// milliseconds; the bound allows for a loaded machine).
TEST_F(ThroughASoundServer, TheFirstSoundAfterAPauseStartsWithoutADelayHeard) {
  const platform::WaveData wave = CardWave();
  PlaySoundEffect(Effect("card.wav"), false, false);
  WaitForQuiet();
  ASSERT_TRUE(WaitUntil([&] { return server_->PlaybackStreams() == 0; }, 10000));
  QElapsedTimer clock;
  qint64 coldAt = -1, warmAt = -1;
  bool over = false;
  const std::vector<qint16> heard = Recorded([&] {
    clock.start();
    coldAt = clock.nsecsElapsed();
    platform::PlayWave(wave, "after a pause", [&] {
      // The stream is still open: the next sound follows on it.
      warmAt = clock.nsecsElapsed();
      platform::PlayWave(wave, "right after", [&] { over = true; });
    });
    WaitUntil([&] { return over; }, 10000);
  });
  ASSERT_TRUE(over);
  const std::vector<Stretch> sounds = SoundingStretches(heard, kRate, 0.05, 20);
  ASSERT_EQ(sounds.size(), 2u);
  // Each sound is heard some time after it was asked for; the first's delay
  // beyond the second's is what reopening the stream costs.
  const double askedApartMs = double(warmAt - coldAt) / 1e6;
  const double heardApartMs = double(sounds[1].begin - sounds[0].begin) * 1000.0 / kRate;
  const double reopeningMs = askedApartMs - heardApartMs;
  std::printf("the first sound after a pause starts %.1f ms later than one on the open stream\n", reopeningMs);
  EXPECT_LT(reopeningMs, 250.0);
}

TEST_F(ThroughASoundServer, TheBeepIsHeard) {
  const std::vector<qint16> heard = Recorded([] { SoundBeep(); });
  EXPECT_EQ(SoundingStretches(heard, kRate, 0.1, 20).size(), 1u);
}

// Music through the back end the install provides.
class MusicThroughASoundServer : public ThroughASoundServer {
 protected:
  void SetUp() override {
    ThroughASoundServer::SetUp();
    if (IsSkipped()) return;
    folder_ = root() + "/music";
    QDir().mkpath(folder_);
  }
  // A short MP3 made by sox; "" when this sox cannot write MP3.
  QString Mp3(const QString& name, double seconds, int hz) {
    const QString file = folder_ + "/" + name;
    QProcess sox;
    sox.start("sox", {"-n", "-r", "44100", "-c", "2", file, "synth", QString::number(seconds), "sine",
                      QString::number(hz), "vol", "0.3"});
    return sox.waitForFinished(20000) && sox.exitCode() == 0 && QFile::exists(file) ? file : QString();
  }
  QString folder_;
};

TEST_F(MusicThroughASoundServer, TheInstallsOwnBackEndIsChosen) {
  EXPECT_EQ(platform::ChooseMediaBackend(), "ffmpeg") << "Qt's FFmpeg back end comes with Qt Multimedia";
}

TEST_F(MusicThroughASoundServer, TrackAfterTrackPlaysThroughTheFolder) {
  const QString first = Mp3("a.mp3", 1.2, 440), second = Mp3("b.mp3", 1.2, 660);
  if (first.isEmpty() || second.isEmpty()) GTEST_SKIP() << "sox cannot write MP3 here (libsox-fmt-mp3)";
  Options.MusicEnabled = -1;
  Options.Music = first;
  Options.MusicPlayMethod = 2;
  StartMusic(first);
  ASSERT_EQ(Audio.CurrentMusicFile, first) << Audio.MusicProblem.toStdString();
  EXPECT_TRUE(messages.isEmpty());
  // The player's word that the track ended moves the music on, wherever the clock stands.
  EXPECT_TRUE(WaitUntil([&] { return Audio.CurrentMusicFile == second; }, 8000));
  EXPECT_TRUE(WaitUntil([&] { return Audio.CurrentMusicFile == first; }, 8000)) << "and round again";
  StopMusic();
}

// A track whose folder and name hold blanks plays through to its end and is
// heard; single play then stops.
TEST_F(MusicThroughASoundServer, AFileWithBlanksInItsPathIsHeard) {
  folder_ = root() + "/my music";
  QDir().mkpath(folder_);
  const QString file = Mp3("first track.mp3", 1.0, 440);
  if (file.isEmpty()) GTEST_SKIP() << "sox cannot write MP3 here (libsox-fmt-mp3)";
  Options.MusicEnabled = -1;
  Options.Music = file;
  Options.MusicPlayMethod = 0;
  const std::vector<qint16> heard = Recorded([&] {
    StartMusic(file);
    EXPECT_EQ(Audio.CurrentMusicFile, file) << Audio.MusicProblem.toStdString();
    EXPECT_TRUE(WaitUntil([] { return Audio.CurrentMusicFile.isEmpty(); }, 8000)) << "stopped at the track's end";
  });
  EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
  // A second's tone at a third of full scale: well above a quiet line.
  EXPECT_GT(Energy(heard), 100.0);
}

TEST_F(MusicThroughASoundServer, AFileTheBackEndCannotPlayIsSaidOncePlainlyAndTheGameGoesOn) {
  // A well-formed MIDI file with one note: the FFmpeg back end has no MIDI synthesiser.
  const QByteArray midi = QByteArray::fromHex(
      "4d546864000000060000000100604d54726b0000000c"
      "00903c4060803c4000ff2f00");
  const QString file = folder_ + "/tune.mid";
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(midi);
  out.close();
  Options.MusicEnabled = -1;
  Options.Music = file;
  StartMusic(file);
  StartMusic(file);
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(
      messages[0].startsWith("Background Music|The music file \"tune.mid\" cannot be played: "
                             "this system has no player for MIDI music.\r\n"))
      << messages[0].toStdString();
}

// A folder of two short tracks and, between them in name order, a file that
// cannot be played: no music at all, or an MP3 whose frames are lost behind
// its tag or its first frame header. Cycle play and random play pass over it, say once that this file could not be
// played, and go on with the other tracks.
TEST_F(MusicThroughASoundServer, AFileThatCannotBePlayedIsPassedOverAndTheMusicGoesOn) {
  const QString first = Mp3("a.mp3", 0.5, 440), third = Mp3("c.mp3", 0.5, 660);
  const QString whole = Mp3("whole.mp3", 0.5, 550);
  if (first.isEmpty() || third.isEmpty() || whole.isEmpty())
    GTEST_SKIP() << "sox cannot write MP3 here (libsox-fmt-mp3)";
  QFile wholeFile(whole);
  ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
  const QByteArray mp3 = wholeFile.readAll();
  wholeFile.close();
  QFile::remove(whole);
  QByteArray junk(20000, '\0');
  for (qsizetype i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919 + 13) % 251);
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {{"no music at all", QByteArray("This is no music at all.\n").repeated(200)},
                        {"a tag and then no frames", QByteArray("ID3\x04\0\0\0\0\0\0", 10) + junk},
                        {"one frame header and then no frames", mp3.left(4) + junk}};
  const QString bad = folder_ + "/b.mp3";
  for (const Case& c : cases) {
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.bytes);
    out.close();
    for (const int method : {2, 3}) {
      // Random play passes over a bad file as cycle play does: once is enough.
      if (method == 3 && &c != &cases[0]) continue;
      SCOPED_TRACE(std::string(c.what) + (method == 2 ? ", cycle play" : ", random play"));
      messages.clear();
      Audio.MusicProblemsTold.clear();
      Audio.MusicLastPick.clear();
      Options.MusicEnabled = -1;
      Options.Music = first;
      Options.MusicPlayMethod = static_cast<std::int16_t>(method);
      StartMusic(first);
      ASSERT_EQ(Audio.CurrentMusicFile, first) << Audio.MusicProblem.toStdString();
      // Four track ends: each time another track plays, and at last a good one.
      QStringList heard{first};
      for (int end = 0; end < 4; ++end) {
        const QString before = Audio.CurrentMusicFile;
        ASSERT_TRUE(WaitUntil([&] { return Audio.CurrentMusicFile != before; }, 15000))
            << "the music goes on after " << before.toStdString();
        heard << Audio.CurrentMusicFile;
      }
      EXPECT_FALSE(heard.contains(QString()));
      EXPECT_FALSE(heard.contains(bad));
      if (method == 2) {
        EXPECT_EQ(heard, QStringList({first, third, first, third, first}));
      }
      // Cycle play must meet the bad file; random play may happen to pass it by.
      if (method == 2) {
        ASSERT_EQ(messages.size(), 1) << "said once: " << messages.join("\n").toStdString();
      } else {
        ASSERT_LE(messages.size(), 1) << "said once at most: " << messages.join("\n").toStdString();
      }
      for (const QString& message : messages) {
        // One sentence with the reason, where it said twice that the file could not be played.
        EXPECT_TRUE(message.startsWith("Background Music|The music file \"b.mp3\" cannot be played: "))
            << message.toStdString();
        EXPECT_EQ(message.count("be played"), 1) << message.toStdString();
        EXPECT_FALSE(message.contains("This kind of music file")) << "MP3 files play here";
        EXPECT_TRUE(message.endsWith("\r\n\r\nThe music goes on with the next track."));
      }
      StopMusic();
    }
  }
}

// The one chosen music file is no music the player can hear: random bytes,
// an empty file, a folder, a named pipe, a link to nothing or no file at
// all. Each is told alike, in the one box, with what is wrong with it, and
// the game goes on without music.
TEST_F(MusicThroughASoundServer, EveryMusicFileThatCannotBePlayedIsToldAlikeWithItsReason) {
  QByteArray random(20000, '\0');
  for (qsizetype i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
  enum class Make { Bytes, Folder, Pipe, DanglingLink, Nothing };
  struct Case {
    const char* what;
    Make make;
    QByteArray bytes;
    const char* reason;
  };
  // Random bytes are damaged music, found so as the player opens them or as it plays them.
  const Case cases[] = {{"random bytes", Make::Bytes, random, "(it may be damaged|nothing of it could be heard)"},
                        {"an empty file", Make::Bytes, QByteArray("", 0), "the file is empty\\."},
                        {"a folder", Make::Folder, {}, "it is a folder, not a music file\\."},
                        {"a named pipe", Make::Pipe, {}, "it is a named pipe, not a music file\\."},
                        {"a link to nothing", Make::DanglingLink, {}, "it is a link to nothing, not a music file\\."},
                        {"no file at all", Make::Nothing, {}, "the specified file cannot be found\\."}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = folder_ + QString("/tune%1.mp3").arg(++n);
    switch (c.make) {
      case Make::Bytes: {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        break;
      }
      case Make::Folder:
        ASSERT_TRUE(QDir().mkpath(file));
        break;
      case Make::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
      case Make::DanglingLink:
        ASSERT_TRUE(QFile::link(folder_ + "/gone.mp3", file));
        break;
      case Make::Nothing:
        break;
    }
    messages.clear();
    Options.MusicEnabled = -1;
    Options.Music = file;
    Options.MusicPlayMethod = 0;
    StartMusic(file);
    // A file the player opens and then breaks off is told at the track's end.
    EXPECT_TRUE(WaitUntil([&] { return !messages.isEmpty(); }, 15000)) << "told";
    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    const QString told = messages[0];
    // One sentence with the reason: "cannot be played" is said once.
    EXPECT_TRUE(QRegularExpression("^Background Music\\|The music file \"" +
                                   QRegularExpression::escape(QFileInfo(file).fileName()) +
                                   "\" cannot be played: " + c.reason)
                    .match(told)
                    .hasMatch())
        << told.toStdString();
    EXPECT_EQ(told.count("be played"), 1) << told.toStdString();
    EXPECT_TRUE(told.endsWith("The game goes on without music.")) << told.toStdString();
    EXPECT_TRUE(WaitUntil([] { return Audio.CurrentMusicFile.isEmpty(); }, 5000)) << "no music plays";
  }
}

// The chosen track itself cannot be played: cycle play starts with the next.
TEST_F(MusicThroughASoundServer, ACycleWhoseChosenTrackCannotBePlayedStartsWithTheNext) {
  const QString second = Mp3("b.mp3", 1.0, 660);
  if (second.isEmpty()) GTEST_SKIP() << "sox cannot write MP3 here (libsox-fmt-mp3)";
  const QString chosen = folder_ + "/a.mp3";
  QFile out(chosen);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray("no music\n").repeated(500));
  out.close();
  Options.MusicEnabled = -1;
  Options.Music = chosen;
  Options.MusicPlayMethod = 2;
  StartMusic(chosen);
  EXPECT_EQ(Audio.CurrentMusicFile, second);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].endsWith("The music goes on with the next track.")) << messages[0].toStdString();
  StopMusic();
}

// Spoken answers through the microphone: recordings played into the
// server's microphone, heard by the recognizer as a player's voice.
class SpeakingIntoTheMicrophone : public ThroughASoundServer {
 protected:
  void SetUp() override {
    ThroughASoundServer::SetUp();
    if (IsSkipped()) return;
    if (platform::RecognizerModelFolder().isEmpty()) GTEST_SKIP() << "the US English speech model is not installed";
    ResetListenerState();
    Audio.SpeechRecAvailable = true;
    Options.SpeechRecBeta = -1;
    InitListen(2);
    ASSERT_TRUE(Listener.SpeechRecActive);
    ASSERT_TRUE(ActiveRecognizer() && ActiveRecognizer()->Listening()) << "the server's microphone is heard";
    // Connected after the game's listener: when these run, the game has
    // taken the utterance.
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Heard, [this] { ++utterances; });
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Refused, [this] { ++utterances; });
  }
  void TearDown() override {
    ResetSpeechRec();
    ResetListenerState();
    ThroughASoundServer::TearDown();
  }
  // Says the words into the microphone and waits until the recognizer has
  // ended the utterance and the game has taken its words.
  bool Say(const QString& text) {
    const QString file = SpokenRecording(text, root(), 0.6);
    const int before = utterances;
    if (file.isEmpty() || !server_->PlayIntoMicrophone(file)) return false;
    return WaitUntil([&] { return utterances > before; }, kHeardWithinMs) &&
           WaitUntil([] { return !SpokenWordsPending(); }, kHeardWithinMs);
  }
  // Bounds only: every wait ends at the event it waits for. A busy two-core
  // machine, under the sanitizers too, may take a minute to decode an utterance.
  static constexpr int kHeardWithinMs = 120000;
  int utterances = 0;  // ended by the recognizer, heard or refused
};

TEST_F(SpeakingIntoTheMicrophone, ABoxIsAnsweredAloud) {
  Options.SRConfDialogNow = -1;  // the button word waits for "OK"
  QStringList heard;
  SetMessageResponder([&](const QString&, const QString&) {
    // The box listens for its own captions only.
    FollowWordsInUse();
    EXPECT_TRUE(Say("Yes"));
    EXPECT_TRUE(WaitUntil([] { return Listener.SpokenWordCount == 1; }, kHeardWithinMs)) << "Yes is held";
    heard << Listener.SpokenWords[1];
    EXPECT_TRUE(Say("Okay"));
    WaitUntil([] { return App.MessageResult != -998; }, kHeardWithinMs);
    return 0;
  });
  EXPECT_EQ(ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, "Question"), 1);
  EXPECT_EQ(heard, QStringList{"Yes"});
}

}  // namespace
