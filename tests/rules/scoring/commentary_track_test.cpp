// The tutorial's commentary: the sentences of the entries, their subjects,
// the rule notes (each once per run, four at a time) and the notes on the
// window in the box shown without the tutorial panel.

#include "rules/scoring/commentary_track.h"

#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/test_support.h"

namespace {

// Each test queues entries with AddScenarioTrack, then checks either the single sentence
// DescribeScenType makes of one entry or the whole box DescribeScenarioTrack builds from the
// queue, which arrives in messages. Describing the queue empties it and joins the sentences with
// the notes gathered on the way. Queue, phase and the record of notes already shown are shared
// state, so a test has to set them before it describes anything, and SetUp starts each one in
// tutorial mode with the run going.
class CommentaryTrack : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Scoring.TutorialMode = true;
    // The box only appears while this is up. With it down the entries stay queued, as the last
    // test checks.
    Scoring.AutoPlayLoop = true;
    // Passing 0 makes rule notes shown earlier available again instead of adding one.
    AddRuleNote(0);
    AddOperationNotes(0);
  }
  // The box's text, without its title.
  QString Shown(int k) const { return messages.value(k).section('|', 1); }
};

// One queued entry, the phase it is described in, the exact sentence and a fragment of its rule
// note. An empty fragment means that no note at all may appear.
struct SentenceCase {
  int side, code, value, phase;
  const char* sentence;
  const char* notes;
};

// The same code reads differently by phase and value: 204 with 2 points is "reaching exactly 15"
// in phase 2 but "a combination of 15" in phase 3, and 207 turns 6, 12 or 4 points into a Pair
// Royal, a Double Pair Royal or Pairs.
TEST_F(CommentaryTrack, EachEntryHasItsSentenceAndRuleNotes) {
  const SentenceCase cases[] = {
      {kPlayerSide, 101, 0, 1, "dealt.", "Each player discards two cards to form the \"Crib\"."},
      {kPlayerSide, 103, -1, 2, "are unable to play", "When a player cannot play a card, the call is \"Go\"."},
      {5, 103, -1, 2, "is unable to play", "When a player cannot play a card, the call is \"Go\"."},
      {kPlayerSide, 110, 0, 3, "are scoring for the points in hand.", "The non-dealer is first to score"},
      {5, 111, 0, 3, "is scoring for the points in the Crib.", "The dealer scores the points in the Crib."},
      {kPlayerSide, 204, 2, 2, "scored 2 points for reaching exactly 15.", "A total of fifteen"},
      {kPlayerSide, 204, 2, 3, "scored 2 points for a combination of 15.", "A total of fifteen"},
      {kPlayerSide, 204, 6, 3, "scored 6 points for combinations of 15.", "A total of fifteen"},
      {kPlayerSide, 206, 2, 2, "scored 2 points for reaching exactly 31.", ""},
      {kPlayerSide, 207, 6, 3, "scored 6 points for a Pair Royal.", "(three cards of the same rank)"},
      {kPlayerSide, 207, 12, 3, "scored 12 points for a Double Pair Royal.", "(four cards of the same rank)"},
      {kPlayerSide, 207, 4, 3, "scored 4 points for Pairs.", "A Pair scores two points."},
      {kPlayerSide, 208, 6, 3, "scored 6 points for Sequences.", "One point is awarded"},
      {kPlayerSide, 208, 6, 2, "scored 6 points for a Sequence.", "One point is awarded"},
      {kPlayerSide, 209, 1, 2, "scored \"One for Go\".", "before the thirty-one point limit"},
      {kPlayerSide, 210, 4, 3, "scored 4 points for a Flush.", "A flush scores one point per card."},
      {kPlayerSide, 211, 1, 2, "scored \"One for Last\".", "The player of the last card"},
      {kPlayerSide, 202, 2, 1, "scored \"Two for His Heels\".", "if the Starter is a Jack."},
      {kPlayerSide, 203, 1, 3, "scored \"One for His Nob\".", "Jack of the Starter suit"},
      {kPlayerSide, 120, 0, 3, "won the round", ""},
      {kPlayerSide, 122, 0, 3, "won the game", ""},
      {0, 123, 0, 3, "", ""},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    // Several cases expect a note that an earlier case has already used, so the once-per-run
    // record must be cleared on every pass.
    AddRuleNote(0);
    // These two flags are cleared by hand as well as by the call above.
    Commentary().RuleNoteShown[19] = Commentary().RuleNoteShown[20] = false;
    // Text left from the previous case could satisfy the search below, and its count would use up
    // part of the limit of four.
    Commentary().RuleNotesText.clear();
    Commentary().RuleNotesCount = 0;
    Game.RoundPhase = static_cast<decltype(Game.RoundPhase)>(c.phase);
    // With the queue empty the new entry becomes number 1, the one described below.
    Scoring.ScenarioTrackCount = 0;
    AddScenarioTrack(c.side, c.code, c.value);
    EXPECT_EQ(DescribeScenType(1), QString(c.sentence));
    EXPECT_TRUE(Commentary().RuleNotesText.contains(c.notes)) << Commentary().RuleNotesText.toStdString();
    // Every string contains the empty string, so the check above proves nothing for cases without
    // a note. This one does.
    if (!*c.notes) {
      EXPECT_TRUE(Commentary().RuleNotesText.isEmpty());
    }
  }
}

// Six entries make one box. A second entry in a row for the same side continues with "... and"
// instead of naming the subject again, and side 0 in the tie speaks of both players.
TEST_F(CommentaryTrack, SubjectsFollowTheSidesAndTheBoxCarriesTheNotes) {
  Game.RoundPhase = static_cast<decltype(Game.RoundPhase)>(2);
  const int card = 5;
  AddScenarioTrack(0, 104, 0);
  // Code 103 carries the card laid in its value. The -1 used further down means that the side
  // could not play.
  AddScenarioTrack(kPlayerSide, 103, card);
  AddScenarioTrack(kPlayerSide, 204, 2);
  AddScenarioTrack(5, 103, -1);
  AddScenarioTrack(0, 121, 0);
  AddScenarioTrack(0, 123, 0);
  DescribeScenarioTrack(kTrackPause);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(" Tutorial|"));
  const QString expected = "The played cards have been set aside\r\nYou played the " + DescribeCard(card) + "\r\n" +
                           "... and scored 2 points for reaching exactly 15.\r\n" +
                           "The opponent is unable to play\r\n" + "You and the opponent tied the round\r\n" + "... and ";
  // Only the start is compared, because the rule notes follow the sentences in the same text.
  EXPECT_TRUE(Shown(0).startsWith(expected)) << Shown(0).toStdString();
  // Four notes at most: the fifth (note 7) waits for a later description.
  EXPECT_TRUE(Shown(0).contains("\r\n\r\nRule Notes:\r\nWhen neither player is able to play"));
  EXPECT_TRUE(Shown(0).contains("A total of fifteen face points scores two points."));
  EXPECT_FALSE(Shown(0).contains("The other player may then play"));
  // Describing uses up both the entries and the gathered notes, so the next box starts empty.
  EXPECT_EQ(Scoring.ScenarioTrackCount, 0);
  EXPECT_TRUE(Commentary().RuleNotesText.isEmpty());

  // The same rule notes are not repeated in this run; the held-back one comes.
  AddScenarioTrack(kPlayerSide, 103, -1);
  AddScenarioTrack(kPlayerSide, 204, 2);
  DescribeScenarioTrack(kTrackPause);
  ASSERT_EQ(messages.size(), 2);
  // The held-back note stands directly after the heading, so no note from the first box was put
  // before it.
  EXPECT_TRUE(Shown(1).contains("Rule Notes:\r\nThe other player may then play another card"));
  EXPECT_FALSE(Shown(1).contains("fifteen face points"));
}

// The value of entry 100 is handed to DescribeSuit for the sentence, and both entries add their
// notes to the one box.
TEST_F(CommentaryTrack, TheStarterAndANewCountAreDescribedWithTheirNotes) {
  AddScenarioTrack(5, 100, 5);
  AddScenarioTrack(0, 104, 0);
  DescribeScenarioTrack(kTrackPause);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(Shown(0).startsWith("The stock is cut, the starter suit is " + DescribeSuit(5) + ".\r\n" +
                                  "The played cards have been set aside\r\n"));
  EXPECT_TRUE(Shown(0).contains("...if it is a Jack, the dealer scores")) << "the typo is mended";
  EXPECT_TRUE(Shown(0).contains("the play restarts from zero points."));
}

// Winning the game has no rule note, as the table above shows, which leaves room for the notes on
// the window.
TEST_F(CommentaryTrack, WithoutRuleNotesTheNotesOnTheWindowComeThreeAtATime) {
  AddScenarioTrack(kPlayerSide, 122, 0);
  DescribeScenarioTrack(kTrackPause);
  AddScenarioTrack(kPlayerSide, 122, 0);
  DescribeScenarioTrack(kTrackPause);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(
      Shown(0).endsWith("Operational Notes:\r\nThe main window represents the table with a centered mat.\r\n"
                        "The stock and the players' cards are shown on the table.\r\n"
                        "The Crib discards are on the left of the mat, and cards are played to the center of "
                        "the mat."));
  // The second box goes on with the next note, so the position is remembered between descriptions.
  EXPECT_TRUE(Shown(1).contains("Operational Notes:\r\nThe panel on the right of the window"));
  // Enough further calls to use up what is left of the window's notes, so that the next call has
  // nothing to return.
  for (int k = 0; k < 10; ++k) AddOperationNotes(3);
  EXPECT_TRUE(AddOperationNotes(3).isEmpty()) << "each note once";
  EXPECT_EQ(Commentary().PanelNotesShown, 0) << "the panel's own notes wait for the panel";
}

TEST_F(CommentaryTrack, NothingIsShownWhileTheRunStopsAndTheEntriesWait) {
  AddScenarioTrack(kPlayerSide, 101, 0);
  // Stopped only after the entry is queued, so a count of 1 afterwards shows that the entry was
  // kept and not described.
  Scoring.AutoPlayLoop = false;
  DescribeScenarioTrack(kTrackPause);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Scoring.ScenarioTrackCount, 1);
}

}  // namespace
