/*
 * Calls ShowStarter under different options and game states and checks three results apart: the
 * boxes collected in messages, the remarks caught by the speech observer, and the text left in
 * App.MessageSpeakText. They need not agree, since a remark can be spoken without a box or stored
 * without being spoken. The last test checks the wording of the round heading by itself.
 */
#include "table/display/round_notice.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

class RoundNoticeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Game.GameNumber = 3;
    Game.RoundNumber = 2;
    // Terse wording, so that a remark is the same every time it is asked for.
    Options.SpeechModeType = 1;
    SetSpeechObserver([this](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it must go before the fixture is destroyed.
    SetSpeechObserver({});
    GameTest::TearDown();
  }
  QStringList spoken;
};

TEST_F(RoundNoticeTest, TheBoxSaysWhoDealtAndWhoGoesFirst) {
  // The side that starts is the one that did not deal, so an opponent who starts means "You
  // dealt."
  struct Case {
    int starter;
    bool threeCards;
    QString text;
  } cases[] = {
      {kOpponentSide, false, "You dealt.\n\nOpponent discards first to your crib."},
      {kPlayerSide, false, "Opponent dealt.\n\nYou discard first to opponent's crib."},
      {kOpponentSide, true, "You dealt.\n\nOpponent scores hand first."},
      {kPlayerSide, true, "Opponent dealt.\n\nYou score hand first."},
  };
  for (const Case& c : cases) {
    // Boxes are counted per case, while spoken is left to gather all four remarks for the check
    // after the loop.
    messages.clear();
    Options.Deal3 = c.threeCards ? -1 : 0;
    Options.Deal6 = c.threeCards ? 0 : -1;
    ShowStarter(c.starter);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Game 3 - Round 2|" + c.text);
    EXPECT_EQ(App.MessageSpeakVoice, 1);
  }
  // Each box speaks its remark once, in the opponent's voice.
  EXPECT_EQ(spoken, (QStringList{"1:" + GetRandomText(18), "1:" + GetRandomText(19), "1:Opponent scores first.",
                                 "1:You score first."}));
}

TEST_F(RoundNoticeTest, WithoutTheReminderTheRemarkIsSpokenOnceAndNoBox) {
  Options.NoStartReminder = -1;
  ShowStarter(kPlayerSide);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(spoken, QStringList{"1:" + GetRandomText(19)});
}

TEST_F(RoundNoticeTest, AutoPlayAndLeavingAfterTheDealShowNoBox) {
  Scoring.AutoPlayActive = true;
  ShowStarter(kOpponentSide);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(spoken.isEmpty());
  EXPECT_EQ(App.MessageSpeakText, GetRandomText(18));

  // Switched off so that only ExitAfterDeal can suppress the box in the second half.
  Scoring.AutoPlayActive = false;
  Game.ExitAfterDeal = true;
  ShowStarter(kOpponentSide);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RoundNoticeTest, NothingWhileTheLinkDropsOrAsleep) {
  App.SleepStart = true;
  // Emptied first, so that text found afterwards could only come from ShowStarter.
  App.MessageSpeakText.clear();
  ShowStarter(kOpponentSide);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(App.MessageSpeakText.isEmpty());
}

// The last argument is the round: round 1 is headed by the game number, the second argument, and a
// later round by its own, so (0, 3, 2) gives "Round  2 ". The first argument picks the emphasis
// marks.
TEST(RoundHeading, NumberWithItsBlankInsideTheEmphasis) {
  EXPECT_EQ(MakeRoundHeading(1, 3, 1), "Game  3 ");
  EXPECT_EQ(MakeRoundHeading(0, 3, 2), "Round  2 ");
  EXPECT_EQ(MakeRoundHeading(2, 3, 2), "Round \\emp\\ 2 ");
  EXPECT_EQ(MakeRoundHeading(3, 4, 1), "Game <emph> 4 </emph>");
}

}  // namespace
