// A whole round played by spoken words: the throw to the crib, every card of
// the play with the goes, the declarations of the show, and the end-of-round
// box answered by voice. The
// deal starts at the status bar's start button, which has no spoken word.

#include <QTest>
#include <QTimer>

#include "app/app_state.h"
#include "audio/audio_state.h"
#include "audio/speech_listen.h"
#include "display/display_state.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/round_flow.h"
#include "platform/picture_box.h"
#include "scoring/pegboard.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "tests/window/pointer_scene.h"

namespace {

QStringList CardWords(CardCode card) {
  static const char* ranks[] = {"", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
  static const char* suits[] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};
  return {ranks[Valueof(card)], suits[Suitof(card)]};
}

class SpokenRound : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    ResetListenerState();
    Options.SpeechRecBeta = -1;
    Options.SRSayAgain = -1;  // a refused word would be answered aloud, and counted
    SetSpeechObserver([this](int, const QString& text) {
      if (text == "Say Again") ++sayAgains;
    });
  }
  void TearDown() override {
    SetSpeechObserver({});
    ResetListenerState();
    PointerTest::TearDown();
  }
  void Say(const QStringList& words) {
    HearWords(words);
    for (int guard = 0; guard < 3000 && SpokenWordsPending(); ++guard) QTest::qWait(1);
  }
  int Playable() const {
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] != kEmptySlot && DiscardPoints() + PointsOf(Game.PlayerHand[k]) <= 31) return k;
    return 0;
  }
  int sayAgains = 0;
};

TEST_F(SpokenRound, ThrowsEveryCardTheGoesTheShowAndTheEndOfRoundByVoice) {
  Options.AutoPegPlay = -1;  // the points are pegged without claims
  Options.AutoPegShow = 0;   // the player declares his hand's points in the show
  Options.NewGameDealCut = 0;
  Options.SRConfActNow = 0;  // a complete play is carried out without "OK"
  Game.GameStarter = kPlayerSide;
  // High cards for both hands, so that the count reaches its goes.
  StackDeal({Card(1, 10), Card(2, 10), Card(1, 11), Card(2, 12), Card(1, 2), Card(2, 3)},
            {Card(3, 10), Card(4, 10), Card(3, 11), Card(4, 12), Card(3, 13), Card(4, 13)});
  ASSERT_TRUE(DealAtTheStartLabel());
  QTest::qWait(1);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);

  // The throw: the two low cards.
  Say(QStringList{"Discard"} + CardWords(Card(1, 2)) + CardWords(Card(2, 3)) + QStringList{"OK"});
  EXPECT_EQ(Game.PlayerCribCount, 2);
  for (int guard = 0; guard < 200 && Game.RoundPhase != kPhasePlay; ++guard) QTest::qWait(5);
  ASSERT_EQ(Game.RoundPhase, kPhasePlay);

  // The end-of-round box, when it comes up inside the last move, is answered by voice.
  bool boxAnswered = false, boxClosed = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (boxAnswered && !boxClosed && !Audio.RoundWordsActive) {
      // The box has closed: the next deal's wait for the start button ends here.
      boxClosed = true;
      App.ShuttingDown = true;
    }
    if (Audio.RoundWordsActive && !boxAnswered) {
      boxAnswered = true;
      // "OK" names one of its four buttons, and a second "OK" confirms it.
      HearWords({"OK", "OK"});
    }
  });
  answer.start(20);

  int laid = 0, goes = 0;
  for (int guard = 0; guard < 60 && Game.RoundPhase == kPhasePlay; ++guard) {
    if (Game.PlayStatus != kStatusPlayerActs || Game.MustWait) {
      QTest::qWait(5);
      continue;
    }
    const int slot = Playable();
    if (slot == 0) {
      Say({"Go", "OK"});
      ++goes;
      continue;
    }
    Say(QStringList{"Play"} + CardWords(Game.PlayerHand[slot]));
    ++laid;
  }
  // The show of the player's hand (tens of clubs and diamonds, jack of clubs,
  // queen of diamonds): a pair and two runs declared, then "Done".
  for (int guard = 0; guard < 1000 && !boxAnswered; ++guard) {
    if (Game.RoundPhase == kPhaseShow && Game.ShowHandOwner == kPlayerSide && !Game.PlayerShowDone && !Game.MustWait &&
        !SpokenWordsPending())
      break;
    QTest::qWait(5);
  }
  ASSERT_FALSE(boxAnswered) << "the player's hand was shown";
  const int before = Game.PlayerRoundPoints;
  Say(QStringList{"Select"} + CardWords(Card(1, 10)) + CardWords(Card(2, 10)) + QStringList{"Declare", "Pair", "OK"});
  EXPECT_EQ(Game.PlayerRoundPoints, before + 2) << "the pair";
  for (const CardCode ten : {Card(1, 10), Card(2, 10)})
    Say(QStringList{"Select"} + CardWords(ten) + CardWords(Card(1, 11)) + CardWords(Card(2, 12)) +
        QStringList{"Declare", "Sequence", "OK"});
  EXPECT_EQ(Game.PlayerRoundPoints, before + 8) << "and the two runs";
  Say({"Done", "OK"});
  // "Done" ends the player's count: the rest of the show follows, up to the end-of-round box.
  EXPECT_TRUE(Game.PlayerShowDone || boxAnswered);
  for (int guard = 0; guard < 1000 && !boxClosed; ++guard) QTest::qWait(5);
  for (int guard = 0; guard < 1000 && SpokenWordsPending(); ++guard) QTest::qWait(5);
  answer.stop();
  EXPECT_EQ(laid, 4) << "every card kept was laid by voice";
  EXPECT_EQ(goes, 2) << "the count reached thirty twice with the player unable to go on";
  EXPECT_TRUE(boxAnswered) << "the end-of-round box listened";
  EXPECT_TRUE(boxClosed) << "and closed on OK";
  EXPECT_FALSE(Game.EndRoundReplay || Game.EndRoundUndo) << "OK asks for nothing more";
  EXPECT_EQ(sayAgains, 0);
  EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join("; ").toStdString();
}

}  // namespace
