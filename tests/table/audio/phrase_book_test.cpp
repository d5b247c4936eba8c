/*
 * Checks the wordings the game picks for its numbered phrases, and the greeting or farewell for an
 * hour of the day. GetRandomText() turns a phrase number into text, shaped by the speech mode, the
 * engine's emphasis marks and values from Records, Game and Audio. Audio.LastWording remembers the
 * last draw for a phrase, which keeps a wording from coming twice in a row.
 */
#include "audio_support.h"
#include "rules/engine/game_state.h"

namespace {

class PhraseBook : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Records.PlayerName = "Andy";
    Options.SpeechEngine = kEngineSapi5;
    Options.SpeechModeType = 2;
    SeedAudioRandom(12345);
  }
  // Draws a phrase until a wording containing the words appears (bounded).
  QString DrawUntil(int phrase, const QString& words) {
    // An unlucky or broken draw ends after 500 tries with an empty string, so the caller's
    // comparison fails instead of the test hanging.
    for (int i = 0; i < 500; ++i) {
      const QString text = GetRandomText(phrase);
      if (text.contains(words)) return text;
    }
    return {};
  }
};

TEST_F(PhraseBook, TerseModeAlwaysGivesTheShortWording) {
  for (const std::int16_t mode : {1, 0, -2}) {
    Options.SpeechModeType = mode;
    EXPECT_EQ(GetRandomText(13), "Cut ") << mode;
    EXPECT_EQ(GetRandomText(16), "Mine ") << mode;
  }
  EXPECT_EQ(Audio.LastWording[13], 0) << "terse mode draws nothing";
}

TEST_F(PhraseBook, StandardModeNeverRepeatsTheLastWording) {
  for (const int phrase : {1, 3, 11, 16, 60, 66}) {
    // Codes start at 1, so 0 matches no first draw.
    std::int16_t last = 0;
    for (int i = 0; i < 60; ++i) {
      const std::int16_t n = GetRandomSpeechCode(phrase, 3);
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 3);
      EXPECT_NE(n, last) << "phrase " << phrase;
      last = n;
    }
  }
}

// Phrase 111 draws in slot 11, so it cannot land on the wording that phrase 11 has just used.
TEST_F(PhraseBook, TheConfirmationsShareTheirMemory) {
  const std::int16_t first = GetRandomSpeechCode(11, 8);
  EXPECT_EQ(Audio.LastWording[11], first);
  GetRandomText(111);
  EXPECT_NE(Audio.LastWording[11], first) << "the finishing confirmation draws in the same slot";
}

TEST_F(PhraseBook, AnUnknownPhraseIsABlank) {
  EXPECT_EQ(GetRandomText(4), " ");
  EXPECT_EQ(GetRandomText(21), " ");
}

TEST_F(PhraseBook, EmphasisFollowsTheEngine) {
  struct Case {
    std::int16_t engine;
    const char* wording;
  };
  // The words searched for stand outside the marks, so the same search finds this wording for all
  // three engines.
  for (const Case c : {Case{kEngineSapi5, "<emph>I </emph>am dealing "}, Case{kEngineWinSpeech, "I am dealing "},
                       Case{kEngineSapi4, "\\emp\\I am dealing "}}) {
    Options.SpeechEngine = c.engine;
    EXPECT_EQ(DrawUntil(16, "am dealing"), c.wording) << c.engine;
  }
}

TEST_F(PhraseBook, EveryEmphasisThatOpensIsClosed) {
  for (const int phrase : {7, 12, 16, 17, 18, 19, 20})
    for (int i = 0; i < 30; ++i) {
      const QString text = GetRandomText(phrase);
      EXPECT_EQ(text.count("<emph>"), text.count("</emph>")) << text.toStdString();
    }
}

// The ampersand has to be escaped before the angle brackets: done last, it would turn the new &lt;
// into &amp;lt;.
TEST_F(PhraseBook, ThePlayersNameIsEscapedForTheMarkup) {
  Records.PlayerName = "Al<b>&";
  const QString text = DrawUntil(2, "Hello ");
  EXPECT_EQ(text, "Hello Al&lt;b&gt;&amp; ");
}

// Drawing phrase 3 empties the margin, so an old result cannot be spoken again later.
TEST_F(PhraseBook, TheMarginIsUsedOnce) {
  Game.GameMarginText = "12 points";
  GetRandomText(3);
  EXPECT_TRUE(Game.GameMarginText.isEmpty());
}

TEST_F(PhraseBook, TheNextGameIsCounted) {
  Game.GameNumber = 3;
  EXPECT_EQ(DrawUntil(10, "Continue"), "Continue to game 4? ");
}

// With no points set the count is said in one way only; with 2 points set, a wording that names
// them can also come up.
TEST_F(PhraseBook, ThePeggedCountIsSaidPlainlyWithoutItsPoints) {
  Records.SpokenCountText = "Fifteen two";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(GetRandomText(50), "Fifteen two ");
  Audio.SpokenCountPoints = 2;
  EXPECT_FALSE(DrawUntil(50, "scoring 2 points").isEmpty());
}

TEST(TimeOfDay, TheGreetingAndFarewellFollowTheHour) {
  struct Case {
    int mode, hour;
    const char* text;
  };
  // The rows sit on both sides of each change: mode 1 turns at 12 and 18, mode 2 at 16 and 20. The
  // hour is passed in, so the clock of the machine plays no part.
  const Case cases[] = {
      {1, 0, "Good morning "},
      {1, 11, "Good morning "},
      {1, 12, "Good afternoon "},
      {1, 17, "Good afternoon "},
      {1, 18, "Good evening "},
      {1, 23, "Good evening "},
      {2, 15, "Have a nice day "},
      {2, 16, "Have a pleasant evening "},
      {2, 19, "Have a pleasant evening "},
      {2, 20, "Goodnight "},
      {0, 9, "Have a nice day "},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeOfDayAt(c.mode, c.hour), c.text) << c.mode << " at " << c.hour;
}

}  // namespace
