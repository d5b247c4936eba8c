// Applying changed preferences: only what changed is redrawn, reloaded or
// restarted; the window and card sizes chosen in the dialog are switched;
// speech says when it goes on or off; a full relayout still reads a changed
// picture.

#include "shell/preferences/apply_refresh.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/window_size.h"
#include "tests/shell/preferences/preferences_support.h"

namespace {

// Each test runs the same round: fill the dialog from the settings, change something by hand,
// apply, then read LastRefreshRequests and the settings. The table starts as an 800 x 600 window
// with cards of size 2, which the expected values below build on.
class ApplyRefresh : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    // The screen is fixed at 1280 x 1024, with 40 rows fewer usable (1024 - 984), so the window
    // sizes on offer do not depend on the machine running the tests.
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    Layout.UsableScreenOverride = QRect(0, 0, 1280, 984);
    LayTable();
    CheckmenuCards(2);
    SwitchToRes800();
    SetSpeechObserver([this](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it is taken away before the base class
    // tears down; anything spoken later would otherwise write to a list that is gone.
    SetSpeechObserver({});
    PreferencesTest::TearDown();
  }
  // The dialog filled and shown, nothing changed yet.
  static void Fill() {
    // ApplyEnabled is cleared after the filling, so a test that finds it set knows its own click
    // did it.
    SetConfigSelector();
    Config.ApplyEnabled = false;
    Config.Visible = true;
  }
  // Only sets the index, so the caller runs the list's click handler itself afterwards. An item
  // not in the list gives -1 and fails here, but the ASSERT leaves just this helper and the test
  // goes on.
  static void Choose(ListControl& list, const QString& item) {
    list.ListIndex = int(list.Items.indexOf(item));
    ASSERT_GE(list.ListIndex, 0) << item.toStdString() << " in " << list.Items.join(",").toStdString();
  }
  // One flat colour for the whole picture, so a single pixel of the surface tells which file was
  // read last.
  QString Picture(const QColor& colour, const QString& name) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = root() + "/" + name;
    image.save(path);
    return path;
  }

  QStringList spoken;
};

TEST_F(ApplyRefresh, NothingChangedAsksForNothing) {
  Fill();
  ApplyConfigOptions();
  // Compares the whole set of requests, so any stray flag fails the test.
  EXPECT_EQ(LastRefreshRequests(), RefreshRequests{});
  EXPECT_FALSE(Config.DealChanged);
}

TEST_F(ApplyRefresh, EachChangeAsksForItsOwnRedraw) {
  struct Case {
    const char* what;
    int box;
    // A pointer to member lets each row name the flag it expects to find set.
    bool RefreshRequests::*request;
  } cases[] = {{"table effect", kBoxTableEffect, &RefreshRequests::MainPicture},
               {"dead cards", kBoxHideDeadCards, &RefreshRequests::Pile},
               {"scoresheet names", kBoxScoresheetYouMe, &RefreshRequests::Scoresheet},
               {"skunks", kBoxSkunks, &RefreshRequests::OpponentArea},
               {"game length", kBoxGame61, &RefreshRequests::Scoresheet},
               {"status messages", kBoxNoStatus, &RefreshRequests::StatusBar},
               {"tool bar", kBoxEnableToolbar, &RefreshRequests::Layout}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings keep the changes of the rows before, so the dialog is filled anew and only this
    // row's box differs at the apply.
    Fill();
    // Turns the box to its other state, whichever one the settings gave it. Just the row's own
    // flag is checked afterwards; others may be set as well.
    SetBox(c.box, Config.optnum[c.box] ? 0 : 1);
    ApplyConfigOptions();
    EXPECT_TRUE(LastRefreshRequests().*c.request);
  }
}

TEST_F(ApplyRefresh, ADealChangeIsNotedForOKAndTheGoalFollowsTheLength) {
  Fill();
  SetBox(kBoxDeal5, 1);
  SetBox(kBoxGame181, 1);
  ApplyConfigOptions();
  EXPECT_TRUE(Config.DealChanged);
  EXPECT_EQ(Game.PointsGoal, 181);
  EXPECT_EQ(Options.CurrentRuleMask, 1 + 256);
}

TEST_F(ApplyRefresh, SpeechSaysWhenItGoesOffOrOn) {
  // Speech is switched on and off where a speech engine is installed.
  Audio.SpeechEngineAvailable[0] = Audio.SpeechEngineAvailable[kEngineSapi5] = true;
  Audio.BestSpeechEngine = kEngineSapi5;
  Audio.MS5VoiceNames = {"", "Voice A", "Voice B"};
  // Runs parallel to the names: entry 0 is blank, so Voice A is entry 1 with number 0 and Voice B
  // entry 2 with number 1.
  Audio.MS5VoiceNumbers = {0, 0, 1};
  Options.SpeechEngine = kEngineSapi5;
  Options.SpeechModeType = 2;
  Fill();
  // Off is any mode below 1, as the Audio preset's "None" leaves it.
  Options.SpeechModeType = 0;
  // The dialog was filled at mode 2 and is applied at mode 0, and that step from on to off is what
  // gets spoken.
  ApplyConfigOptions();
  EXPECT_EQ(spoken, QStringList{"0:I will be silent"});
  EXPECT_EQ(Options.SpeechModeType, 0);

  spoken.clear();
  // A mode of -2 counts as off but keeps the 2: ticking the box brings back mode 2 rather than
  // some default.
  Options.SpeechModeType = -2;
  Fill();
  // The handler is called directly, with no widget to change the box first, so the new state is
  // set by hand.
  Config.optnum[kBoxSpeechEnabled] = 1;
  optNum_Click(kBoxSpeechEnabled);
  EXPECT_EQ(Options.SpeechModeType, 2);
  ApplyConfigOptions();
  EXPECT_EQ(spoken, QStringList{"0:I will speak"});
}

TEST_F(ApplyRefresh, AWindowSizeChosenInTheListIsSwitchedAtApplyAndOnlyOnce) {
  Fill();
  EXPECT_EQ(Config.cboScreenSize.Text(), "800x600");
  // Window sizes are held as codes: 2 is 800x600 here, and the apply below moves it to 3 for
  // 1024x768.
  EXPECT_EQ(Config.HeldScreenSize, 2);
  Choose(Config.cboScreenSize, "1024x768");
  cboScreenSize_Click();
  EXPECT_TRUE(Config.ApplyEnabled);
  ApplyConfigOptions();
  EXPECT_TRUE(LastRefreshRequests().Layout);
  EXPECT_TRUE(Layout.ResIs1024);
  EXPECT_EQ(Config.HeldScreenSize, 3);
  EXPECT_EQ(Config.cboScreenSize.Text(), "1024x768") << "the list is filled again";
  // The first apply made the held size equal to the chosen one, so this one finds no difference.
  ApplyConfigOptions();
  EXPECT_FALSE(LastRefreshRequests().Layout) << "a second apply without a change lays nothing out";
}

TEST_F(ApplyRefresh, ACardSizeThatNoLongerFitsTheChosenWindowIsLoweredAndBuilt) {
  Fill();
  Choose(Config.cboCardSize, "Large");
  cboCardSize_Click();
  EXPECT_EQ(Config.ChosenCardSize, 3);
  Choose(Config.cboScreenSize, "640x480");
  cboScreenSize_Click();
  // Choosing the window is enough to lower the card size from 3 to 2 and drop "Large" from the
  // list; nothing has been applied yet.
  EXPECT_EQ(Config.ChosenCardSize, 2) << "large cards do not fit 640 x 480";
  EXPECT_FALSE(Config.cboCardSize.Items.contains("Large"));

  // The larger window has to bring "Large" back into the list, or the second Choose below fails.
  Choose(Config.cboScreenSize, "1280x1024");
  cboScreenSize_Click();
  Choose(Config.cboCardSize, "Large");
  cboCardSize_Click();
  ApplyConfigOptions();
  EXPECT_EQ(Layout.CardPitch, 90);
  EXPECT_EQ(CurrentCardSize(), 3);
  EXPECT_TRUE(Layout.ResIs1280);
}

// Another card size alone lays the table out again in the window where the
// player has it: the window does not move to the screen's middle.
TEST_F(ApplyRefresh, ACardSizeAloneLeavesTheWindowWhereItStands) {
  SwitchToRes1024();
  form->move(12, 34);
  // Lets the move reach the window before its place is noted. The same call after the apply gives
  // a late move the chance to show up in the comparison.
  QCoreApplication::processEvents();
  const QRect before = form->frameGeometry();
  Fill();
  Choose(Config.cboCardSize, "Large");
  cboCardSize_Click();
  ApplyConfigOptions();
  QCoreApplication::processEvents();
  EXPECT_EQ(Layout.CardPitch, 90);
  EXPECT_TRUE(Layout.ResIs1024);
  EXPECT_EQ(form->frameGeometry(), before);
}

TEST_F(ApplyRefresh, CancelPutsBackTheCardSizeInForceAfterAnotherWindowSizeWasChosen) {
  SwitchToRes1280();
  // Size 3 is both built and marked before the dialog opens, so this is the state that Cancel has
  // to return to.
  LoadCardSize(3);
  CheckmenuCards(3);
  OpenAt(kPageScreen, [](ConfigForm& f) {
    Choose(Config.cboScreenSize, "640x480");
    cboScreenSize_Click();
    EXPECT_EQ(CurrentCardSize(), 2) << "marked for the window chosen";
    f.CancelButton()->click();
  });
  // The click lowered the mark to 2 for 640 x 480. Cancel has to restore the mark and the fit of
  // large cards together, with the pitch still at 90 for size 3.
  EXPECT_EQ(CurrentCardSize(), 3);
  EXPECT_TRUE(CardSizes.LargeCardsFit);
  EXPECT_EQ(Layout.CardPitch, 90);
}

TEST_F(ApplyRefresh, AChangedPictureIsReadAgainAlsoWhenTheTableIsLaidOutAnew) {
  Options.TableEffect = -1;
  Options.TableEffectFile = Picture(Qt::green, "green.png");
  // Loads the green picture first. Without it the table would have no old picture to keep, and
  // finding red at the end would prove nothing about reading again.
  CheckMainEffect(kEffectWithHands, -1, -1);
  ASSERT_TRUE(Layout.TableEffectLoaded);
  Fill();
  // The file chosen on the Screen page, and another window size at the same apply.
  Options.TableEffectFile = Picture(Qt::red, "red.png");
  Choose(Config.cboScreenSize, "1024x768");
  cboScreenSize_Click();
  ApplyConfigOptions();
  EXPECT_TRUE(LastRefreshRequests().Layout);
  EXPECT_EQ(form->Icons->picBackground->Surface().pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(ApplyRefresh, OnlyTheTableEffectsFileChangedReloadsItAlone) {
  Options.TableEffect = -1;
  Options.TableEffectFile = Picture(Qt::green, "green.png");
  CheckMainEffect(kEffectWithHands, -1, -1);
  Fill();
  Options.TableEffectFile = Picture(Qt::blue, "blue.png");
  ApplyConfigOptions();
  // A set with one flag raised, compared as a whole: it shows both that the picture is asked for
  // and that nothing else is.
  RefreshRequests only;
  only.MainPicture = true;
  EXPECT_EQ(LastRefreshRequests(), only);
  EXPECT_EQ(form->Icons->picBackground->Surface().pixelColor(1, 1), QColor(Qt::blue));
}

TEST_F(ApplyRefresh, WorkingColoursBecomeTheGamesColours) {
  Fill();
  // Entry 0's background becomes the table colour and entry 2's text the error text colour. The
  // held colours must then equal the working ones, since they are what has been applied.
  Config.WorkColors[0].Back = 0x112233;
  Config.WorkColors[2].Text = 0x445566;
  ApplyConfigOptions();
  EXPECT_TRUE(LastRefreshRequests().Colors);
  EXPECT_EQ(Options.MainTableColor, 0x112233);
  EXPECT_EQ(Options.ErrorTextColor, 0x445566);
  EXPECT_EQ(Config.HeldColors, Config.WorkColors);
}

}  // namespace
