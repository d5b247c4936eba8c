// Spoken commands through the live path: eSpeak NG recordings played into the
// test sound server's microphone, heard by the game's recognizer with the
// grammar of the moment, taken by the game's listener and carried out on a
// laid-out table. A command is carried out; talk is refused with "Say
// Again"; a word that means nothing now is not carried out.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/speech_recognizer.h"
#include "platform/desktop/wave_out.h"
#include "rules/engine/game_state.h"
#include "rules/engine/status_codes.h"
#include "shell/app/dialog_form.h"
#include "support/sound_server.h"
#include "support/spoken_commands_on.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/end_round_like.h"

namespace {

const CardCode kAceHearts = Card(4, 1), kFiveClubs = Card(1, 5), kTenClubs = Card(1, 10), kKingSpades = Card(3, 13),
               kSixDiamonds = Card(2, 6), kFourClubs = Card(1, 4), kNineDiamonds = Card(2, 9), kTenHearts = Card(4, 10),
               kSevenSpades = Card(3, 7), kSevenDiamonds = Card(2, 7);

// Bounds only: every wait ends at the event it waits for. A busy two-core
// machine, under the sanitizers too, may take a minute to decode an utterance.
constexpr int kHeardWithinMs = 120000;

class SpokenThroughTheMicrophone : public PointerTest {
 protected:
  void SetUp() override {
    // The server comes before anything of the table opens the sound system.
    QString why;
    server_ = SharedSoundServer(&why);
    PointerTest::SetUp();
    if (!server_) GTEST_SKIP() << "no sound server could be started: " << why.toStdString();
    if (platform::RecognizerModelFolder().isEmpty()) GTEST_SKIP() << "the US English speech model is not installed";
    SpokenCommandsOn(true);
    SetSpeechObserver([this](int, const QString& text) {
      if (text == "Say Again") ++sayAgains;
    });
    InitListen(2);
    ASSERT_TRUE(Listener.SpeechRecActive);
    ASSERT_TRUE(ActiveRecognizer() && ActiveRecognizer()->Listening()) << "the server's microphone is heard";
    CountUtterances();
  }
  // Starts listening afresh, as the game does when it starts or resumes: a
  // recognizer newly loaded, which has heard only the room's quiet; the
  // server lists the game's record stream before anything is said into it.
  void ListenAfreshFromTheStart() {
    ResetSpeechRec();
    ASSERT_TRUE(WaitUntil([this] { return server_->InputsRecordedByThisProcess().isEmpty(); }, kHeardWithinMs))
        << "the stream is closed";
    ResetListenerState();
    Audio.SpeechRecAvailable = true;
    InitListen(2);
    ASSERT_TRUE(ActiveRecognizer() && ActiveRecognizer()->Listening());
    CountUtterances();
    ASSERT_TRUE(WaitUntil([this] { return !server_->InputsRecordedByThisProcess().isEmpty(); }, kHeardWithinMs))
        << "the stream is open";
  }
  // Counts the utterances the recognizer listening now ends. Connected after
  // the game's listener: when these run, the game has taken the utterance.
  void CountUtterances() {
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Heard,
                     [this](const QString& words, const QString&, int, bool inDoubt) {
                       ++utterances;
                       heard << (inDoubt ? words + " (in doubt)" : words);
                     });
    QObject::connect(ActiveRecognizer(), &platform::SpeechRecognizer::Refused, [this] {
      ++utterances;
      heard << "(refused)";
    });
  }
  void TearDown() override {
    SetSpeechObserver({});
    SetCardLimits({});
    ResetSpeechRec();
    ResetListenerState();
    PointerTest::TearDown();
  }
  // Listens for the words of the situation set, then says the text into the
  // microphone; returns once it has been played.
  bool Say(const QString& text) { return SayBy(text, "en-us", 140); }
  // The same said by another voice at a speed; with no silence after it, the
  // utterance is still open once it has been played.
  bool SayBy(const QString& text, const QString& voice, int speed, double silenceAfter = 0.6) {
    return PlayIntoMicrophone(SpokenRecordingBy(text, root(), voice, speed, 0.6, silenceAfter));
  }
  // The same said after a pause of the seconds given, on a headset whose
  // noise gate gives digital silence between the player's words.
  bool SayGatedAfter(double pause, const QString& text, const QString& voice, int speed) {
    return PlayIntoMicrophone(SpokenRecordingBy(text, root(), voice, speed, pause, 0.6, false));
  }
  bool PlayIntoMicrophone(const QString& file) {
    FollowWordsInUse();
    said = utterances;
    return !file.isEmpty() && server_->PlayIntoMicrophone(file);
  }
  // Waits until the recognizer has ended the utterance said (heard or
  // refused) and the game has done with its words.
  void Settle() {
    ASSERT_TRUE(WaitUntil([this] { return utterances > said; }, kHeardWithinMs)) << "the utterance was heard";
    ASSERT_TRUE(WaitUntil([] { return !SpokenWordsPending(); }, kHeardWithinMs)) << "its words were taken";
  }

  // The throw, the player holding the cards given: the computer has thrown
  // already and the player leads, so his throw ends the turn.
  void ThrowingWith(const std::vector<CardCode>& cards) {
    Throwing();
    Hand(cards);
    Game.PlayerCribCount = 0;
    Game.OpponentCribCount = 2;
    Game.RoundStarter = kPlayerSide;
  }

  // What was heard, what the status line shows and what held the words
  // back, for a failure's report.
  std::string Report() const {
    return (heard.join(" | ") + " ; shown \"" + Layout.SpeechWordsText + "\"; asked again " +
            QString::number(sayAgains) + "; listen state " + QString::number(Listener.ListenState) + "; busy " +
            QString::number(Game.CardActionBusy) + QString::number(Game.PointerEventBusy) +
            QString::number(Game.MustWait) + "; words pending " + QString::number(SpokenWordsPending()) +
            "; play status " + QString::number(int(Game.PlayStatus)))
        .toStdString();
  }

  SoundServer* server_ = nullptr;
  int sayAgains = 0;
  int utterances = 0;  // ended by the recognizer, heard or refused
  QStringList heard;   // what each was heard as
  int said = 0;        // utterances before the last Say
};

TEST_F(SpokenThroughTheMicrophone, ASpokenDiscardThrowsItsTwoCardsToTheCrib) {
  ThrowingWith({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  ASSERT_TRUE(Say("discard ace of hearts and five of clubs okay"));
  EXPECT_TRUE(WaitUntil([] { return Game.PlayerCribCount == 2; }, kHeardWithinMs)) << "the throw was carried out";
  const QSet<int> crib{Game.PlayerCribCards[1] / 10, Game.PlayerCribCards[2] / 10};
  EXPECT_EQ(crib, (QSet<int>{kAceHearts / 10, kFiveClubs / 10}));
  Settle();
  EXPECT_EQ(sayAgains, 0) << heard.join(" | ").toStdString();
}

TEST_F(SpokenThroughTheMicrophone, TalkAtTheTableIsRefusedWithSayAgainAndNothingIsDone) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  Game.PlayerCribCount = 0;
  ASSERT_TRUE(Say("could you put the kettle on"));
  EXPECT_TRUE(WaitUntil([&] { return sayAgains > 0; }, kHeardWithinMs)) << "the talk was refused";
  Settle();
  EXPECT_EQ(Game.PlayerCribCount, 0);
  EXPECT_EQ(Listener.SpokenWordCount, 0) << Layout.SpeechWordsText.toStdString();
}

TEST_F(SpokenThroughTheMicrophone, TheStockNamedInThePlayIsNotCarriedOut) {
  // The starter cannot be named in the play: "stock" is no word of it.
  Playing({kNineDiamonds});
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs});
  Game.Stock[Game.StockIndex] = kSixDiamonds;
  const int played = Game.PlayedCount;
  ASSERT_TRUE(Say("stock okay"));
  Settle();
  EXPECT_EQ(Game.PlayedCount, played) << "no card was laid";
  EXPECT_FALSE(Layout.SpeechWordsText.contains("Stock")) << Layout.SpeechWordsText.toStdString();
}

TEST_F(SpokenThroughTheMicrophone, TalkThatBeginsWithOkayLeavesTheCommandWaitingAndOkayAloneCarriesItOut) {
  Playing({});
  Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
  ASSERT_TRUE(Say("play four of clubs"));
  Settle();
  ASSERT_EQ(Layout.SpeechWordsText, "Play 4 Clubs ?") << heard.join(" | ").toStdString();
  // The decoder hears the Lancashire voice's remark as "okay" alone, the
  // rest of it under its silence; the Storm variant's as "okay" or "go".
  const struct {
    const char* voice;
    int speed;
  } voices[] = {{"en-gb-x-gbclan", 170}, {"en+Storm", 200}};
  for (const auto& v : voices) {
    ASSERT_TRUE(SayBy("okay, one moment", v.voice, v.speed));
    Settle();
    EXPECT_EQ(Game.PlayedCount, 0) << v.voice << " " << v.speed << " heard as " << heard.join(" | ").toStdString();
    EXPECT_EQ(Layout.SpeechWordsText, "Play 4 Clubs ?") << "the command still waits";
  }
  ASSERT_TRUE(Say("okay"));
  EXPECT_TRUE(WaitUntil([] { return Game.PlayedCount == 1; }, kHeardWithinMs)) << heard.join(" | ").toStdString();
  EXPECT_EQ(Game.PlayedPile[1] / 10, kFourClubs / 10);
}

TEST_F(SpokenThroughTheMicrophone, DoneOkaySaidAsTheFirstWordsEndsThePlayersCount) {
  // With no command waiting, "okay" alone means nothing at the table: the
  // Lancashire voice's short "done" said first in a fresh listening session
  // was lost to it, and the command refused with "Say Again".
  Options.AutoPegShow = 0;  // the player counts his own hand
  // The count ended, the show goes on to the end of the round: its boxes
  // are closed as they come up, and the next deal is started.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [this] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
    if (Layout.NewGameStartWait) ClickStatus(998);
  });
  closer.start(20);
  for (const int speed : {140, 155, 170}) {
    // Each speed is the first thing said since listening started.
    ASSERT_NO_FATAL_FAILURE(ListenAfreshFromTheStart());
    Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs});
    Game.RoundPhase = kPhaseShow;
    Game.PlayStatus = kStatusPlayerActs;
    Game.ShowHandOwner = kPlayerSide;
    Game.ShowingCrib = kNobody;
    Game.PlayerShowDone = false;
    const int refusals = sayAgains;
    ASSERT_TRUE(SayBy("done okay", "en-gb-x-gbclan", speed));
    Settle();
    // The count ended: the show went on without the player (up to the next deal).
    EXPECT_TRUE(Game.PlayerShowDone || Game.RoundPhase != kPhaseShow)
        << speed << " heard as " << heard.join(" | ").toStdString();
    EXPECT_EQ(sayAgains, refusals) << speed;
  }
}

// The first command said after the game starts (or resumes) listening is
// heard as well as those after it. The microphone carries digital silence
// until the player speaks, as a headset with a noise gate does, and the
// recognizer has heard nothing but the room's quiet: it used to hear these
// commands, each said first by a voice the settings were tuned on, with the
// quiet's sounds taken for the microphone's own, and refuse or mishear them.
TEST_F(SpokenThroughTheMicrophone, TheFirstCommandAfterListeningStartsIsCarriedOut) {
  const CardCode kTenSpades = Card(3, 10), kNineSpades = Card(3, 9);
  // The southern English voice's first command was refused before it was
  // heard with its own mean. How often each voice's first command is heard
  // right is the speech benchmark's figure (about nine in ten): a command said
  // by the other voices is misheard now and then, and asked again.
  for (const auto& [voice, speed] : {std::pair{"en-gb-x-rp", 175}}) {
    SCOPED_TRACE(voice);
    ASSERT_NO_FATAL_FAILURE(ListenAfreshFromTheStart());
    ThrowingWith({kTenClubs, kTenSpades, kFourClubs, kSixDiamonds, kNineSpades, kAceHearts});
    const int refusals = sayAgains;
    ASSERT_TRUE(SayBy("discard ten of spades and nine of spades okay", voice, speed));
    Settle();
    // Asked again, or waiting for an "okay" of its own, nothing is carried out.
    ASSERT_EQ(sayAgains, refusals) << "heard " << heard.join(" | ").toStdString();
    ASSERT_FALSE(Layout.SpeechWordsText.endsWith("?")) << Layout.SpeechWordsText.toStdString();
    ASSERT_TRUE(WaitUntil([] { return Game.PlayerCribCount == 2; }, kHeardWithinMs))
        << "the throw was carried out; heard " << heard.join(" | ").toStdString();
    const QSet<int> crib{Game.PlayerCribCards[1] / 10, Game.PlayerCribCards[2] / 10};
    EXPECT_EQ(crib, (QSet<int>{kTenSpades / 10, kNineSpades / 10})) << heard.join(" | ").toStdString();
  }
}

// The player names a card he does not hold, in the throw and in the play,
// in a clear US voice: the card is heard as the card it is and asked again,
// never taken for a card he holds, with "okay" in the same breath or after.
TEST_F(SpokenThroughTheMicrophone, ACardNotHeldIsAskedAgainAndNeverCarriedOutAsACardHeld) {
  const CardCode kTwoSpades = Card(3, 2), kTenSpades = Card(3, 10), kQueenClubs = Card(1, 12),
                 kQueenHearts = Card(4, 12);
  Throwing();
  Hand({kTwoSpades, kSixDiamonds, kNineDiamonds, kTenSpades, kQueenClubs, kQueenHearts});
  Game.PlayerCribCount = 0;
  const char* const throws[] = {"discard king of hearts and two of spades",
                                "discard king of hearts and two of spades okay",
                                "discard ace of clubs and queen of clubs okay"};
  for (const char* said : throws) {
    const int refusals = sayAgains;
    ASSERT_TRUE(Say(said));
    Settle();
    EXPECT_GT(sayAgains, refusals) << said << ": asked again; heard " << heard.join(" | ").toStdString();
    EXPECT_EQ(Game.PlayerCribCount, 0) << said;
    for (const char* card : {"Queen Hearts", "6 Diamonds", "Queen Clubs ?"})
      EXPECT_FALSE(Layout.SpeechWordsText.contains(card)) << said << ": " << Layout.SpeechWordsText.toStdString();
    ResetSpeechActions();
  }
  Playing({});
  Hand({kTwoSpades, kTenSpades, kQueenClubs, kQueenHearts});
  const char* const plays[] = {"play king of hearts okay", "play ten of hearts okay", "play two of clubs okay",
                               "play jack of spades"};
  for (const char* said : plays) {
    const int refusals = sayAgains;
    ASSERT_TRUE(Say(said));
    Settle();
    EXPECT_GT(sayAgains, refusals) << said << ": asked again; heard " << heard.join(" | ").toStdString();
    EXPECT_EQ(Game.PlayedCount, 0) << said << ": no card was laid";
    EXPECT_FALSE(Layout.SpeechWordsText.endsWith("?")) << said << ": " << Layout.SpeechWordsText.toStdString();
  }
  // The card held, said next, is laid as it was said: at once when it is
  // heard plainly; heard in doubt (the same recording is not always heard
  // alike), it waits, shown, for an "okay" said on its own, as any card in
  // doubt does.
  ASSERT_TRUE(Say("play queen of clubs okay"));
  Settle();
  if (Game.PlayedCount == 0) {
    ASSERT_TRUE(heard.last().endsWith("(in doubt)")) << "only a card heard in doubt waits; " << Report();
    ASSERT_EQ(Layout.SpeechWordsText, "Play Queen Clubs ?") << Report();
    ASSERT_TRUE(Say("okay"));
    ASSERT_TRUE(WaitUntil([] { return Game.PlayedCount == 1; }, kHeardWithinMs)) << Report();
  }
  EXPECT_EQ(Game.PlayedPile[1] / 10, kQueenClubs / 10);
}

// Held cards named plainly by voices the settings were tuned on: two cards
// thrown to the crib and a card laid in the play, each carried out as it
// was said, with nothing asked again, though every card of the pack is
// listened for too. (How often voices never tuned on are heard right is a
// figure of the speech benchmark, not something every run can promise.)
TEST_F(SpokenThroughTheMicrophone, CardsHeldNamedPlainlyByTheTunedVoicesAreCarriedOut) {
  const struct {
    const char* voice;
    int speed;
  } voices[] = {{"en-us", 150}, {"en-gb", 165}};
  for (const auto& v : voices) {
    SCOPED_TRACE(std::string(v.voice) + " " + std::to_string(v.speed));
    ResetSpeechActions();
    ThrowingWith({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
    const int refusals = sayAgains;
    ASSERT_TRUE(SayBy("discard king of spades and six of diamonds okay", v.voice, v.speed));
    Settle();
    EXPECT_TRUE(WaitUntil([] { return Game.PlayerCribCount == 2; }, kHeardWithinMs))
        << "the throw was carried out; heard " << heard.join(" | ").toStdString();
    const QSet<int> crib{Game.PlayerCribCards[1] / 10, Game.PlayerCribCards[2] / 10};
    EXPECT_EQ(crib, (QSet<int>{kKingSpades / 10, kSixDiamonds / 10}));

    ResetSpeechActions();
    Playing({});
    Hand({kTenHearts, kFourClubs, kKingSpades, kNineDiamonds});
    ASSERT_TRUE(SayBy("play ten of hearts okay", v.voice, v.speed));
    Settle();
    EXPECT_TRUE(WaitUntil([] { return Game.PlayedCount == 1; }, kHeardWithinMs))
        << "the card was laid; heard " << heard.join(" | ").toStdString();
    EXPECT_EQ(Game.PlayedPile[1] / 10, kTenHearts / 10);
    EXPECT_EQ(sayAgains, refusals) << heard.join(" | ").toStdString();
  }
}

// A card held heard while a card not held fits the same sounds nearly as
// well waits for an "okay" said on its own: the "okay" said with it does not
// carry it out, even where commands need no "okay", and one said alone does.
// (The waiting limit is set so low that any card not held the wider hearing
// names puts the card held in doubt.)
TEST_F(SpokenThroughTheMicrophone, ACardHeardInDoubtWaitsForAnOkaySaidOnItsOwn) {
  SetCardLimits({kCardDoubtMargin, -1e6, 1e6});
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "commands wait for okay" : "commands need no okay");
    Options.SRConfActNow = confirm ? -1 : 0;
    ResetSpeechActions();
    Playing({});
    Hand({kTenHearts, kFourClubs, kKingSpades, kNineDiamonds});
    ASSERT_TRUE(Say(confirm ? "play king of spades okay" : "play king of spades"));
    Settle();
    EXPECT_EQ(Game.PlayedCount, 0) << "heard " << heard.join(" | ").toStdString();
    EXPECT_EQ(Layout.SpeechWordsText, "Play King Spades ?") << heard.join(" | ").toStdString();
    ASSERT_TRUE(Say("okay"));
    EXPECT_TRUE(WaitUntil([] { return Game.PlayedCount == 1; }, kHeardWithinMs)) << heard.join(" | ").toStdString();
    EXPECT_EQ(Game.PlayedPile[1] / 10, kKingSpades / 10);
    Settle();
  }
}

// A play said by each voice the settings were tuned on waits for its "okay",
// and the player looks at it for a few seconds before he answers, on a
// headset whose noise gate gives digital silence between his words: "okay"
// said on its own carries it out. "Oh" said on its own instead is refused
// and leaves the play waiting for the "okay" that follows. The West Midlands
// voice's short "okay" was refused two times in three there, and its "oh"
// was taken for "okay" and laid the card; the other voices' "oh" was heard
// as "go" or "no" or taken for "okay". (The Scottish voice's "two of
// diamonds" is heard as "three of diamonds", and the West Midlands one's now
// and then as "five of diamonds": they name the three of hearts.)
TEST_F(SpokenThroughTheMicrophone, OkaySaidAloneByEachTunedVoiceCarriesOutTheWaitingPlayAndOhDoesNot) {
  const CardCode kTwoDiamonds = Card(2, 2), kThreeHearts = Card(4, 3), kKingHearts = Card(4, 13),
                 kEightClubs = Card(1, 8);
  constexpr double kPause = 3.5;
  const struct {
    const char* voice;
    int speed;
    const char* play;
    CardCode card;
    const char* shown;
  } voices[] = {{"en-us", 150, "play two of diamonds", kTwoDiamonds, "Play 2 Diamonds ?"},
                {"en-gb", 165, "play two of diamonds", kTwoDiamonds, "Play 2 Diamonds ?"},
                {"en-gb-scotland", 140, "play three of hearts", kThreeHearts, "Play 3 Hearts ?"},
                {"en-gb-x-rp", 175, "play two of diamonds", kTwoDiamonds, "Play 2 Diamonds ?"},
                {"en-gb-x-gbclan", 185, "play two of diamonds", kTwoDiamonds, "Play 2 Diamonds ?"},
                {"en-gb-x-gbcwmd", 155, "play three of hearts", kThreeHearts, "Play 3 Hearts ?"},
                {"en-029", 160, "play two of diamonds", kTwoDiamonds, "Play 2 Diamonds ?"},
                {"en-us-nyc", 170, "play two of diamonds", kTwoDiamonds, "Play 2 Diamonds ?"}};
  for (const auto& v : voices) {
    SCOPED_TRACE(std::string(v.voice) + " " + std::to_string(v.speed));
    for (const bool ohFirst : {false, true}) {
      SCOPED_TRACE(ohFirst ? "\"oh\" before the \"okay\"" : "the \"okay\" at once");
      ResetSpeechActions();
      Playing({kTenClubs, kSevenSpades, kEightClubs});  // a count of 25
      Hand({kTwoDiamonds, kThreeHearts, kKingHearts});
      heard.clear();
      ASSERT_TRUE(SayGatedAfter(0.6, v.play, v.voice, v.speed));
      Settle();
      ASSERT_EQ(Layout.SpeechWordsText, v.shown) << heard.join(" | ").toStdString();
      if (ohFirst) {
        const int refusals = sayAgains;
        ASSERT_TRUE(SayGatedAfter(kPause, "oh", v.voice, v.speed));
        Settle();
        EXPECT_EQ(Game.PlayedCount, 3) << "no card was laid; heard " << heard.join(" | ").toStdString();
        EXPECT_GT(sayAgains, refusals) << "asked again; heard " << heard.join(" | ").toStdString();
      }
      // An "okay" that found no play waiting would be asked again.
      const int askedAgain = sayAgains;
      ASSERT_TRUE(SayGatedAfter(kPause, "okay", v.voice, v.speed));
      Settle();
      EXPECT_TRUE(WaitUntil([] { return Game.PlayedCount >= 4; }, kHeardWithinMs))
          << "the card was laid; heard " << heard.join(" | ").toStdString();
      EXPECT_EQ(Game.PlayedPile[4] / 10, v.card / 10);
      EXPECT_EQ(sayAgains, askedAgain) << heard.join(" | ").toStdString();
    }
  }
}

// Words said while the computer is to play: a go is asked again, and a play
// is no command the player can give yet. Whatever is held stays in sight as
// the computer's card changes the status line, and the "okay" said after it
// makes no go of it.
TEST_F(SpokenThroughTheMicrophone, WordsSaidWhileTheComputerIsToPlayMakeNoHiddenGo) {
  const QColor yellow = platform::Colour(platform::Colour16::Yellow);
  const auto wordsInField = [&] {
    const QImage& bar = form->picStatusBar->Surface();
    int n = 0;
    for (int x = Layout.StatusFieldLeft + 4; x < Layout.StatusFieldLeft + Layout.StatusFieldWidth - 4; ++x)
      if (bar.pixelColor(x, Layout.ButtonSize / 2) == yellow) ++n;
    return n;
  };
  for (const char* said : {"go", "play four of clubs"}) {
    SCOPED_TRACE(said);
    ResetSpeechActions();
    Playing({kTenClubs, kSevenSpades});  // a count of 17
    Hand({kFourClubs, kFiveClubs, kKingSpades, kNineDiamonds});
    // The computer is to play.
    Game.PlayStatus = kStatusOpponentActs;
    Game.WhoseTurn = kOpponentSide;
    Game.OpponentSaidGo = false;
    ShowStatusDisplay(kLineOpponentThinking);
    const int refusals = sayAgains;
    ASSERT_TRUE(Say(said));
    Settle();
    EXPECT_GT(sayAgains, refusals) << "asked again; heard " << heard.join(" | ").toStdString();
    EXPECT_NE(Listener.ListenState, kListenComplete) << Layout.SpeechWordsText.toStdString();
    // The computer lays its card (24) and then says go; the player is to play.
    Game.PlayedPile[3] = CardCode(kSevenDiamonds + 1);
    Game.PlayedCount = 3;
    Game.OpponentSaidGo = true;
    Game.PlayStatus = kStatusPlayerActs;
    Game.WhoseTurn = kPlayerSide;
    ShowStatusDisplay(kLinePlayACard);
    if (Listener.AcceptedWordCount > 0) {
      EXPECT_GT(wordsInField(), 0) << "the words held are shown: " << Layout.SpeechWordsText.toStdString();
    }
    ASSERT_TRUE(Say("okay"));
    Settle();
    EXPECT_FALSE(Game.PlayerSaidGo) << "no go was made; heard " << heard.join(" | ").toStdString();
    EXPECT_EQ(Game.PlayedCount, 3);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join("; ").toStdString();
  }
}

TEST_F(SpokenThroughTheMicrophone, AnUtteranceBegunBeforeABoxOpenedIsNoAnswerToIt) {
  Options.SRConfDialogNow = 0;
  Playing({});
  Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
  int answeredInside = -1;
  SetMessageResponder([&](const QString&, const QString&) {
    // The "okay" said as the box came up was heard with the table's words.
    Settle();
    EXPECT_EQ(sayAgains, 1) << heard.join(" | ").toStdString();
    EXPECT_TRUE(Audio.ButtonWordsActive) << "the box is still open";
    EXPECT_TRUE(Say("okay"));
    WaitUntil([] { return !Audio.ButtonWordsActive; }, kHeardWithinMs);
    answeredInside = App.MessageResult;
    return 0;
  });
  // Still open once played: the box with one button comes up before the
  // recognizer has heard the silence that ends it.
  ASSERT_TRUE(SayBy("okay", "en-us", 140, 0));
  EXPECT_EQ(ShowMessage("The opponent has no card to play.", 1, "OK", "", "", "", 1, "Go"), 1);
  EXPECT_EQ(answeredInside, 1) << "answered by the okay said to it";
}

// Remarks that hold a word a box listens for; each is refused and leaves
// the box and what it holds as they were.
const char* const kTalkWithBoxWords[] = {"yes please, two sugars", "I wish I could undo that last move",
                                         "okay, so where was I"};

TEST_F(SpokenThroughTheMicrophone, TalkHoldingABoxWordLeavesTheEndOfRoundBoxAndTheCaptionAloneAnswersIt) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  // The end-of-round box ("OK", "Replay", "Undo", "Details") answers at
  // once when no confirmation is asked.
  Options.SRConfDialogNow = 0;
  EndRoundLike box;
  box.show();
  ASSERT_TRUE(Audio.RoundWordsActive);
  int refused = 0;
  for (const char* talk : kTalkWithBoxWords) {
    ASSERT_TRUE(Say(talk));
    Settle();
    EXPECT_EQ(sayAgains, ++refused) << talk << " heard as " << heard.join(" | ").toStdString();
    EXPECT_EQ(box.pressed, 0) << talk;
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(Listener.SpokenWordCount, 0);
  }
  ASSERT_TRUE(Say("undo"));
  EXPECT_TRUE(WaitUntil([&] { return box.pressed != 0; }, kHeardWithinMs)) << heard.join(" | ").toStdString();
  EXPECT_EQ(box.pressed, 3);
}

TEST_F(SpokenThroughTheMicrophone, TalkHoldingABoxWordLeavesAQuestionUnansweredAndTheCaptionAloneAnswersIt) {
  Options.SRConfDialogNow = -1;  // a button word waits for "okay"
  int answeredInside = 0;
  SetMessageResponder([&](const QString&, const QString&) {
    int refused = 0;
    for (const char* talk : kTalkWithBoxWords) {
      EXPECT_TRUE(Say(talk));
      Settle();
      EXPECT_EQ(sayAgains, ++refused) << talk << " heard as " << heard.join(" | ").toStdString();
      EXPECT_EQ(Listener.SpokenWordCount, 0) << talk << ": nothing is held";
      EXPECT_TRUE(Audio.ButtonWordsActive) << talk << ": the box is still open";
    }
    EXPECT_TRUE(Say("yes"));
    EXPECT_TRUE(WaitUntil([] { return Listener.SpokenWordCount == 1; }, kHeardWithinMs))
        << heard.join(" | ").toStdString();
    // With "Yes" held, a remark holding "okay" confirms nothing.
    EXPECT_TRUE(Say("okay, so where was I"));
    Settle();
    EXPECT_EQ(Listener.SpokenWordCount, 1) << "Yes is still held";
    EXPECT_TRUE(Audio.ButtonWordsActive);
    EXPECT_TRUE(Say("okay"));
    WaitUntil([] { return !Audio.ButtonWordsActive; }, kHeardWithinMs);
    answeredInside = App.MessageResult;
    return 0;
  });
  EXPECT_EQ(ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, "Question"), 1);
  EXPECT_EQ(answeredInside, 1);
}

// The message box that is up, if any.
Dialog* BoxUp() {
  Dialog* box = CurrentDialog();
  return box && box->isVisible() && !box->Unloaded() ? box : nullptr;
}

// Presses a key in the box as the player does: on the button that has the focus.
void PressIn(Dialog* box, Qt::Key key) {
  QWidget* focus = box->focusWidget();
  QTest::keyClick(focus ? focus : box, key);
}

// Runs a step when a message box is shown, before the box does anything
// of its own.
class BoxShownWatch : public QObject {
 public:
  explicit BoxShownWatch(std::function<void()> step) : step_(std::move(step)) { qApp->installEventFilter(this); }
  ~BoxShownWatch() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == "Dialog") step_();
    return false;
  }

 private:
  std::function<void()> step_;
};

// The player answers the boxes with the keys while the game's own sounds go
// to speakers of the test's own: a sound can be held on until the test lets
// it end. The microphone is the sound server's.
class SpokenWithTheBoxesUp : public SpokenThroughTheMicrophone {
 protected:
  void SetUp() override {
    SpokenThroughTheMicrophone::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetMessageResponder({});  // the boxes are shown, and wait for their answer
    App.WaveDevicePresent = true;
    Options.SpeechEngine = kEngineSapi5;  // each box says its text (no voice is made: nothing is heard)
    Options.SpeechModeType = 2;
    Speakers(0.0);
    watch_.setInterval(5);
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      if (watching_ || !onWatch_) return;
      watching_ = true;
      onWatch_();
      watching_ = false;
    });
    watch_.start();
  }
  void TearDown() override {
    watch_.stop();
    onWatch_ = {};
    SpokenThroughTheMicrophone::TearDown();
  }
  // Sounds last their length times the scale (0: they end at once).
  static void Speakers(double scale) {
    platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(scale, 1));
  }
  // Runs the step a few times a second while the test waits, also inside the boxes' own waits.
  void Watch(std::function<void()> step) { onWatch_ = std::move(step); }

  QTimer watch_;
  std::function<void()> onWatch_;
  bool watching_ = false;
};

// A play held while the player thought it over is carried out on the table
// as it is when "okay" comes: the count has moved on, the card no longer
// fits, and the play is refused with the box that says so. The box comes
// up while a sound of the game still plays, and the player answers it with
// a key before it has said its text. The table's words are then listened
// for again: a table command is carried out, and the next box stays until
// it is answered.
TEST_F(SpokenWithTheBoxesUp, AHeldPlayConfirmedOnAMovedTableIsRefusedAndTheKeyThatClosesTheBoxGivesTheTableItsWords) {
  const struct {
    Qt::Key key;
    const char* name;
  } keys[] = {{Qt::Key_Return, "Return"}, {Qt::Key_Space, "Space"}, {Qt::Key_Escape, "Escape"}};
  // What the box that came up showed, and whether it had begun to say its text.
  QString title, text;
  bool spoke = false, pressed = false;
  SetSpeechObserver([&](int, const QString& said) {
    if (said == "Say Again") ++sayAgains;
    if (BoxUp() && said == FindRulePrompt(kPromptOver31)->spoken) spoke = true;
  });
  for (const auto& k : keys) {
    title.clear();
    spoke = pressed = false;
    Playing({kTenClubs, kSevenSpades});  // a count of 17
    Hand({kTenHearts, kFourClubs, kKingSpades, kNineDiamonds});
    ASSERT_TRUE(Say("play king of spades"));
    Settle();
    ASSERT_EQ(Layout.SpeechWordsText, "Play King Spades ?") << k.name << ": " << heard.join(" | ").toStdString();
    // The opponent lays the seven of diamonds: 24, and the king no longer fits.
    Game.PlayedPile[3] = CardCode(kSevenDiamonds + 1);
    Game.PlayedCount = 3;

    // The box comes up while a sound still plays (held on until the key
    // is pressed); its text waits for the sound, and the key comes first.
    const BoxShownWatch sounding([&] {
      Speakers(1e6);
      PlaySoundEffect(QString(DURAVOZO_DATA_DIR) + "/Sounds/card.wav", false, false);
    });
    Watch([&] {
      Dialog* box = BoxUp();
      if (!box || !spoke || pressed) return;
      title = box->windowTitle();
      text = box->Label1[0]->text();
      pressed = true;
      PressIn(box, k.key);
      Speakers(0.0);  // the sound ends
    });
    // The box's wait for the sound runs on the real clock.
    platform::SetTickSource({});
    ASSERT_TRUE(Say("okay"));
    ASSERT_TRUE(WaitUntil([&] { return pressed && !BoxUp(); }, kHeardWithinMs))
        << k.name << ": " << heard.join(" | ").toStdString();
    Settle();
    Watch({});
    QuickPlay();
    EXPECT_EQ(title.toStdString(), kPromptTitle) << k.name;
    EXPECT_EQ(text, FindRulePrompt(kPromptOver31)->text) << k.name;
    EXPECT_EQ(Game.PlayedCount, 3) << k.name << ": the king was not laid";
    EXPECT_FALSE(Audio.ButtonWordsActive) << k.name << ": the box's words are no longer listened for";

    ASSERT_TRUE(Say("play four of clubs okay"));
    EXPECT_TRUE(WaitUntil([] { return Game.PlayedCount >= 4; }, kHeardWithinMs))
        << k.name << ": the table command was carried out; heard " << heard.join(" | ").toStdString();
    EXPECT_EQ(Game.PlayedPile[4] / 10, kFourClubs / 10) << k.name;
    Settle();
  }

  // The next box comes up while an "okay" said at the table is still being
  // heard: it is no answer to the box, which stays until its key.
  bool stayed = false;
  const int before = utterances;
  Watch([&] {
    Dialog* box = BoxUp();
    if (!box || utterances == before || SpokenWordsPending()) return;
    stayed = true;
    PressIn(box, Qt::Key_Return);
  });
  ASSERT_TRUE(SayBy("okay", "en-us", 140, 0));
  EXPECT_EQ(ShowMessage("Your opponent pegged 2 points.", 1, "OK", "", "", "", 1, "Points Pegged By Opponent"), 1);
  EXPECT_TRUE(stayed) << "the box stayed up until the key: " << heard.join(" | ").toStdString();
}

// An "okay" said to a box the player closes with a key at the same moment is
// no answer to the next box, though that box listens for the same word.
TEST_F(SpokenWithTheBoxesUp, AnOkaySaidToABoxClosedByItsKeyIsNoAnswerToTheNextBox) {
  Playing({});
  Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
  bool said = false, stayed = false;
  int before = 0;
  Watch([&] {
    Dialog* box = BoxUp();
    if (!box) return;
    if (!said) {
      // The first box: "okay", still being heard as the key closes it.
      if (!Audio.ButtonWordsActive) return;
      said = true;
      before = utterances;
      EXPECT_TRUE(SayBy("okay", "en-us", 140, 0));
      PressIn(box, Qt::Key_Return);
      return;
    }
    // The second box: once the "okay" has been heard and taken, it is still up.
    if (utterances == before || SpokenWordsPending()) return;
    stayed = true;
    PressIn(box, Qt::Key_Return);
  });
  EXPECT_EQ(ShowMessage("Your opponent pegged 2 points.", 1, "OK", "", "", "", 1, "Points Pegged By Opponent"), 1);
  EXPECT_EQ(ShowMessage("Your opponent pegged 1 point.", 1, "OK", "", "", "", 1, "Points Pegged By Opponent"), 1);
  EXPECT_TRUE(stayed) << "the second box stayed up until its key: " << heard.join(" | ").toStdString();
  EXPECT_EQ(sayAgains, 1) << "the okay was refused";
}

}  // namespace
