/*
 * Checks the panel that lists the rules in force, both as text and as drawn pixels. The text test
 * sets option flags and compares the two string lists that RulesLines and ScoringLines return; the
 * others call ShowRules and look at the panel and its surface. Options and Layout are shared
 * globals, so a test puts its options in place first and calls ShowRules again after each change.
 */
#include "display/rules_panel.h"

#include <functional>

#include "display/display_state.h"
#include "platform/picture_box.h"
#include "settings/option_set.h"
#include "tests/display/table_scene.h"

namespace {

class RulesPanelTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
  }
  platform::PictureBox* Panel() { return form->picRules; }
};

// Writes all four game lengths, so that a goal of 61 gives Game61 = -1 and 0 for the rest. A goal
// outside the four leaves every length cleared.
void SetGoal(int goal) {
  Options.Game31 = goal == 31 ? -1 : 0;
  Options.Game61 = goal == 61 ? -1 : 0;
  Options.Game121 = goal == 121 ? -1 : 0;
  Options.Game181 = goal == 181 ? -1 : 0;
}

TEST_F(RulesPanelTest, LinesForTheRulesInForce) {
  struct Case {
    const char* name;
    std::function<void()> set;
    QStringList rules, scoring;
  } cases[] = {
      {"standard", [] {}, {"6 Card Deal"}, {"Game = 121"}},
      {"three-card game",
       [] {
         Options.Deal6 = 0;
         Options.Deal3 = -1;
         Options.TwentyFive = Options.TwoForSeq = Options.ShowFirst = -1;
         SetGoal(61);
       },
       {"Noddy Rules", "3 Card Deal", "Score First"},
       {"Game = 61", "Twenty-Five", "Seq(3) = 2"}},
      {"muggins both",
       [] { Options.PlayMuggins = Options.SuppressMakeDialogs = -1; },
       {"6 Card Deal", "Muggins (All)"},
       {"Game = 121"}},
      {"muggins show", [] { Options.SuppressMakeDialogs = -1; }, {"6 Card Deal", "Muggins (Show)"}, {"Game = 121"}},
      {"every option",
       [] {
         Options.Deal5 = -1;  // the first deal size that applies
         Options.DealCrib = Options.Play31 = Options.PlayFlush = Options.PlayMuggins = -1;
         Options.ElderPegs = Options.RestrictLast = Options.RestrictHeels = Options.Skunks = Options.Skunk4 = -1;
         SetGoal(181);
       },
       {"5 Card Deal", "One To Crib", "Play to 31 Pts", "Play Flush", "Muggins (Play)"},
       {"Game = 181", "Elder Pegs 3", "Restrict Last", "Restrict Heels", "Score Skunks", "... 4 for double"}},
  };
  for (const Case& c : cases) {
    // Each case starts from the default options, so its lambda states just what differs; without
    // the reset the flags of one case would leak into the next.
    Options = OptionSet{};
    c.set();
    EXPECT_EQ(RulesLines(), c.rules) << c.name;
    EXPECT_EQ(ScoringLines(), c.scoring) << c.name;
  }
}

TEST_F(RulesPanelTest, DrawsBothSectionsAndMarksTheScoringSection) {
  ShowRules();
  EXPECT_FALSE(Panel()->isHidden());
  EXPECT_TRUE(Layout.RulesPanelShowsScoring);
  // Text below the frame's top edge: something other than the back colour.
  const QImage& pic = Panel()->Surface();
  const QRgb back = Panel()->BackColor().rgb();
  int inked = 0;
  // The two outermost pixels on each side are left out, so that a frame round an empty panel can't
  // count as ink.
  for (int y = 2; y < pic.height() - 2; ++y)
    for (int x = 2; x < pic.width() - 2; ++x) inked += pic.pixel(x, y) != back;
  EXPECT_GT(inked, 50);
  // The headings keep the scoresheet's font size after the smaller lines.
  EXPECT_DOUBLE_EQ(Panel()->font().pointSizeF(), form->picScoresheet->font().pointSizeF());
  Panel()->Surface().save(QString(DURAVOZO_BIN_DIR) + "/../rules-panel.png");
}

TEST_F(RulesPanelTest, RedrawLeavesNothingOfAnEarlierRuleSet) {
  ShowRules();
  const QImage standard = Panel()->Surface().copy();
  Options.Deal6 = 0;
  Options.Deal3 = Options.TwentyFive = Options.TwoForSeq = Options.ShowFirst = Options.Skunks = -1;
  ShowRules();
  // Proves that the second rule set changed the picture; without this the last comparison would
  // hold even if nothing were redrawn.
  EXPECT_NE(Panel()->Surface(), standard);
  Options = OptionSet{};
  ShowRules();
  EXPECT_EQ(Panel()->Surface(), standard);
}

// At every card size the longest option line stays inside the panel's
// frame, where the largest size cut "Muggins (Show)" to "Muggins (Shov".
TEST_F(RulesPanelTest, EveryLineFitsInsideThePanelAtEveryCardSize) {
  struct Case {
    short pitch;
    int width, height;
  } cases[] = {{58, 640, 480}, {72, 800, 600}, {90, 1024, 768}, {112, 1280, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    Options = OptionSet{};
    UseCards(c.pitch);
    Lay(c.width, c.height);
    Options.SuppressMakeDialogs = -1;  // "Muggins (Show)"
    Options.RestrictHeels = Options.Skunk4 = Options.Skunks = -1;
    ShowRules();
    const QImage& pic = Panel()->Surface();
    const QRgb back = Panel()->BackColor().rgb();
    // The two columns just inside the frame's right edge hold no text.
    int inked = 0;
    // With a width of w the inner loop reads columns w - 4 and w - 3, as the last two belong to
    // the frame. In a picture 100 pixels wide these are columns 96 and 97.
    for (int y = 2; y < pic.height() - 2; ++y)
      for (int x = pic.width() - 4; x < pic.width() - 2; ++x) inked += pic.pixel(x, y) != back;
    EXPECT_EQ(inked, 0) << "a line runs into the frame";
  }
}

TEST_F(RulesPanelTest, HiddenWhenTurnedOff) {
  ShowRules();
  // The panel was shown first, so the test sees ShowRules hide a visible panel and take back the
  // scoring flag.
  Options.NoRulesPanel = -1;
  ShowRules();
  EXPECT_TRUE(Panel()->isHidden());
  EXPECT_FALSE(Layout.RulesPanelShowsScoring);
}

}  // namespace
