// Spoken commands while the sound server under the game ends, killed or in
// order, and is started again, as a desktop's sound service is: the game
// idles while the server is gone, records its default input again once it
// is back, and carries out the next command said into the microphone.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <memory>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/speech_recognizer.h"
#include "rules/engine/game_state.h"
#include "support/sound_server.h"
#include "support/spoken_commands_on.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

const CardCode kAceHearts = Card(4, 1), kFiveClubs = Card(1, 5), kTenClubs = Card(1, 10), kKingSpades = Card(3, 13),
               kSixDiamonds = Card(2, 6), kFourClubs = Card(1, 4);

// Bounds only: every wait ends at the event it waits for. A busy two-core
// machine may take a minute to decode an utterance, and a while to start
// the server again.
constexpr int kHeardWithinMs = 120000;
constexpr int kBackWithinMs = 60000;

class ListeningThroughARestart : public PointerTest {
 protected:
  void SetUp() override {
    // What of the table holds on to the sound system for good holds on to
    // the program's shared server, which goes on running; this test's own
    // is the one it ends.
    SharedSoundServer(nullptr);
    PointerTest::SetUp();
    if (platform::RecognizerModelFolder().isEmpty()) GTEST_SKIP() << "the US English speech model is not installed";
    had_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    address_ = qgetenv("PULSE_SERVER");
    if (!server_.Start(true)) GTEST_SKIP() << "no sound server could be started: " << server_.Why().toStdString();
    started_ = true;
    SpokenCommandsOn();
  }
  void TearDown() override {
    ResetSpeechRec();
    ResetListenerState();
    // The other tests' connections go where they went before.
    if (started_ && had_)
      qputenv("PULSE_SERVER", address_);
    else if (started_)
      qunsetenv("PULSE_SERVER");
    PointerTest::TearDown();
  }
  // Whether the game records from the microphone, once the server lists its stream.
  bool RecordsTheMicrophone(int withinMs) {
    return WaitUntil([&] { return server_.InputsRecordedByThisProcess() == QStringList{"microphone"}; }, withinMs);
  }
  // Switches spoken commands on, as the game's start does, and notes what
  // each utterance is heard as.
  void Listen() {
    InitListen(2);
    ASSERT_TRUE(ActiveRecognizer() && ActiveRecognizer()->Listening()) << "the server's microphone is heard";
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Heard,
                     [this](const QString& words) { heard_ << words; });
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Refused, [this] { heard_ << "(refused)"; });
    ASSERT_TRUE(RecordsTheMicrophone(kBackWithinMs));
  }
  // The throw, the player to throw: the computer has thrown already and the
  // player leads, so his throw ends the turn.
  void Throw() {
    Throwing();
    Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
    Game.PlayerCribCount = 0;
    Game.OpponentCribCount = 2;
    Game.RoundStarter = kPlayerSide;
    FollowWordsInUse();
  }
  // Says a throw into the microphone and waits until the game has carried it out.
  void ThrowSaid() {
    const QString said = SpokenRecording("discard king of spades and six of diamonds okay", root(), 0.6);
    ASSERT_FALSE(said.isEmpty()) << "espeak-ng and sox made the recording";
    ASSERT_TRUE(server_.PlayIntoMicrophone(said));
    EXPECT_TRUE(WaitUntil([] { return Game.PlayerCribCount == 2; }, kHeardWithinMs))
        << "the throw said was carried out; heard " << heard_.join(" | ").toStdString();
    const QSet<int> crib{Game.PlayerCribCards[1] / 10, Game.PlayerCribCards[2] / 10};
    EXPECT_EQ(crib, (QSet<int>{kKingSpades / 10, kSixDiamonds / 10})) << heard_.join(" | ").toStdString();
  }

  SoundServer server_;
  QStringList heard_;  // what each utterance was heard as

 private:
  bool started_ = false, had_ = false;
  QByteArray address_;
};

TEST_F(ListeningThroughARestart, TheGameIdlesWhileTheServerIsGoneAndHearsTheNextCommandOnceItIsBack) {
  Listen();
  const qint64 self = QCoreApplication::applicationPid();
  for (const bool inOrder : {false, true}) {
    SCOPED_TRACE(inOrder ? "the server ended in order" : "the server killed");
    ASSERT_TRUE(server_.End(inOrder));
    const double share = ShareOfACore(self);
    std::printf("while the server is gone the game takes %.3f of a core\n", share);
    EXPECT_LT(share, kNotIdle) << "the game idles while the server is gone";
    ASSERT_TRUE(server_.StartAgain()) << server_.Why().toStdString();
    QElapsedTimer back;
    back.start();
    const bool records = RecordsTheMicrophone(kBackWithinMs);
    std::printf("the game records again %.1f s after the server is back\n", double(back.elapsed()) / 1000.0);
    ASSERT_TRUE(records) << "the game records the server started again";
    Throw();
    ThrowSaid();
  }
}

// The server ends while the player talks, just after he has said a throw:
// nothing of what was heard is taken, refused or joined to what is said
// next once the server is back, and the throw said again is carried out as
// said.
TEST_F(ListeningThroughARestart, TalkCutOffByTheServersEndIsLetGoAndTheCommandSaidOnceItIsBackIsCarriedOut) {
  const QString command = "discard ace of hearts and five of clubs";
  // The talk goes on past the command, so that no silence ends what is heard
  // of it before the server goes; said without a pause before it, the
  // command alone, played at the same time into a microphone the game does
  // not hear, has been played once the talk has said it.
  const QString talk = SpokenRecordingBy(
      command + " and then we shall see what the crib brings us at the end of the round", root(), "en-us", 140, 0, 0.6);
  const QString mark = SpokenRecordingBy(command, root(), "en-us", 140, 0, 0);
  ASSERT_FALSE(talk.isEmpty() || mark.isEmpty()) << "espeak-ng and sox made the recordings";
  Listen();
  for (const bool inOrder : {false, true}) {
    SCOPED_TRACE(inOrder ? "the server ended in order" : "the server killed");
    Throw();
    heard_.clear();
    ASSERT_TRUE(server_.AddMicrophone("unheard"));
    const std::unique_ptr<QProcess> talking = server_.StartPlayingInto("microphone", talk);
    const std::unique_ptr<QProcess> marking = server_.StartPlayingInto("unheard", mark);
    ASSERT_TRUE(talking && marking);
    ASSERT_TRUE(WaitUntil([&] { return marking->state() == QProcess::NotRunning; }, kHeardWithinMs));
    ASSERT_EQ(talking->state(), QProcess::Running) << "the talk goes on when the server goes";
    ASSERT_TRUE(server_.End(inOrder));
    ASSERT_TRUE(server_.StartAgain()) << server_.Why().toStdString();
    ASSERT_TRUE(RecordsTheMicrophone(kBackWithinMs)) << "the game records the server started again";
    ThrowSaid();
    EXPECT_EQ(heard_.size(), 1) << "only the throw said again was heard: " << heard_.join(" | ").toStdString();
  }
}

}  // namespace
