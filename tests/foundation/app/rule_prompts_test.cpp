/*
 * Tests the prompts shown when a player breaks a rule: their written text, their spoken form, and
 * where each one appears. The fixture replaces the speech and message box hooks with recorders, so
 * a test sets the global state, calls ErrorMessage with a code, and then reads what was recorded
 * along with App, Layout and Audio. PromptText and ErrorSpeak are also checked directly, without a
 * box. State carries over between calls within one test, so the order of the calls matters.
 */
#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/rule_prompt_texts.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

#include <QMap>

namespace {

class RulePromptTest : public GameTest {
 protected:
  // The base SetUp runs first, so that the settings and hooks made here are put on top of its
  // work. A test that needs the bell sets SpeechModeType back to 0 itself.
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    Options.SpeechModeType = 2;
    // Each utterance is stored as voice number, colon, text, for example "0:You can play."
    SetSpeechObserver([this](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
    // Every box shown is recorded with its captions and default, and answered with `answer`.
    SetMessageResponder([this](const QString& text, const QString& title) {
      // The fields are title, text, four captions and default, parted by bars. Unused captions
      // leave their commas, so a box with OK and Assist ends in "OK,Assist,,|1".
      boxes << title + "|" + text + "|" + App.MessageCaptions[0] + "," + App.MessageCaptions[1] + "," +
                   App.MessageCaptions[2] + "," + App.MessageCaptions[3] + "|" + QString::number(App.MessageDefault);
      return answer;
    });
  }
  // The observer captures this fixture, so it is replaced by an empty one before the fixture is
  // destroyed.
  void TearDown() override {
    SetSpeechObserver({});
    GameTest::TearDown();
  }
  QStringList boxes, spoken;
  // Buttons count from 1 in caption order, so 1 picks the first caption; 0 matches no button.
  int answer = 0;
};

TEST_F(RulePromptTest, EveryCodeShowsItsTextAndSpeaksItsShortForm) {
  struct Case {
    int code;
    const char* text;
    const char* spoken;
  };
  // Where a prompt depends on the game, the row holds the wording for the untouched starting
  // state; the next test covers the other wordings.
  const Case cases[] = {
      {kPromptWaitYourTurn, "Wait for your turn.", "Please wait for your turn."},
      {kPromptPlayableCard, "You have a playable card.", "You can play."},
      {kPromptPlayHigher, "You must play a higher card.", "Play a high er card."},
      {kPromptTooManyDiscards, "You may discard only two cards.", "Too many cards."},
      {kPromptCountClosed, "31 points (or more) already played.", "Too late."},
      {kPromptDiscardToCrib, "You must discard to the crib.", "You must discard."},
      {kPromptMustDiscard, "You must discard.", "You must discard."},
      {kPromptOver31, "Play would exceed 31 points.", "Too many points."},
      {kPromptRightClickToDiscard, "Right-click the card and choose Play to discard.",
       "Right-click the card and choose Play."},
      {kPromptNoCardsSelected, "No cards selected.", "No cards selected."},
      {kPromptClaimYourPoints, "Claim the points in your hand.", "Declare your points."},
      {kPromptClaimRefused, "Combination is not valid.", "In valid combination."},
      {kPromptNoCardsMarked, "No cards selected.", "No cards selected."},
      {kPromptAutoPegOn, "AutoPeg is enabled.", "AutoPeg is enabled."},
      {kPromptPressScoreButton, "Press a scoring button first.", "Press a scoring button first."},
  };
  // The code is streamed into each check so that a failure names its row.
  for (const Case& c : cases) {
    EXPECT_EQ(PromptText(c.code), c.text) << c.code;
    EXPECT_EQ(ErrorSpeak(c.code), c.spoken) << c.code;
  }
  // Ties the table to the size of RulePrompts, so adding a prompt without a row fails here.
  EXPECT_EQ(RulePrompts().size(), std::size(cases)) << "no prompt without a case here";
  // A code with no prompt gives empty text in both forms.
  EXPECT_EQ(PromptText(2), "");
  EXPECT_EQ(ErrorSpeak(2), "");
}

TEST_F(RulePromptTest, PromptsThatDependOnTheGame) {
  Options.DealCrib = -1;
  EXPECT_EQ(PromptText(kPromptTooManyDiscards), "You may discard only one card.");
  Game.ShowingCrib = 10;
  EXPECT_EQ(PromptText(kPromptClaimYourPoints), "Claim the points in your crib.");
  // The crib wording depends on the value: 10 selects it, while 20, though also nonzero, goes back
  // to the hand.
  Game.ShowingCrib = 20;
  EXPECT_EQ(PromptText(kPromptClaimYourPoints), "Claim the points in your hand.");

  Scoring.ClaimRepeats = 2;
  EXPECT_EQ(PromptText(kPromptClaimRefused), "Combination has already been scored.");
  EXPECT_EQ(ErrorSpeak(kPromptClaimRefused), "Already scored.");
  // ClaimRepeats is still 2 here, so this shows that the overlap text wins over the repeat text.
  Scoring.SequenceOverlap = true;
  EXPECT_EQ(PromptText(kPromptClaimRefused),
            "Sequence overlaps one that has already been scored.\r\n"
            "(To extend a sequence, reselect it with the addition(s))");
  EXPECT_EQ(ErrorSpeak(kPromptClaimRefused), "Already scored.") << "the spoken form still follows the repeats";
  // SequenceOverlap stays true, which proves that the spoken form ignores it and looks at the
  // repeats alone.
  Scoring.ClaimRepeats = 0;
  EXPECT_EQ(ErrorSpeak(kPromptClaimRefused), "In valid combination.");
}

TEST_F(RulePromptTest, APromptInABoxOffersAssistAndSpeaksItsShortForm) {
  ErrorMessage(kPromptPlayableCard);
  EXPECT_EQ(boxes, QStringList({"You Can't Do That|You have a playable card.|OK,Assist,,|1"}));
  EXPECT_EQ(spoken, QStringList({"0:You can play."})) << "the box speaks it when it comes up";
  EXPECT_TRUE(Layout.StatusOverride.isEmpty()) << "the prompt ends with its box";
  EXPECT_EQ(App.LastPromptCode, kPromptPlayableCard);
}

TEST_F(RulePromptTest, WaitForYourTurnHasOnlyOK) {
  answer = 1;
  ErrorMessage(kPromptWaitYourTurn);
  EXPECT_EQ(boxes, QStringList({"You Can't Do That|Wait for your turn.|OK,,,|1"}));
}

TEST_F(RulePromptTest, PlayPast31OffersTheGoButtonFirstWithOKAsDefault) {
  answer = 2;
  ErrorMessage(kPromptOver31);
  // The default also counts from 1: with Go placed first, 2 keeps OK as the default.
  EXPECT_EQ(boxes, QStringList({"You Can't Do That|Play would exceed 31 points.|Go,OK,Assist,|2"}));
  EXPECT_TRUE(Layout.StatusOverride.isEmpty());

  // The go button carries out the go at once, without a second question;
  // the go's own status line then takes the prompt's place.
  App.LastPromptCode = kPromptNone;
  // Button 1 is Go in this box, whereas the earlier answer of 2 was OK and left the status line
  // empty.
  answer = 1;
  // Drops the first box so that the count below covers the second call alone.
  boxes.clear();
  ErrorMessage(kPromptOver31);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_EQ(Layout.StatusOverride, "Play would exceed 31 points.");
}

TEST_F(RulePromptTest, TheBellRingsOncePerPromptUntilItIsTakenOff) {
  Options.SpeechModeType = 0;  // the bell only rings while no speech engine is in use
  ErrorMessage(kPromptNoCardsSelected);
  ErrorMessage(kPromptNoCardsSelected);
  EXPECT_EQ(Audio.BellsRung, 1);
  // Taking the prompt off forgets the last code, so the same prompt rings again: 1 ring becomes 2.
  ErrorMessage(kPromptNone);
  ErrorMessage(kPromptNoCardsSelected);
  EXPECT_EQ(Audio.BellsRung, 2);
  // No kPromptNone comes between, so the change of code alone brings the third ring.
  ErrorMessage(kPromptNoCardsMarked);
  EXPECT_EQ(Audio.BellsRung, 3) << "another prompt rings again";
  EXPECT_TRUE(spoken.isEmpty()) << "without speech nothing is spoken";
}

TEST_F(RulePromptTest, WithNoErrorDialogsThePromptStandsOnTheStatusBarAndIsSpoken) {
  Options.NoErrorDialogs = -1;
  ErrorMessage(kPromptDiscardToCrib);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(Layout.StatusOverride, "You must discard to the crib.");
  EXPECT_EQ(Layout.PressedElement, 11);
  EXPECT_EQ(spoken, QStringList({"0:You must discard."}));
  EXPECT_TRUE(App.MessageSpeakText.isEmpty()) << "the next box must not say it again";

  // With no box to end the prompt, it stands until this call clears both its text and its code.
  ErrorMessage(kPromptNone);
  EXPECT_TRUE(Layout.StatusOverride.isEmpty());
  EXPECT_EQ(App.LastPromptCode, kPromptNone);
}

TEST_F(RulePromptTest, DuringAMugginsClaimEveryPromptGoesToTheStatusBar) {
  // NoErrorDialogs is not set here, so the claim by itself must keep the box away.
  Scoring.ClaimingMuggins = true;
  ErrorMessage(kPromptNoCardsMarked);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(Layout.StatusOverride, "No cards selected.") << "kept for the muggins question to quote";
}

TEST_F(RulePromptTest, ASpokenCommandLeavesThePromptOnTheStatusLine) {
  Options.NoErrorDialogs = -1;
  ErrorMessage(kPromptAutoPegOn);
  // Set only after the prompt is up, so that it affects just the clearing call: the code is reset
  // but the text stays.
  Audio.SpeechClicking = true;
  ErrorMessage(kPromptNone);
  EXPECT_EQ(Layout.StatusOverride, "AutoPeg is enabled.");
  EXPECT_EQ(App.LastPromptCode, kPromptNone);
}

TEST_F(RulePromptTest, NothingWhileAutomaticPlayWindsDown) {
  // Speech is off so that the bell could ring; otherwise a count of 0 would prove nothing.
  Options.SpeechModeType = 0;
  Scoring.AutoPlayActive = true;
  App.AutoPlayStopping = true;
  ErrorMessage(kPromptOver31);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(Audio.BellsRung, 0);
  EXPECT_TRUE(Layout.StatusOverride.isEmpty());
}

}  // namespace
