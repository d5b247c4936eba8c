// The QuickSet presets and the standard games: they change the boxes one
// after another as clicks would, so that the rules act after each change,
// and only the changes they make mark the dialog as changed.

#include "shell/preferences/presets.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "table/display/display_state.h"
#include "tests/shell/preferences/preferences_support.h"

namespace {

// No window is opened here: the tests call the click handlers directly and read the outcome from
// Config.optnum, or from Options and Layout where a change acts at once.
class Presets : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    // With no music file, turning music on is refused. A test that wants music names a file and
    // calls Fill again, because the boxes are taken from Options only when filled.
    Options.Music = "";
    Options.MusicEnabled = 0;
    Fill();
  }
  // The dialog filled from the preferences, with nothing changed yet.
  static void Fill() {
    SetConfigSelector();
    // Cleared after the filling, so that a true value seen later comes from the clicks of the
    // test.
    Config.ApplyEnabled = false;
  }
  static short Box(int box) { return Config.optnum[box]; }
  static bool Enabled(int box) { return Config.optnum.enabled[box]; }
};

TEST_F(Presets, EachStandardGameSetsItsRulesDealAndLength) {
  // noddyRules is the value expected of four boxes at once: first show, flush in the play, two for
  // a sequence and twenty-five. Noddy expects 1 in all four, the other games 0.
  struct Case {
    int game;
    int deal, length;
    short noddyRules, elder, play31;
  } cases[] = {{kGameFiveCard, kBoxDeal5, kBoxGame61, 0, 1, 1},
               {kGameSixCard, kBoxDeal6, kBoxGame121, 0, 0, 0},
               {kGameSevenCard, kBoxDeal7, kBoxGame181, 0, 0, 0},
               {kGameNoddy, kBoxDeal3, kBoxGame31, 1, 0, 1}};
  // The cases share one state, so each click must also undo the game before it: six cards has to
  // clear the deal of 5 and the length of 61 that five cards left on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    // Set by hand beforehand, so that a 0 after the click shows the preset cleared the box. The
    // skunks box is the opposite check: it must still be 1.
    for (int box : {kBoxRestrictLast, kBoxRestrictHeels, kBoxShowMuggins, kBoxPlayMuggins, kBoxSkunks})
      Config.optnum[box] = 1;
    RuleSetCmd_Click(c.game);
    for (int box : {kBoxDeal3, kBoxDeal5, kBoxDeal6, kBoxDeal7}) EXPECT_EQ(Box(box), box == c.deal ? 1 : 0) << box;
    for (int box : {kBoxGame31, kBoxGame61, kBoxGame121, kBoxGame181})
      EXPECT_EQ(Box(box), box == c.length ? 1 : 0) << box;
    for (int box : {kBoxShowFirst, kBoxPlayFlush, kBoxTwoForSeq, kBoxTwentyFive}) EXPECT_EQ(Box(box), c.noddyRules);
    for (int box : {kBoxRestrictLast, kBoxRestrictHeels, kBoxDealCrib, kBoxShowMuggins, kBoxPlayMuggins})
      EXPECT_EQ(Box(box), 0) << box;
    EXPECT_EQ(Box(kBoxElderPegs), c.elder);
    EXPECT_EQ(Box(kBoxPlay31), c.play31);
    EXPECT_EQ(Box(kBoxSkunks), 1) << "the skunks are not part of a standard game";
    EXPECT_TRUE(Config.ApplyEnabled);
  }
}

TEST_F(Presets, NoddyLeavesNoCardForTheCribAndSixCardsGiveItBack) {
  RuleSetCmd_Click(kGameNoddy);
  EXPECT_EQ(Box(kBoxHideDeadCards), 0);
  EXPECT_FALSE(Enabled(kBoxHideDeadCards)) << "the play ends at 31";
  EXPECT_FALSE(Enabled(kBoxDealCrib));
  // Starts from the state Noddy left. The crib box becomes available again but stays at 0, since
  // enabling a box doesn't tick it.
  RuleSetCmd_Click(kGameSixCard);
  EXPECT_TRUE(Enabled(kBoxDealCrib));
  EXPECT_EQ(Box(kBoxDealCrib), 0);
  EXPECT_TRUE(Enabled(kBoxHideDeadCards));
}

TEST_F(Presets, TheStandardGameAlreadyShownChangesNothing) {
  RuleSetCmd_Click(kGameSixCard);
  // The starting options already describe the six-card game. The flag shows that no change was
  // marked, and the comparison with HeldBoxes that no box value moved.
  EXPECT_FALSE(Config.ApplyEnabled);
  EXPECT_EQ(Config.optnum.value, Config.HeldBoxes);
}

TEST_F(Presets, AudioWithoutASpeechEngineTurnsSoundAndMusicOnly) {
  Options.Music = touch(root() + "/music/tune.mid");
  // Mode -2 is also what the settings hold when no engine is found. The preset must leave it
  // alone, and without a message box, while sound and music still go on and off.
  Options.SpeechModeType = -2;
  Fill();
  aupreset_Click(kPresetAll);
  EXPECT_EQ(Box(kBoxMusicEnabled), 1);
  EXPECT_EQ(Box(kBoxSoundEnabled), 1);
  EXPECT_EQ(Box(kBoxSpeechEnabled), 0);
  EXPECT_EQ(Options.SpeechModeType, -2);
  aupreset_Click(kPresetNone);
  EXPECT_EQ(Box(kBoxMusicEnabled), 0);
  EXPECT_EQ(Box(kBoxSoundEnabled), 0);
  EXPECT_EQ(Options.SpeechModeType, -2);
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(Presets, AllOnWithoutAMusicFileRefusesTheMusicOnceAndGoesOn) {
  messageAnswer = 1;
  // Sound starts off, so its 1 below shows that the preset carried on after the music was refused.
  Config.optnum[kBoxSoundEnabled] = 0;
  allpreset_Click(kPresetAll);
  EXPECT_EQ(TakeMessages(), QStringList{"Cannot Enable Music|Select music file before enabling music."});
  EXPECT_EQ(Box(kBoxMusicEnabled), 0);
  EXPECT_EQ(Box(kBoxSoundEnabled), 1);
  EXPECT_EQ(Box(kBoxNo3D), 0);
  EXPECT_EQ(Box(kBoxAutoMouse), 1);
  EXPECT_EQ(Box(kBoxAutoStart), 1);
  EXPECT_TRUE(Config.ApplyEnabled);
}

TEST_F(Presets, AppearanceAllLetsTheRulesActBetweenItsSteps) {
  // Each of these starts opposite to what the preset wants, -1 being a ticked box: YouMe and the
  // title bar scores go from on to off, the names and sheet scores from off to on.
  Options.ScoresheetYouMe = -1;
  Options.ScoresheetNames = 0;
  Options.TitleBarScores = -1;
  Options.SheetScores = 0;
  Options.EnableToolbar = 0;
  // The two pictures differ only in whether the file exists: the table's was never created, so its
  // box stays 0, while the mat's is created here and its box goes to 1.
  Options.TableEffectFile = root() + "/missing.png";
  Options.MatEffectFile = touch(root() + "/mat.png");
  Fill();
  // The shrink box must begin disabled; otherwise its 1 below wouldn't show that the names were
  // turned on first and had enabled it.
  ASSERT_FALSE(Enabled(kBoxShrinkScoresheetNames));
  vispreset_Click(kPresetAll);
  EXPECT_EQ(Box(kBoxScoresheetYouMe), 0);
  EXPECT_EQ(Box(kBoxScoresheetNames), 1);
  EXPECT_EQ(Box(kBoxShrinkScoresheetNames), 1) << "enabled by the names, then turned on";
  EXPECT_EQ(Box(kBoxTitleBarScores), 0);
  EXPECT_EQ(Box(kBoxSheetScores), 1);
  EXPECT_TRUE(Enabled(kBoxFullToolbar));
  EXPECT_EQ(Box(kBoxFullToolbar), 0);
  EXPECT_EQ(Box(kBoxTableEffect), 0) << "a missing picture leaves its box";
  EXPECT_EQ(Box(kBoxMatEffect), 1);
  EXPECT_EQ(Config.optCardBack, 0) << "no custom back picture";
}

TEST_F(Presets, AppearanceNoneClearsInTheOrderOfItsStepsAndTakesTheStartingFont) {
  App.DefaultFontName = "DejaVu Sans";
  App.DefaultFontSize = 9;
  // Font and card picture start away from the expected results, so the preset has to move both:
  // Tahoma to the default font, picture 8 to card back 0.
  Options.MasterFontName = "Tahoma";
  Options.CardPicture = 8;
  Fill();
  vispreset_Click(kPresetNone);
  EXPECT_EQ(Box(kBoxNo3D), 1);
  for (int box : {kBoxTrueCorners, kBoxScoresheetNames, kBoxCardFrame, kBoxShrinkScoresheetNames, kBoxSheetScores,
                  kBoxTableEffect, kBoxMatEffect, kBoxPegBoardEffect, kBoxEnableToolbar})
    EXPECT_EQ(Box(box), 0) << box;
  EXPECT_FALSE(Enabled(kBoxFullToolbar));
  EXPECT_FALSE(Enabled(kBoxShrinkScoresheetNames));
  EXPECT_EQ(Config.optCardBack, 0);
  EXPECT_EQ(Options.MasterFontName, "DejaVu Sans");
  // The name goes to Options and the size to Layout, both during the click, with no Apply needed.
  EXPECT_EQ(Layout.MasterFontSize, 9);
  EXPECT_FALSE(Options.CardFrame) << "the frame box acts at once";
}

TEST_F(Presets, InterfaceAndOperation) {
  // These boxes are worded as "No", so the None preset ticks them and All clears them. None runs
  // first, so that All has something to undo.
  effpreset_Click(kPresetNone);
  EXPECT_EQ(Box(kBoxNoAnimation), 1);
  EXPECT_EQ(Box(kBoxNoFlip), 1);
  EXPECT_FALSE(Enabled(kBoxNoSuperSlide));
  EXPECT_EQ(Box(kBoxStandardPointers), 1);
  EXPECT_EQ(Box(kBoxOwnPointers), 0);
  EXPECT_FALSE(Enabled(kBoxMonoMouse));
  effpreset_Click(kPresetAll);
  EXPECT_EQ(Box(kBoxNoAnimation), 0);
  EXPECT_EQ(Box(kBoxNoFlip), 0);
  EXPECT_TRUE(Enabled(kBoxTrueSlide));
  EXPECT_EQ(Box(kBoxOwnPointers), 1);
  EXPECT_TRUE(Enabled(kBoxMonoMouse));
  EXPECT_EQ(Box(kBoxAutoMouse), 1);
  EXPECT_EQ(Box(kBoxAutoDialog), 1);

  respreset_Click(kPresetAll);
  for (int box : {kBoxAutoStart, kBoxAutoResume, kBoxAutoRestore}) EXPECT_EQ(Box(box), 1) << box;
  respreset_Click(kPresetNone);
  for (int box : {kBoxAutoStart, kBoxAutoResume, kBoxAutoRestore}) EXPECT_EQ(Box(box), 0) << box;
}

}  // namespace
