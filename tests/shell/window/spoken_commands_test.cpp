// Spoken commands on the table: the grammar of the words heard so far in
// each situation, commands carried out as the clicks they stand for, spoken
// answers to the message box and the end-of-round box.

#include "shell/window/spoken_commands.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/wave_out.h"
#include "rules/engine/game_state.h"
#include "rules/engine/status_codes.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/audio/spoken_words.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/end_round_like.h"

namespace {

const CardCode kAceHearts = Card(4, 1), kFiveClubs = Card(1, 5), kAceClubs = Card(1, 1), kFiveHearts = Card(4, 5),
               kTenClubs = Card(1, 10), kKingSpades = Card(3, 13), kFourClubs = Card(1, 4), kSixDiamonds = Card(2, 6),
               kFiveDiamonds = Card(2, 5), kTenHearts = Card(4, 10), kKingDiamonds = Card(2, 13);

class SpokenCommands : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    ResetListenerState();
    Options.SpeechRecBeta = -1;
    Options.SRSayAgain = -1;  // a refused word is answered by a spoken "Say Again"
    SetSpeechObserver([this](int, const QString& text) { spoken << text; });
  }
  void TearDown() override {
    SetSpeechObserver({});
    ResetListenerState();
    PointerTest::TearDown();
  }
  // The words as the command listener holds them once heard.
  void Held(const QStringList& words) {
    Listener.SpokenWordCount = std::int16_t(words.size());
    for (int i = 0; i < words.size(); ++i) {
      Listener.SpokenWords[std::size_t(i + 1)] = words[i];
      Listener.SpokenWordKinds[std::size_t(i + 1)] = WhatTypeIsIt(words[i]);
    }
  }
  // Says the words one after the other and waits until each was taken;
  // heard in doubt, they wait for an "okay" said on its own.
  void Say(const QStringList& words, bool inDoubt = false) {
    HearWords(words, inDoubt);
    for (int guard = 0; guard < 2000 && SpokenWordsPending(); ++guard) QTest::qWait(1);
    ASSERT_FALSE(SpokenWordsPending());
  }
  int SayAgains() const { return int(spoken.count("Say Again")); }
  // The show of the player's own hand, 5 of hearts, 10, ace and 4 of clubs,
  // with the king of spades turned up: a fifteen to claim.
  void ShowingOwnHand() {
    Game.RoundPhase = kPhaseShow;
    Game.PlayStatus = kStatusShowStep;
    Game.ShowHandOwner = kPlayerSide;
    Game.WhoseTurn = kPlayerSide;
    Game.ShowingCrib = kNobody;
    Game.Stock[Game.StockIndex] = kKingSpades;
    Hand({kFiveHearts, kTenClubs, kAceClubs, kFourClubs});
  }
  QStringList spoken;
};

TEST_F(SpokenCommands, WordSequencesAgainstTheGrammarOfEachSituation) {
  enum Situation { kThrow, kPlayEmpty, kPlayTen, kPlayOpponentGo, kPlayOneCard, kShow };
  const struct {
    Situation where;
    QStringList words;
    bool valid;
    int state;  // 0: not checked
  } cases[] = {
      {kThrow, {"Discard", "Ace", "Hearts"}, true, kListenOpen},
      {kThrow, {"Discard", "Ace", "Hearts", "5", "Clubs"}, true, kListenComplete},
      {kThrow, {"Ace", "Hearts", "5", "Clubs", "Discard"}, true, kListenComplete},
      {kThrow, {"Ace", "Hearts", "Clubs", "Discard"}, true, kListenComplete},
      {kThrow, {"Discard", "Ace", "Hearts", "5", "Clubs", "King", "Spades"}, false, 0},
      {kThrow, {"Select"}, false, 0},
      {kThrow, {"Play", "5", "Hearts"}, false, 0},
      {kPlayEmpty, {"Play", "5", "Hearts"}, true, kListenComplete},
      {kPlayEmpty, {"Go"}, false, 0},
      {kPlayEmpty, {"Play", "Ace", "Hearts"}, false, 0},
      {kPlayTen, {"Declare", "15", "Play", "5", "Hearts"}, true, kListenComplete},
      {kPlayTen, {"Go", "Go"}, false, 0},
      {kPlayTen, {"31"}, false, 0},
      {kPlayOpponentGo, {"Pass"}, true, kListenComplete},
      {kPlayOneCard, {"Pair"}, false, 0},
      {kPlayOneCard, {"15"}, false, 0},
      {kShow, {"Select", "5", "Hearts", "10", "Clubs", "Declare", "15"}, true, kListenComplete},
      {kShow, {"Declare", "15"}, false, 0},
      {kShow, {"Select", "5", "Hearts", "Declare", "15"}, false, 0},
      {kShow, {"Hint"}, true, 0},
      {kShow, {"Hint", "Clubs"}, false, 0},
      {kShow, {"Undo"}, false, 0},
      {kShow, {"15"}, true, kListenComplete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.join(' ').toStdString() + " in situation " + std::to_string(c.where));
    Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false;
    Game.PlayerCribCount = 0;
    Game.OpponentSaidGo = false;
    for (bool& selected : Game.PlayerSelected) selected = false;
    Game.PlayerSelectedCount = 0;
    Scoring.DiscardHiliteCount = Scoring.CribHiliteCount = 0;
    Scoring.StarterHilited = false;
    switch (c.where) {
      case kThrow:
        Throwing();
        Hand({kAceHearts, kFiveClubs, kAceClubs, kTenClubs, kKingSpades, kFiveHearts});
        break;
      case kPlayEmpty:
        Playing({});
        Hand({kFiveHearts, kTenClubs});
        break;
      case kPlayTen:
      case kPlayOpponentGo:
        Playing({kFourClubs, kSixDiamonds});
        Hand({kFiveHearts, kTenClubs});
        Game.OpponentSaidGo = c.where == kPlayOpponentGo;
        break;
      case kPlayOneCard:
        Playing({kFourClubs});
        Hand({kFiveHearts, kTenClubs});
        break;
      case kShow:
        Game.RoundPhase = kPhaseShow;
        Game.PlayStatus = kStatusShowStep;
        Game.ShowingCrib = kNobody;
        Hand({kFiveHearts, kTenClubs, kKingSpades, kAceClubs});
        Game.Stock[Game.StockIndex] = kFourClubs;
        break;
    }
    Held(c.words);
    EXPECT_EQ(ValidSoFar(), c.valid);
    if (c.state) {
      EXPECT_EQ(Listener.ListenState, c.state);
    }
    Game.PointerEventBusy = Game.CardActionBusy = Game.MustWait = false;
  }
}

TEST_F(SpokenCommands, ASpokenDiscardThrowsBothCardsToTheCrib) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  Say({"Discard", "Ace", "Hearts", "5", "Clubs"});
  EXPECT_EQ(Layout.SpeechWordsText, "Discard Ace Hearts 5 Clubs ?") << "complete, waiting for OK";
  EXPECT_EQ(Game.PlayerCribCount, 0);
  EXPECT_EQ(Listener.ListenState, kListenComplete);
  Say({"OK"});
  EXPECT_EQ(Game.PlayerCribCount, 2);
  const QSet<int> crib{Game.PlayerCribCards[1] / 10, Game.PlayerCribCards[2] / 10};
  EXPECT_EQ(crib, (QSet<int>{kAceHearts / 10, kFiveClubs / 10}));
  EXPECT_EQ(Listener.SpokenWordCount, 0);
  EXPECT_EQ(SayAgains(), 0);
}

TEST_F(SpokenCommands, ACardPlayedTwiceByVoiceIsRefusedTheSecondTime) {
  Options.SRConfActNow = 0;  // a complete play is carried out without "OK"
  Playing({kFourClubs});
  Hand({kFiveHearts, kTenClubs, kKingSpades});
  Say({"Play", "5", "Hearts"});
  ASSERT_EQ(Game.PlayedPile[2] / 10, kFiveHearts / 10);
  EXPECT_EQ(SayAgains(), 0);
  // The player's turn again, the five already on the pile.
  Game.RoundPhase = kPhasePlay;
  Game.PlayStatus = kStatusPlayerActs;
  Game.WhoseTurn = kPlayerSide;
  Game.PointerEventBusy = Game.CardActionBusy = Game.MustWait = false;
  const int played = Game.PlayedCount;
  Say({"Play", "5", "Hearts"});
  EXPECT_GE(SayAgains(), 1) << "no five and no heart is left in the hand";
  EXPECT_EQ(Game.PlayedCount, played);
}

TEST_F(SpokenCommands, GameCommandsStandAloneAndWaitForOkWhenTheGameAsksIt) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  Options.SRConfGameNow = -1;
  Say({"Preferences"});
  EXPECT_TRUE(preferencePages.isEmpty()) << "waits for OK";
  EXPECT_EQ(Layout.SpeechWordsText, "Preferences ?");
  Say({"OK"});
  EXPECT_EQ(preferencePages, QList<int>{19}) << "the Microphone page";
  EXPECT_EQ(Listener.SpokenWordCount, 0);
  Options.SRConfGameNow = 0;
  Game.CutForDealState = 1;
  Say({"Cut"});
  EXPECT_EQ(Game.CutForDealState, 2) << "carried out at once";
  EXPECT_EQ(SayAgains(), 0);
}

TEST_F(SpokenCommands, AShowDeclarationMarksItsCardsAndPegsOnOk) {
  ShowingOwnHand();
  const int points = Game.PlayerRoundPoints;
  Say({"Select", "5", "Hearts", "10", "Clubs", "Declare", "15"});
  EXPECT_TRUE(Game.PlayerSelected[1] && Game.PlayerSelected[2]) << "the cards are marked as they are named";
  EXPECT_TRUE(Scoring.PegTotalSet) << "and the claim is set";
  EXPECT_EQ(Game.PlayerRoundPoints, points);
  Say({"OK"});
  EXPECT_EQ(Game.PlayerRoundPoints, points + 2) << "the fifteen is pegged";
  EXPECT_EQ(SayAgains(), 0);
}

TEST_F(SpokenCommands, RejectedWordsAreShownAndReplacedAndForgetClearsAll) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  Say({"Discard", "Ace", "Hearts", "Pass"});
  EXPECT_EQ(SayAgains(), 1) << "Pass does not fit";
  EXPECT_EQ(Listener.AcceptedWordCount, 3);
  Say({"5", "Clubs"});
  EXPECT_EQ(Listener.SpokenWordCount, 5) << "the rejected word was replaced";
  Say({"No"});
  EXPECT_EQ(Listener.SpokenWordCount, 4);
  Say({"Forget"});
  EXPECT_EQ(Listener.SpokenWordCount, 0);
  EXPECT_EQ(Listener.ListenState, kListenIncomplete);
  Say({"OK"});
  EXPECT_EQ(SayAgains(), 2) << "nothing to confirm";
  EXPECT_EQ(Game.PlayerCribCount, 0);
}

TEST_F(SpokenCommands, OkayConfirmsAWaitingCommandOnlySaidAloneOrAtTheEndOfItsWords) {
  Playing({});
  Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
  Say({"Play", "4", "Clubs"});
  ASSERT_EQ(Layout.SpeechWordsText, "Play 4 Clubs ?");
  // Talk heard with the command waiting: a word of it refused, then its
  // "okay"; and an "okay" that more words follow.
  const QStringList talk[] = {{"9", "OK"}, {"Clubs", "Clubs", "OK"}, {"OK", "Go"}};
  for (const QStringList& words : talk) {
    SCOPED_TRACE(words.join(' ').toStdString());
    Say(words);
    EXPECT_EQ(Game.PlayedCount, 0) << "nothing is played";
    EXPECT_TRUE(Layout.SpeechWordsText.startsWith("Play 4 Clubs ")) << Layout.SpeechWordsText.toStdString();
  }
  // "Okay" said alone carries out the command that waits, the words
  // refused since dropped.
  Say({"OK"});
  EXPECT_EQ(Game.PlayedCount, 1);
  EXPECT_EQ(Game.PlayedPile[1] / 10, kFourClubs / 10);
  // The command's own words ending in "okay" are carried out at once.
  Hand({kFiveClubs, kTenClubs, kKingSpades});
  Game.PlayStatus = kStatusPlayerActs;
  Say({"Play", "King", "Spades", "OK"});
  EXPECT_EQ(Game.PlayedPile[Game.PlayedCount] / 10, kKingSpades / 10);
}

// Words heard in doubt (a card not held fits nearly as well) wait for an
// "okay" said on its own: the one said in the same breath carries nothing
// out, nor does the game's own "okay" where commands need none.
TEST_F(SpokenCommands, ACommandHeardInDoubtWaitsForAnOkaySaidOnItsOwn) {
  const struct {
    QStringList words;
    Flag16 confirm;
  } cases[] = {
      {{"Play", "King", "Spades", "OK"}, -1}, {{"Play", "King", "Spades"}, 0}, {{"Play", "King", "Spades", "OK"}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.join(' ').toStdString() + (c.confirm ? " (okay asked)" : " (no okay asked)"));
    Options.SRConfActNow = c.confirm;
    ResetListenerState();
    Playing({});
    Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
    Say(c.words, true);
    EXPECT_EQ(Game.PlayedCount, 0) << "nothing is played";
    EXPECT_EQ(Layout.SpeechWordsText, "Play King Spades ?");
    EXPECT_EQ(SayAgains(), 0);
    Say({"OK"});
    EXPECT_EQ(Game.PlayedCount, 1);
    EXPECT_EQ(Game.PlayedPile[1] / 10, kKingSpades / 10);
    EXPECT_EQ(Listener.SpokenWordCount, 0);
  }
  // Heard without doubt, the same words are carried out at once.
  Options.SRConfActNow = -1;
  Playing({});
  Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
  Say({"Play", "King", "Spades", "OK"});
  EXPECT_EQ(Game.PlayedPile[1] / 10, kKingSpades / 10);
}

TEST_F(SpokenCommands, TheRestOfAnUtteranceIsNoAnswerToABoxThatOpenedMeanwhile) {
  Options.SRConfDialogNow = 0;  // a caption said alone answers at once
  Playing({});
  Hand({kFourClubs, kFiveClubs, kTenClubs, kKingSpades});
  // "Undo" with nothing marked is refused; as the game says so, the
  // end-of-round box comes up, and the utterance's "okay" is still to be taken.
  EndRoundLike box;
  SetSpeechObserver([&](int, const QString& text) {
    spoken << text;
    if (text == "Say Again" && !box.isVisible()) box.show();
  });
  Say({"Undo", "OK"});
  ASSERT_TRUE(box.isVisible());
  EXPECT_EQ(box.pressed, 0) << "the okay was said to the table";
  EXPECT_EQ(Listener.SpokenWordCount, 0) << "and nothing is held for the box";
  Say({"OK"});
  EXPECT_EQ(box.pressed, 1) << "the box is answered by what is said to it";
}

TEST_F(SpokenCommands, AMessageBoxIsAnsweredByItsCaptions) {
  int answer = -1;
  const struct {
    QStringList words;
    bool confirm;
    int expected;
  } cases[] = {
      {{"Yes", "OK"}, true, 1},
      {{"Yes", "No", "OK"}, true, 1},  // "No" while "Yes" is held is refused
      {{"No"}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.join(' ').toStdString());
    Options.SRConfDialogNow = c.confirm ? -1 : 0;
    SetMessageResponder([&](const QString&, const QString&) {
      Say(c.words);
      return 0;
    });
    answer = ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, "Question");
    EXPECT_EQ(answer, c.expected);
  }
  // A box whose only button is "OK" takes it at once.
  SetMessageResponder([&](const QString&, const QString&) {
    Say({"OK"});
    EXPECT_FALSE(Audio.ButtonWordsActive) << "closed";
    return 0;
  });
  ShowMessage("Done.", 1, "OK", "", "", "", 1, "Note");
}

TEST_F(SpokenCommands, TalkThatHoldsACaptionOrOkayLeavesTheBoxAsItWas) {
  Options.SRConfDialogNow = -1;
  // One recognition, as the recognizer gives a whole utterance: the word the
  // box would take of it and all that was said.
  auto hear = [this](const QString& word, const QString& text) {
    RecoContext_Recognition(word, text);
    for (int guard = 0; guard < 2000 && SpokenWordsPending(); ++guard) QTest::qWait(1);
  };
  SetMessageResponder([&](const QString&, const QString&) {
    hear("Yes", "yes please two sugars");
    EXPECT_EQ(SayAgains(), 1);
    EXPECT_EQ(Listener.SpokenWordCount, 0) << "nothing is held";
    hear("Yes", "yes");
    EXPECT_EQ(Listener.SpokenWordCount, 1) << "the caption alone is held";
    hear("OK", "okay so where was i");
    EXPECT_EQ(SayAgains(), 2);
    EXPECT_TRUE(Audio.ButtonWordsActive) << "the box is still open";
    EXPECT_EQ(Listener.SpokenWords[1], "Yes") << "and still holds its word";
    hear("OK", "OK");
    EXPECT_FALSE(Audio.ButtonWordsActive) << "answered";
    return 0;
  });
  EXPECT_EQ(ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, "Question"), 1);
}

TEST_F(SpokenCommands, ACardNamedAloneDoesNotHoldUpTheNextCommand) {
  ShowingOwnHand();
  Options.SRConfGameNow = -1;
  Say({"Clubs"});  // a word misheard, held as the start of a declaration
  EXPECT_EQ(Listener.SpokenWordCount, 1);
  Say({"Done"});
  EXPECT_EQ(SayAgains(), 0) << "the command starts afresh";
  EXPECT_EQ(Layout.SpeechWordsText, "Done ?");
  Say({"Forget"});
  // A lone "discard" still follows the cards said before it.
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  Say({"5", "Clubs"});
  Say({"Discard"});
  EXPECT_EQ(Layout.SpeechWordsText, "5 Clubs Discard ?");
  EXPECT_EQ(SayAgains(), 0);
}

TEST_F(SpokenCommands, TalkHeardAsACardAndOkayDoesNotHoldUpTheNextCommand) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  // The "okay" confirms nothing: what was heard was no command, and is
  // refused whole.
  Say({"Clubs", "OK"});
  EXPECT_EQ(SayAgains(), 1);
  EXPECT_EQ(Listener.SpokenWordCount, 0);
  EXPECT_EQ(Layout.SpeechWordsText, "");
  Say({"6", "Diamonds", "OK"});
  EXPECT_EQ(SayAgains(), 2);
  EXPECT_EQ(Listener.SpokenWordCount, 0);
  // The command said next is carried out as said.
  Say({"Discard", "Ace", "Hearts", "5", "Clubs", "OK"});
  EXPECT_EQ(Game.PlayerCribCount, 2);
  EXPECT_EQ(SayAgains(), 2);
  EXPECT_EQ(Listener.SpokenWordCount, 0);
}

// A card the player does not hold, named as the recognizer hears it now
// (every card is listened for in the throw and the play), is asked again:
// it is never carried out, and nothing of it is left to make another card
// with the words said next.
TEST_F(SpokenCommands, ACardNotHeldIsAskedAgainAndNothingOfItMakesAnotherCard) {
  const CardCode kTwoSpades = Card(3, 2), kNineDiamonds = Card(2, 9), kTenSpades = Card(3, 10),
                 kQueenClubs = Card(1, 12), kQueenHearts = Card(4, 12);
  Throwing();
  Hand({kTwoSpades, kSixDiamonds, kNineDiamonds, kTenSpades, kQueenClubs, kQueenHearts});
  const QStringList throws[] = {{"Discard", "King", "Hearts", "2", "Spades", "OK"},
                                {"Discard", "Ace", "Clubs", "Queen", "Clubs", "OK"},
                                {"Discard", "Queen", "Spades", "OK"}};
  for (const QStringList& words : throws) {
    SCOPED_TRACE(words.join(' ').toStdString());
    const int refusals = SayAgains();
    Say(words);
    EXPECT_GT(SayAgains(), refusals) << "asked again";
    EXPECT_EQ(Game.PlayerCribCount, 0) << "nothing is thrown";
    EXPECT_FALSE(Layout.SpeechWordsText.contains("Queen Hearts")) << Layout.SpeechWordsText.toStdString();
    Say({"OK"});
    EXPECT_EQ(Game.PlayerCribCount, 0) << "nor by the okay said next";
    Say({"Forget"});
  }
  // The play: the card not held, said with "okay" or held for it.
  Playing({});
  Hand({kTwoSpades, kTenSpades, kQueenClubs, kQueenHearts});
  const QStringList plays[] = {{"Play", "King", "Hearts", "OK"},
                               {"Play", "10", "Hearts", "OK"},
                               {"Play", "2", "Clubs", "OK"},
                               {"Play", "Queen", "Spades"},
                               {"Play", "Jack", "Spades"}};
  for (const QStringList& words : plays) {
    SCOPED_TRACE(words.join(' ').toStdString());
    const int refusals = SayAgains();
    Say(words);
    EXPECT_GT(SayAgains(), refusals) << "asked again";
    EXPECT_EQ(Game.PlayedCount, 0) << "nothing is laid";
    EXPECT_FALSE(Layout.SpeechWordsText.endsWith("?")) << Layout.SpeechWordsText.toStdString();
    Say({"OK"});
    EXPECT_EQ(Game.PlayedCount, 0) << "nor by the okay said next";
  }
  // The rank said before a suit not held went with it: a suit said next
  // makes no card of it.
  Say({"Forget"});
  Say({"Play", "10", "Hearts"});
  Say({"Spades", "OK"});
  EXPECT_EQ(Game.PlayedCount, 0) << "the ten of spades was never named";
  // The card said next is carried out as it was said.
  Say({"Play", "Queen", "Clubs", "OK"});
  ASSERT_EQ(Game.PlayedCount, 1);
  EXPECT_EQ(Game.PlayedPile[1] / 10, kQueenClubs / 10);
}

// Held words stay in the status bar's field while they wait, whatever the
// game writes on its status line meanwhile (the opponent's card, its go).
TEST_F(SpokenCommands, WordsWaitingForOkayStayShownWhenTheStatusLineChanges) {
  const QColor yellow = platform::Colour(platform::Colour16::Yellow);
  const auto yellowInField = [&] {
    const QImage& bar = form->picStatusBar->Surface();
    int n = 0;
    for (int x = Layout.StatusFieldLeft + 4; x < Layout.StatusFieldLeft + Layout.StatusFieldWidth - 4; ++x)
      if (bar.pixelColor(x, Layout.ButtonSize / 2) == yellow) ++n;
    return n;
  };
  Playing({kFourClubs});
  Hand({kFiveHearts, kTenClubs, kKingSpades});
  ShowStatusDisplay(kLinePlayACard);
  ASSERT_EQ(yellowInField(), 0) << "the status line is drawn on the dialog colour";
  Say({"Play", "5", "Hearts"});
  ASSERT_EQ(Layout.SpeechWordsText, "Play 5 Hearts ?");
  ASSERT_GT(yellowInField(), 0);
  // The opponent said go: the line changes under the words held.
  Game.OpponentSaidGo = true;
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_GT(yellowInField(), 0) << "the words held are drawn again";
  RedrawStatusBar(true);
  EXPECT_GT(yellowInField(), 0) << "and by a redraw of the whole bar";
  // Once carried out, the line is the game's again.
  Say({"OK"});
  ASSERT_EQ(Game.PlayedCount, 2);
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(yellowInField(), 0);
}

// A go said while the opponent is to play is no command of the player's:
// it is asked again, and no "okay" said after the opponent's card makes it.
TEST_F(SpokenCommands, AGoSaidWhileTheOpponentIsToPlayIsAskedAgainAndNoOkayMakesIt) {
  Playing({kFourClubs});
  Hand({kFiveHearts, kTenClubs, kKingSpades});
  Game.PlayStatus = kStatusOpponentActs;
  Game.WhoseTurn = kOpponentSide;
  for (const QStringList& words : {QStringList{"Go"}, QStringList{"Pass"}}) {
    SCOPED_TRACE(words.join(' ').toStdString());
    Game.OpponentSaidGo = words.front() == "Pass";
    const int refusals = SayAgains();
    Say(words);
    EXPECT_GT(SayAgains(), refusals);
    EXPECT_NE(Listener.ListenState, kListenComplete);
    // The opponent's card, and the player's turn.
    Game.PlayStatus = kStatusPlayerActs;
    Game.WhoseTurn = kPlayerSide;
    Say({"OK"});
    EXPECT_FALSE(Game.PlayerSaidGo) << "no go was made";
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join("; ").toStdString();
    Game.PlayStatus = kStatusOpponentActs;
    Game.WhoseTurn = kOpponentSide;
    Say({"Forget"});
  }
}

TEST_F(SpokenCommands, TheEndOfRoundBoxListensForUndoOnlyWhenItOffersIt) {
  Options.SRConfDialogNow = 0;
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "Undo offered" : "no turn to return to");
    spoken.clear();
    EndRoundLike box(undo);
    box.show();
    ASSERT_TRUE(Audio.RoundWordsActive);
    EXPECT_EQ(Audio.DialogSpeechWords[2], undo ? "Undo" : "");
    Say({"Undo"});
    EXPECT_EQ(box.pressed, undo ? 3 : 0);
    EXPECT_EQ(SayAgains(), undo ? 0 : 1);
    if (box.isVisible()) {
      Say({"Details"});
      EXPECT_EQ(box.pressed, 4);
      EXPECT_TRUE(box.isVisible()) << "Details leaves the box open";
      Say({"OK"});
      EXPECT_EQ(box.pressed, 1);
    }
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(Audio.RoundWordsActive);
  }
}

TEST_F(SpokenCommands, MarkingAClaimKeepsTheBusyFlagsAsTheyWere) {
  Game.RoundPhase = kPhaseShow;
  for (bool busy : {false, true}) {
    Game.PointerEventBusy = Game.CardActionBusy = Game.MustWait = busy;
    Scoring.PegTotalSet = false;
    HiliteScoreButton(1);
    EXPECT_TRUE(Scoring.PegTotalSet);
    EXPECT_EQ(Game.MustWait, busy);
    EXPECT_EQ(Game.CardActionBusy, busy);
    EXPECT_EQ(Game.PointerEventBusy, busy);
  }
  Game.PointerEventBusy = Game.CardActionBusy = Game.MustWait = false;
}

TEST_F(SpokenCommands, AClaimSpokenInTheShowTakesTheKeyboardOffTheClaimButtons) {
  ShowingOwnHand();
  // The claims are made on the score panel, and the player has tabbed to its "15".
  Options.NoScoreBar = 0;
  SetButtonPositions();
  form->picScoreButts->show();
  SetScoreButtons(true);
  RefreshPegButtons();
  ASSERT_TRUE(form->cmdScore[1]->isVisible());
  form->cmdScore[1]->setFocus();
  ASSERT_EQ(form->focusWidget(), form->cmdScore[1]);
  const int points = Game.PlayerRoundPoints;
  Say({"Select", "5", "Hearts", "10", "Clubs", "Declare", "15"});
  ASSERT_TRUE(Scoring.PegTotalSet);
  EXPECT_EQ(form->focusWidget(), form->cmdScore[6]) << "the panel's empty button holds the keyboard";
  // A space bar pressed then presses no claim button: the claim stays as spoken.
  QTest::keyClick(form->focusWidget(), Qt::Key_Space);
  QTest::qWait(1);
  EXPECT_TRUE(Scoring.PegTotalSet);
  EXPECT_TRUE(Game.PlayerSelected[1] && Game.PlayerSelected[2]);
  EXPECT_EQ(Game.PlayerRoundPoints, points);
}

TEST_F(SpokenCommands, AClickOnTheTableAbandonsTheCommandBeingSpoken) {
  const struct {
    const char* where;
    platform::PictureBox* TableSurfaces::*surface;
  } cases[] = {
      {"the table", &TableSurfaces::Table},   {"the hand", &TableSurfaces::PlayerArea},
      {"the stock", &TableSurfaces::DeckBox}, {"the pegboard", &TableSurfaces::Pegboard},
      {"the status line", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Throwing();
    Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
    Say({"Discard", "Ace", "Hearts"});
    ASSERT_EQ(Layout.SpeechWordsText, "Discard Ace Hearts ?");
    if (c.surface) {
      QWidget* surface = form.get()->*(c.surface);
      ASSERT_TRUE(surface->isVisible());
      QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(surface->width() / 2, surface->height() / 2));
    } else {
      ASSERT_TRUE(ClickStatus(kBarStatusField));
    }
    QTest::qWait(1);
    EXPECT_EQ(Listener.SpokenWordCount, 0) << "the words are dropped";
    EXPECT_TRUE(Layout.SpeechWordsText.isEmpty()) << "and the field is cleared";
    Say({"OK"});
    EXPECT_EQ(Game.PlayerCribCount, 0) << "nothing is left to confirm";
    Game.PointerEventBusy = Game.CardActionBusy = Game.MustWait = false;
  }
}

TEST_F(SpokenCommands, WordsHeardWhileAMoveRunsAreDropped) {
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  Game.MustWait = true;
  Say({"Discard", "Ace", "Hearts"});
  EXPECT_EQ(Listener.SpokenWordCount, 0);
  Game.MustWait = false;
  Audio.MicrophoneMuted = true;
  Say({"Discard"});
  EXPECT_EQ(Listener.SpokenWordCount, 0) << "the microphone is muted";
}

TEST_F(SpokenCommands, RefusedWordsGetAtMostOneAnswerAtATimeAsThePlayerChose) {
  // A speaker that holds each sound until the case has heard its whole
  // burst (on a busy machine the burst may outlast a beep's own length, and
  // a burst after the answer has ended rightly gets another), and the speech
  // engines.
  auto sink = std::make_unique<platform::RecordingWaveSink>(1000.0, 1);
  platform::RecordingWaveSink* speaker = sink.get();
  platform::InstallWaveSink(std::move(sink));
  App.WaveDevicePresent = true;
  App.InstallFolder = DURAVOZO_DATA_DIR;
  CheckEngines();
  ReadSpeechRegistry();
  ASSERT_GT(Options.SpeechModeType, 0);
  const struct {
    Flag16 sayAgain, beep;
    int spokenAnswers, beeps;
  } cases[] = {{-1, 0, 1, 0}, {0, -1, 0, 1}, {-1, -1, 1, 1}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Say Again " << c.sayAgain << ", beep " << c.beep);
    WaitForQuiet();
    Options.SRSayAgain = c.sayAgain;
    Options.SRBeep = c.beep;
    spoken.clear();
    const int beepsBefore = speaker->Beeps();
    // Background noise heard as a burst of words that mean nothing now.
    Throwing();
    Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
    Say({"Pass", "Go", "Pass", "Done", "Go", "Pass", "Go", "Done"});
    EXPECT_EQ(SayAgains(), c.spokenAnswers);
    EXPECT_EQ(speaker->Beeps() - beepsBefore, c.beeps);
    Say({"Forget"});
    // The answer ends: the next case starts in silence.
    speaker->Stop();
  }
  WaitForQuiet();
}

TEST_F(SpokenCommands, OnlyTheWordsThatMeanSomethingNowAreListenedFor) {
  const auto check = [](const char* situation, const QStringList& in, const QStringList& out) {
    const QStringList words = SpokenWordsInUse();
    for (const QString& w : in) EXPECT_TRUE(words.contains(w)) << situation << ": " << w.toStdString();
    for (const QString& w : out) EXPECT_FALSE(words.contains(w)) << situation << ": " << w.toStdString();
  };
  Throwing();
  Hand({kAceHearts, kKingSpades, kFiveClubs, kTenClubs, kSixDiamonds, kFourClubs});
  check("the throw", {"Discard", "Ace", "Hearts", "OK", "Forget", "Hint"}, {"Play", "Go", "Done", "Start", "Deal"});
  // In the play, only what the count and the opponent allow: a claim the
  // count cannot make, a go on an empty count or a pass before the
  // opponent's go would be refused, and is not listened for.
  const struct {
    const char* situation;
    std::vector<CardCode> pile;
    bool opponentSaidGo;
    QStringList in, out;
  } plays[] = {
      {"the play, count empty",
       {},
       false,
       {"Play", "King", "OK"},
       {"Go", "Pass", "Declare", "15", "Pair", "31", "Discard", "Done"}},
      {"the play, one card counted",
       {kFiveHearts},
       false,
       {"Play", "Go", "Declare", "King"},
       {"Pass", "15", "Pair", "Sequence", "31"}},
      {"the play, count of 10", {kFiveHearts, kFiveDiamonds}, false, {"Go", "15", "Pair", "Sequence"}, {"Pass", "31"}},
      {"the play, count of 25", {kTenHearts, kKingDiamonds, kFiveDiamonds}, true, {"Pass", "31", "Pair"}, {"15"}},
  };
  for (const auto& p : plays) {
    Playing(p.pile);
    Game.OpponentSaidGo = p.opponentSaidGo;
    Hand({kKingSpades, kFiveClubs, kTenClubs, kSixDiamonds});
    check(p.situation, p.in, p.out);
  }
  Game.OpponentSaidGo = false;
  Game.RoundPhase = kPhaseShow;
  check("the show", {"Select", "Declare", "Done", "Sequence"}, {"Discard", "Play", "Go", "Start"});
  SetMessageResponder([&](const QString&, const QString&) {
    EXPECT_EQ(SpokenWordsInUse(), (QStringList{"OK", "Forget", "Yes", "No"})) << "a box: its captions";
    return 2;
  });
  ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, "Question");
  check("the box closed", {"Done"}, {"Yes"});
}

TEST_F(SpokenCommands, OnlyTheCardsThatCanBeNamedAndTheCommandsOfferedAreListenedFor) {
  const auto cards = [](std::initializer_list<CardCode> codes) {
    QList<QStringList> out;
    for (const CardCode c : codes) {
      const int n = c / 10;
      static const char* const ranks[] = {"",  "Ace", "2", "3",  "4",    "5",     "6",
                                          "7", "8",   "9", "10", "Jack", "Queen", "King"};
      static const char* const suits[] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};
      out << QStringList{ranks[(n - 1) % 13 + 1], suits[(n - 1) / 13 + 1]};
    }
    return out;
  };
  // The throw: the six cards held; every other card is listened for beside
  // them (far less likely), so that a card not held is heard as itself.
  const QStringList everyCard{"Ace", "2",    "3",     "4",    "5",     "6",        "7",      "8",     "9",
                              "10",  "Jack", "Queen", "King", "Clubs", "Diamonds", "Spades", "Hearts"};
  Throwing();
  Hand({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs});
  EXPECT_EQ(SpokenCardsInUse(), cards({kTenClubs, kAceHearts, kKingSpades, kFiveClubs, kSixDiamonds, kFourClubs}));
  QStringList words = SpokenWordsInUse();
  for (const QString& w : everyCard) EXPECT_TRUE(words.contains(w)) << "the throw: " << w.toStdString();
  EXPECT_FALSE(words.contains("Stock"));
  // The play: the cards left in the hand; during a muggins claim the pile's too.
  Playing({kFiveHearts});
  Hand({kTenClubs, kEmptySlot, kKingSpades, kEmptySlot, kSixDiamonds, kFourClubs});
  EXPECT_EQ(SpokenCardsInUse(), cards({kTenClubs, kKingSpades, kSixDiamonds, kFourClubs}));
  words = SpokenWordsInUse();
  for (const QString& w : everyCard) EXPECT_TRUE(words.contains(w)) << "the play: " << w.toStdString();
  EXPECT_FALSE(words.contains("Stock")) << "the starter cannot be named in the play";
  Scoring.ClaimingMuggins = true;
  EXPECT_TRUE(SpokenCardsInUse().contains(QStringList{"5", "Hearts"}));
  Scoring.ClaimingMuggins = false;
  // The show of the hand: the hand and the starter, which may be named as the stock.
  Game.RoundPhase = kPhaseShow;
  Game.ShowingCrib = kNobody;
  Hand({kTenClubs, kKingSpades, kSixDiamonds, kFourClubs});
  Game.Stock[Game.StockIndex] = kAceClubs;
  EXPECT_EQ(SpokenCardsInUse(), cards({kTenClubs, kKingSpades, kSixDiamonds, kFourClubs, kAceClubs}));
  EXPECT_TRUE(SpokenWordsInUse().contains("Stock"));
  // The show of the crib: the four crib cards and the starter.
  Game.ShowingCrib = kPlayerSide;
  Game.PlayerCribCards[1] = kAceHearts;
  Game.PlayerCribCards[2] = kFiveClubs;
  Game.OpponentCribCards[1] = kFiveHearts;
  Game.OpponentCribCards[2] = kTenClubs;
  EXPECT_EQ(SpokenCardsInUse(), cards({kAceHearts, kFiveClubs, kFiveHearts, kTenClubs, kAceClubs}));
  // A command is listened for only while its menu item can be chosen.
  const std::pair<const char*, const char*> commands[] = {
      {"menuAssist", "Assist"}, {"menuHint", "Hint"}, {"MenuQuit", "Exit"}};
  for (const auto& [item, word] : commands) {
    SetItemEnabled(item, false);
    EXPECT_FALSE(SpokenWordsInUse().contains(word)) << word;
    SetItemEnabled(item, true);
    EXPECT_TRUE(SpokenWordsInUse().contains(word)) << word;
  }
  SetItemEnabled("menuAssistant", false);
  EXPECT_FALSE(SpokenWordsInUse().contains("Hint")) << "nor while its menu is closed";
  SetItemEnabled("menuAssistant", true);
}

TEST_F(SpokenCommands, ASpokenExitAsksFirstWithNoAsTheDefaultWhateverTheConfirmations) {
  Options.NoRUSure = -1;  // the player asked for no "Are You Sure?"
  Options.SRConfGameNow = 0;
  Throwing();
  QStringList asked;
  SetMessageResponder([&](const QString& text, const QString& title) {
    asked << title + "|" + text + "|" + QString::number(App.MessageDefault);
    return 2;
  });
  Say({"Exit"});
  EXPECT_EQ(asked, QStringList{"Exit Duravozo|Are You Sure?|2"});
  EXPECT_FALSE(App.ShutdownComplete) << "No keeps the game";
  EXPECT_EQ(Options.NoRUSure, -1);
}

TEST_F(SpokenCommands, WhatIsHeardButIsNoCommandIsAnsweredAsThePlayerChose) {
  Throwing();
  HearRefusal();
  EXPECT_EQ(SayAgains(), 1);
  WaitForQuiet();
  // Not while a move runs, as with any word heard then.
  Game.MustWait = true;
  HearRefusal();
  Game.MustWait = false;
  EXPECT_EQ(SayAgains(), 1);
  // Talk heard as the recognizer gives it, a word of no phrase, is refused too.
  HearUtterance("of and");
  EXPECT_EQ(SayAgains(), 2);
  WaitForQuiet();
}

}  // namespace
