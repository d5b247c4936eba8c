// The rules between the option boxes, on the boxes alone: exactly one deal
// size and one game length, the box just clicked winning, the default length
// that goes with the deal, and the boxes that follow or force others.

#include "shell/preferences/option_rules.h"

#include <initializer_list>
#include <utility>

#include "foundation/settings/option_set.h"
#include "tests/support/test_support.h"

namespace {

// The boxes as the standard game fills them: 6 cards, 121 points.
::OptionBoxes Standard() {
  ::OptionBoxes b;
  b[kBoxDeal6] = 1;
  b[kBoxGame121] = 1;
  // Running all the rules settles the enabled flags and the boxes that follow from these two, so
  // that a test starts from a consistent state and sees the effect of its own clicks.
  CheckEnabled(b, kAllRules);
  return b;
}

// The player's click: the box takes its new value, then its rules run.
void Click(::OptionBoxes& b, int box, short value) {
  // The value goes in first, because CheckEnabled is given the box number alone and reads the new
  // value from b.
  b[box] = value;
  CheckEnabled(b, box);
}

// Returns the one ticked box of the group, -1 when none is ticked and -2 when several are.
// Comparing the result with a box therefore also proves that the others are clear: with 5 and 7
// cards both ticked it gives -2, not either box.
int TickedOf(const ::OptionBoxes& b, std::initializer_list<int> group) {
  int ticked = -1;
  for (int box : group)
    if (b.ticked(box)) {
      if (ticked != -1) return -2;  // more than one
      ticked = box;
    }
  return ticked;
}
int Deal(const ::OptionBoxes& b) { return TickedOf(b, {kBoxDeal3, kBoxDeal5, kBoxDeal6, kBoxDeal7}); }
int Length(const ::OptionBoxes& b) { return TickedOf(b, {kBoxGame31, kBoxGame61, kBoxGame121, kBoxGame181}); }

TEST(OptionRules, TheDealSizeAndTheLengthClickedWinAndAClearedOneBringsItsDefaultBack) {
  // Each case begins from the standard boxes, may make one click first, then makes the click under
  // test. Both the deal and the length are checked, since a click in one group must leave the
  // other group as expected too.
  struct Case {
    const char* what;
    std::pair<int, short> before;  // a click made first (box 0: none)
    int box;
    short value;
    int deal, length;
  } cases[] = {
      {"ticking 5 cards", {0, 0}, kBoxDeal5, 1, kBoxDeal5, kBoxGame121},
      {"ticking 7 cards", {0, 0}, kBoxDeal7, 1, kBoxDeal7, kBoxGame121},
      {"ticking 3 cards keeps the length", {0, 0}, kBoxDeal3, 1, kBoxDeal3, kBoxGame121},
      {"clearing 6 cards leaves it ticked", {0, 0}, kBoxDeal6, 0, kBoxDeal6, kBoxGame121},
      {"clearing 5 cards ticks 6 cards", {kBoxDeal5, 1}, kBoxDeal5, 0, kBoxDeal6, kBoxGame121},
      {"ticking 181 points", {0, 0}, kBoxGame181, 1, kBoxDeal6, kBoxGame181},
      {"ticking 31 points", {0, 0}, kBoxGame31, 1, kBoxDeal6, kBoxGame31},
      {"no length with 6 cards gives 121", {0, 0}, kBoxGame121, 0, kBoxDeal6, kBoxGame121},
      {"no length with 7 cards gives 181", {kBoxDeal7, 1}, kBoxGame121, 0, kBoxDeal7, kBoxGame181},
      {"no length with 5 cards gives 61", {kBoxDeal5, 1}, kBoxGame121, 0, kBoxDeal5, kBoxGame61},
      {"clearing 31 points with 6 cards gives 121", {kBoxGame31, 1}, kBoxGame31, 0, kBoxDeal6, kBoxGame121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::OptionBoxes b = Standard();
    // Box number 0 stands for no click beforehand.
    if (c.before.first) Click(b, c.before.first, c.before.second);
    // For "no length with 7 cards gives 181", the first click moves the deal to 7 and leaves 121
    // ticked. Clearing 121 here leaves no length at all, and the rules tick the one that goes with
    // 7 cards, 181.
    Click(b, c.box, c.value);
    EXPECT_EQ(Deal(b), c.deal);
    EXPECT_EQ(Length(b), c.length);
  }
  // With 3 cards ticked, clearing 31 points ticks 61 points (31 is never a default).
  ::OptionBoxes b = Standard();
  // Ticking 3 cards keeps 121 points, ticking 31 then clears 121, and clearing 31 leaves no
  // length, so the default has to be supplied.
  Click(b, kBoxDeal3, 1);
  Click(b, kBoxGame31, 1);
  Click(b, kBoxGame31, 0);
  EXPECT_EQ(Length(b), kBoxGame61);
}

TEST(OptionRules, FillingKeepsTheFirstOfSeveralTickedAndAddsWhatIsMissing) {
  ::OptionBoxes b;
  b[kBoxGame61] = b[kBoxGame181] = 1;
  // Which box counts as first is the rules' own order and not the number of cards: 7 wins over 3
  // here, while 61 wins over 181.
  b[kBoxDeal7] = b[kBoxDeal3] = 1;
  b[kBoxTitleBarScores] = b[kBoxSheetScores] = 1;
  b[kBoxScoresheetYouMe] = b[kBoxScoresheetNames] = 1;
  b[kBoxQuickDeal] = b[kBoxQuietDeal] = 1;
  // With kAllRules there is no clicked box to win, so every group with two ticks has to be settled
  // by order.
  CheckEnabled(b, kAllRules);
  EXPECT_EQ(Length(b), kBoxGame61);
  EXPECT_EQ(Deal(b), kBoxDeal7);
  EXPECT_EQ(TickedOf(b, {kBoxTitleBarScores, kBoxStatusScores, kBoxSheetScores}), kBoxTitleBarScores);
  EXPECT_EQ(TickedOf(b, {kBoxScoresheetYouMe, kBoxScoresheetNames}), kBoxScoresheetYouMe);
  EXPECT_EQ(TickedOf(b, {kBoxQuickDeal, kBoxQuietDeal}), kBoxQuickDeal);

  ::OptionBoxes empty;
  // Nothing is ticked, as with no stored choices. The rules must still supply a deal, a length,
  // the pointers and the way the starter is decided.
  CheckEnabled(empty, kAllRules);
  EXPECT_EQ(Deal(empty), kBoxDeal6);
  EXPECT_EQ(Length(empty), kBoxGame121);
  EXPECT_EQ(empty[kBoxOwnPointers], 1) << "the game's own pointers when the Windows ones are not chosen";
  EXPECT_EQ(empty[kBoxAlternating], 1);
}

TEST(OptionRules, ThreeCardsHaveNoCardForTheCrib) {
  ::OptionBoxes b = Standard();
  // Ticked beforehand, so that the 0 after choosing 3 cards comes from the rule and not from the
  // start.
  Click(b, kBoxDealCrib, 1);
  Click(b, kBoxDeal3, 1);
  EXPECT_EQ(b[kBoxDealCrib], 0);
  EXPECT_FALSE(b.enabled[kBoxDealCrib]);
  // An unrelated box, to show that its rules do not free the crib box while 3 cards stay chosen.
  Click(b, kBoxNoBell, 1);
  EXPECT_FALSE(b.enabled[kBoxDealCrib]) << "any other click leaves it off";
  // Going back to 6 cards frees the box but does not bring back its old tick: the earlier choice
  // is lost once 3 cards has cleared it.
  Click(b, kBoxDeal6, 1);
  EXPECT_TRUE(b.enabled[kBoxDealCrib]);
  EXPECT_EQ(b[kBoxDealCrib], 0);
}

TEST(OptionRules, BoxesThatFollowOrForceOthers) {
  // A row names one click and what must hold after it. Values and enabled states are listed apart,
  // because a rule may change one without the other: ticking skunks frees the double-skunk box and
  // says nothing of its value.
  struct Case {
    const char* what;
    int box;
    short value;
    std::vector<std::pair<int, short>> values;  // boxes and the values they end with
    std::vector<std::pair<int, bool>> enabled;  // boxes and their enabled state
  } cases[] = {
      {"cards face up leave no quick peek", kBoxShowOpponentFaceUp, 1, {{kBoxQuickPeek, 0}}, {{kBoxQuickPeek, false}}},
      {"status-bar claims have no side", kBoxNoScoreBar, 1, {{kBoxRightScoreBar, 0}}, {{kBoxRightScoreBar, false}}},
      {"skunks allow the double", kBoxSkunks, 1, {}, {{kBoxSkunk4, true}}},
      {"31 ends the play: no dead cards", kBoxPlay31, 1, {{kBoxHideDeadCards, 0}}, {{kBoxHideDeadCards, false}}},
      {"no tool bar, no tool bar choices",
       kBoxEnableToolbar,
       0,
       {{kBoxFullToolbar, 0}, {kBoxLeftToolbar, 0}},
       {{kBoxFullToolbar, false}, {kBoxLeftToolbar, false}}},
      {"Windows pointers",
       kBoxStandardPointers,
       1,
       {{kBoxOwnPointers, 0}, {kBoxMonoMouse, 0}},
       {{kBoxMonoMouse, false}, {kBoxNoOnlineMouse, false}}},
      {"no own pointers means Windows ones", kBoxOwnPointers, 0, {{kBoxStandardPointers, 1}}, {{kBoxMonoMouse, false}}},
      {"scores in the status bar",
       kBoxStatusScores,
       1,
       {{kBoxSheetScores, 0}, {kBoxTitleBarScores, 0}},
       {{kBoxNoStatus, false}}},
      {"You/Me instead of names",
       kBoxScoresheetYouMe,
       1,
       {{kBoxScoresheetNames, 0}, {kBoxShrinkScoresheetNames, 0}},
       {{kBoxShrinkScoresheetNames, false}}},
      {"deal silently instead of all at once", kBoxQuietDeal, 1, {{kBoxQuickDeal, 0}}, {}},
      {"no animation forces no twist and no interleave",
       kBoxNoAnimation,
       1,
       {{kBoxNoFlip, 1}, {kBoxNoSuperSlide, 1}, {kBoxTrueSlide, 0}},
       {{kBoxNoFlip, false}, {kBoxNoSuperSlide, false}, {kBoxTrueSlide, false}}},
      {"muggins in the show shows the details",
       kBoxShowMuggins,
       1,
       {{kBoxOppShowDetail, 1}},
       {{kBoxOppShowDetail, false}}},
      {"tournament dealing fixes cut and starter",
       kBoxTournament,
       1,
       {{kBoxNewGameDealCut, 0}},
       {{kBoxNewGameDealCut, false}, {kBoxLoserStarts, false}, {kBoxAlternating, false}}},
      {"the loser starts", kBoxLoserStarts, 1, {{kBoxAlternating, 0}}, {}},
      {"alternating", kBoxAlternating, 0, {{kBoxLoserStarts, 1}}, {}},
      {"show confirmation needs automatic pegging", kBoxAutoPegShow, 1, {}, {{kBoxPlayerShowDetail, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::OptionBoxes b = Standard();
    // Ticked in advance, together with the pointer box below, so that the rows expecting 0 for
    // them see a tick being removed. The boxes are made anew for each row, so that no click
    // carries over.
    b[kBoxNewGameDealCut] = 1;
    b[kBoxMonoMouse] = 1;
    CheckEnabled(b, kAllRules);
    // The click comes after the full run, so that what is checked below includes the effect of the
    // clicked box's own rules.
    Click(b, c.box, c.value);
    for (const auto& [box, value] : c.values) EXPECT_EQ(b[box], value) << "box " << box;
    for (const auto& [box, on] : c.enabled) EXPECT_EQ(b.enabled[box], on) << "box " << box;
  }
}

TEST(OptionRules, AnimationBackOnFreesTheBoxesAndClearsThem) {
  ::OptionBoxes b = Standard();
  // This forces the no-flip and no-slide boxes to 1. Clearing it must set them back to 0, or ticks
  // the player did not make would stay behind as if chosen.
  Click(b, kBoxNoAnimation, 1);
  Click(b, kBoxNoAnimation, 0);
  for (int box : {kBoxNoFlip, kBoxNoSuperSlide, kBoxTrueSlide}) EXPECT_TRUE(b.enabled[box]) << box;
  EXPECT_EQ(b[kBoxNoFlip], 0);
  EXPECT_EQ(b[kBoxNoSuperSlide], 0);
  EXPECT_EQ(b[kBoxTrueSlide], 0);
  // The same round trip in the other direction: here clearing the box is what locks its followers,
  // and ticking it frees them without ticking them.
  Click(b, kBoxEnableToolbar, 0);
  Click(b, kBoxEnableToolbar, 1);
  EXPECT_TRUE(b.enabled[kBoxFullToolbar]);
  EXPECT_EQ(b[kBoxFullToolbar], 0) << "enabled again, still clear";
}

TEST(OptionRules, TheCaptionNoteAndTournamentControlsFollowTheirBoxes) {
  ::OptionBoxes b = Standard();
  EXPECT_FALSE(b.tournamentControlsEnabled);
  // Ticked first for two reasons: its own rules set the caption, and the tournament click that
  // follows then has a tick to clear.
  Click(b, kBoxNewGameDealCut, 1);
  EXPECT_EQ(b.startFrameCaption, "Starter of Subsequent Rounds");
  Click(b, kBoxTournament, 1);
  EXPECT_TRUE(b.tournamentControlsEnabled);
  EXPECT_EQ(b[kBoxNewGameDealCut], 0);
  EXPECT_EQ(b.startFrameCaption, "Starter of Subsequent Rounds") << "the caption follows box 7's own runs only";
  // Scores in the status bar need that bar, so the box that turns it off is locked and the note
  // shown. Clearing the box again must undo both.
  Click(b, kBoxStatusScores, 1);
  EXPECT_TRUE(b.statusNoteVisible);
  EXPECT_EQ(b[kBoxNoStatus], 0) << "disabled, its tick kept";
  Click(b, kBoxStatusScores, 0);
  EXPECT_FALSE(b.statusNoteVisible);
  EXPECT_TRUE(b.enabled[kBoxNoStatus]);
}

}  // namespace
