// Spoken commands on a sound server with two microphones, as a laptop's own
// and a headset's: the game hears the one the player made the server's
// default in the desktop's sound settings, wherever the server lists it, and
// the one he makes the default while the game listens. The other microphone
// meanwhile hears a command of its own, which the game must not carry out.

#include <QSet>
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

const CardCode kFiveClubs = Card(1, 5), kTenClubs = Card(1, 10), kKingSpades = Card(3, 13), kSixDiamonds = Card(2, 6),
               kFourClubs = Card(1, 4), kAceHearts = Card(4, 1);

// Bounds only: every wait ends at the event it waits for. A busy two-core
// machine may take a minute to decode an utterance.
constexpr int kHeardWithinMs = 120000;
// The server moves the game's recording as it changes its default; the
// bound is for a busy machine.
constexpr int kMovedWithinMs = 10000;

// The microphone the server lists first ("microphone", from its start) and
// the headset's, added after it.
constexpr const char* kFirstListed = "microphone";
constexpr const char* kSecondListed = "headset";

class TwoMicrophones : public PointerTest {
 protected:
  void SetUp() override {
    QString why;
    server_ = SharedSoundServer(&why);
    PointerTest::SetUp();
    if (!server_) GTEST_SKIP() << "no sound server could be started: " << why.toStdString();
    if (platform::RecognizerModelFolder().isEmpty()) GTEST_SKIP() << "the US English speech model is not installed";
    ASSERT_TRUE(server_->AddMicrophone(kSecondListed));
    SpokenCommandsOn();
  }
  void TearDown() override {
    ResetSpeechRec();
    ResetListenerState();
    if (server_) {
      server_->SetDefaultInput(kFirstListed);
      server_->RemoveAddedMicrophones();
    }
    PointerTest::TearDown();
  }
  // Switches spoken commands on, as the game's start does.
  void Listen() {
    InitListen(2);
    ASSERT_TRUE(ActiveRecognizer() && ActiveRecognizer()->Listening()) << "the server's microphone is heard";
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Heard, [this](const QString& words) {
      ++utterances;
      heard << words;
    });
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Refused, [this] {
      ++utterances;
      heard << "(refused)";
    });
  }
  // Says the command into one microphone while the other says its own, and
  // waits until both have been played and the game has ended the utterance
  // and taken its words.
  void SayInto(const QString& microphone, const QString& command, const QString& other, const QString& otherSaid) {
    FollowWordsInUse();
    const QString said = SpokenRecording(command, root(), 0.6);
    const QString elsewhere = SpokenRecording(otherSaid, root(), 0.6);
    ASSERT_FALSE(said.isEmpty() || elsewhere.isEmpty()) << "espeak-ng and sox made the recordings";
    const int before = utterances;
    const std::unique_ptr<QProcess> meanwhile = server_->StartPlayingInto(other, elsewhere);
    ASSERT_TRUE(meanwhile);
    const std::unique_ptr<QProcess> saying = server_->StartPlayingInto(microphone, said);
    ASSERT_TRUE(saying);
    ASSERT_TRUE(WaitUntil([&] { return saying->state() == QProcess::NotRunning; }, kHeardWithinMs));
    ASSERT_TRUE(WaitUntil([&] { return meanwhile->state() == QProcess::NotRunning; }, kHeardWithinMs));
    ASSERT_TRUE(WaitUntil([&] { return utterances > before; }, kHeardWithinMs)) << "an utterance was heard";
    ASSERT_TRUE(WaitUntil([] { return !SpokenWordsPending(); }, kHeardWithinMs)) << "its words were taken";
  }
  // The throw said into the default microphone is carried out, not the other one's.
  void ThrowHeardFrom(const QString& microphone, const QString& other) {
    ResetSpeechActions();
    Throwing();
    // The computer throws its own two once the player has thrown.
    LayHands({}, {Card(1, 2), Card(2, 3), Card(4, 7), Card(3, 8), Card(2, 11), Card(1, 12)});
    Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
    Game.PlayerCribCount = Game.OpponentCribCount = 0;
    SayInto(microphone, "discard king of spades and six of diamonds okay", other,
            "discard ten of clubs and four of clubs okay");
    EXPECT_TRUE(WaitUntil([] { return Game.PlayerCribCount == 2; }, kHeardWithinMs))
        << "the throw said into " << microphone.toStdString() << " was carried out; heard "
        << heard.join(" | ").toStdString();
    const QSet<int> crib{Game.PlayerCribCards[1] / 10, Game.PlayerCribCards[2] / 10};
    EXPECT_EQ(crib, (QSet<int>{kKingSpades / 10, kSixDiamonds / 10})) << heard.join(" | ").toStdString();
  }
  // Whether the game records from the input alone, once the server has put it there.
  bool RecordsFrom(const QString& input) {
    return WaitUntil([&] { return server_->InputsRecordedByThisProcess() == QStringList{input}; }, kMovedWithinMs);
  }

  SoundServer* server_ = nullptr;
  int utterances = 0;  // ended by the recognizer, heard or refused
  QStringList heard;   // what each was heard as
};

// The player chose his microphone before the game started: it is heard
// whether the server lists it first or second.
TEST_F(TwoMicrophones, TheCommandSaidIntoTheDefaultMicrophoneIsCarriedOutWhereverTheServerListsIt) {
  const struct {
    const char* chosen;
    const char* other;
  } cases[] = {{kFirstListed, kSecondListed}, {kSecondListed, kFirstListed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the default: ") + c.chosen);
    ASSERT_TRUE(server_->SetDefaultInput(c.chosen));
    Listen();
    EXPECT_TRUE(RecordsFrom(c.chosen)) << server_->InputsRecordedByThisProcess().join(", ").toStdString();
    ThrowHeardFrom(c.chosen, c.other);
    ResetSpeechRec();
    ResetListenerState();
    Audio.SpeechRecAvailable = true;
  }
}

// The player chooses the other microphone in the desktop's sound settings
// while the game listens, and back again: the next command said into the
// new default is carried out, with nothing done in the game.
TEST_F(TwoMicrophones, TheGameFollowsTheDefaultMicrophoneThePlayerChoosesWhileItListens) {
  ASSERT_TRUE(server_->SetDefaultInput(kFirstListed));
  Listen();
  ASSERT_TRUE(server_->SetDefaultInput(kSecondListed));
  EXPECT_TRUE(RecordsFrom(kSecondListed)) << server_->InputsRecordedByThisProcess().join(", ").toStdString();
  ThrowHeardFrom(kSecondListed, kFirstListed);

  ASSERT_TRUE(server_->SetDefaultInput(kFirstListed));
  EXPECT_TRUE(RecordsFrom(kFirstListed)) << server_->InputsRecordedByThisProcess().join(", ").toStdString();
  ThrowHeardFrom(kFirstListed, kSecondListed);
}

// A server with no microphone records by default from the monitor of an
// output: the game says once that there is no microphone and plays on.
TEST_F(TwoMicrophones, ADefaultInputThatIsNoMicrophoneIsReportedOnceAndTheGameGoesOn) {
  ASSERT_TRUE(server_->SetDefaultInput("speakers.monitor"));
  EXPECT_FALSE(platform::MicrophonePresent());
  InitListen(2);
  EXPECT_TRUE(Listener.SpeechRecActive) << "the words of the grammar are still taken";
  EXPECT_TRUE(server_->InputsRecordedByThisProcess().isEmpty()) << "the game records nothing";
  ResetSpeechRec();
  InitListen(2);
  ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages.first().startsWith("Speech Recognition|No microphone was found"));
}

}  // namespace
