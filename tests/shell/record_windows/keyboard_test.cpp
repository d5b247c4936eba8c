// The player and record windows worked with the keyboard alone: the control
// that has the keyboard is drawn plainly and apart from the default button's
// look, Tab goes through the controls as they are drawn, Return presses the
// focused button or else the default, and Escape leaves (or closes the name
// frame that is open).

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/app/app_state.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/commands_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/record_windows/switch_form.h"
#include "tests/records/records_support.h"
#include "tests/support/keyboard_walk.h"

namespace {

// A mark drawn plainly: a dotted frame round a caption has a few dozen dots
// at the least; a rim that only turns blue has none.
constexpr int kPlainMark = 30;

class RecordKeyboard : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    for (const char* name : {"bob", "fred"})
      touch(App.UserFilesFolder + "/" + name + ".cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  }
  void TearDown() override {
    SetRecordWindowDriver({});
    RecordsTest::TearDown();
  }
  // The next record window shown is handed to act while it is open.
  template <typename Window>
  static void Drive(std::function<void(Window&)> act) {
    SetRecordWindowDriver([act](QDialog& window) { act(static_cast<Window&>(window)); });
  }
};

TEST_F(RecordKeyboard, SwitchPlayersReturnPressesTheFocusedAddAndTheOffersDefaultAfterAnAdd) {
  Records.SwitchFormMode = 3;
  bool openAfterAdd = false, defaultBack = false;
  Drive<SwitchForm>([&](SwitchForm& w) {
    ASSERT_TRUE(TabTo(&w, w.cmdAdd));
    PressKey(&w, Qt::Key_Return);
    ASSERT_TRUE(w.isVisible()) << "Add, not the default Cancel";
    ASSERT_TRUE(w.Frame2->isVisible()) << "the name frame";
    ASSERT_EQ(KeyboardAt(&w), w.Text1);
    QTest::keyClicks(w.Text1, "Zed");
    PressKey(&w, Qt::Key_Return);
    openAfterAdd = w.isVisible() && !w.Frame2->isVisible();
    EXPECT_EQ(Describe(KeyboardAt(&w)), "QRadioButton \"Zed\"") << "the keyboard on the player added";
    // The keyboard is on a player's option now: Return is the offer's default.
    defaultBack = w.cmdCancel->isDefault() && w.cmdCancel->text() == "Done";
    PressKey(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible()) << "Done";
  });
  ShowSwitchForm();
  EXPECT_TRUE(openAfterAdd) << "the added player's window stays";
  EXPECT_TRUE(defaultBack);
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/Zed.cbs") || QFile::exists(App.UserFilesFolder + "/zed.cbs"));
  EXPECT_TRUE(Records.SwitchCancelled);
}

TEST_F(RecordKeyboard, SwitchPlayersEscapeClosesTheNameFrameFirst) {
  Records.SwitchFormMode = 3;
  Records.SwitchCancelled = false;
  Drive<SwitchForm>([&](SwitchForm& w) {
    ASSERT_TRUE(TabTo(&w, w.cmdAdd));
    PressKey(&w, Qt::Key_Space);
    ASSERT_TRUE(w.Frame2->isVisible());
    PressKey(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Frame2->isVisible());
    EXPECT_TRUE(w.cmdAdd->isEnabled() && w.cmdCancel->isEnabled()) << "the window's buttons are back";
    EXPECT_EQ(KeyboardAt(&w), w.cmdAdd) << "the keyboard back on Add";
    PressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  ShowSwitchForm();
  EXPECT_TRUE(Records.SwitchCancelled);
}

// The auto-player's skill box answers the first Escape with its way out,
// Cancel, as the other boxes do, and its height fits what it holds: no empty
// band below "Quickly" and "Quietly".
TEST_F(RecordKeyboard, TheAutoPlayersSkillBoxAnswersTheFirstEscapeAndEndsBelowItsBoxes) {
  Scoring.AutoPlayActive = true;
  Scoring.AutoPlayerSkill = 3;
  bool open = false, closedAtOnce = false;
  int band = -1;
  Drive<SwitchForm>([&](SwitchForm& w) {
    open = w.windowTitle() == "AutoPlayer";
    int bottom = 0;
    for (QWidget* child : w.findChildren<QWidget*>())
      if (child->isVisibleTo(&w) && child->parentWidget() == &w)
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    band = w.height() - bottom;
    PressKey(&w, Qt::Key_Escape);
    closedAtOnce = !w.isVisible();
  });
  ShowAutoPlayerSelector();
  Scoring.AutoPlayActive = false;
  ASSERT_TRUE(open);
  EXPECT_TRUE(closedAtOnce) << "the first Escape answers the box";
  EXPECT_EQ(Scoring.AutoPlayerSkill, -1) << "as Cancel";
  EXPECT_GE(band, 0);
  EXPECT_LE(band, 12) << "pixels below the box's lowest control";
}

TEST_F(RecordKeyboard, TheWindowsTabAsDrawnAndShowWhereTheKeyboardIs) {
  struct Case {
    const char* window;
    std::function<void()> open;
  };
  Game.RoundNumber = 3;
  Game.GameNumber = 1;
  const Case cases[] = {
      {"switch players",
       [] {
         Records.SwitchFormMode = 3;
         ShowSwitchForm();
       }},
      {"opponent's skill",
       [] {
         Records.SwitchFormMode = 5;
         ShowSwitchForm();
       }},
      {"return to a round",
       [] {
         Records.RestartMode = 2;
         ShowReturnToTurn();
       }},
      {"scoreboard", [] { ShowScoreboard(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    bool seen = false;
    SetRecordWindowDriver([&](QDialog& w) {
      seen = true;
      ASSERT_TRUE(KeyboardAt(&w)) << "something has the keyboard";
      const QList<QWidget*> walk = TabWalk(&w);
      EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
      EXPECT_EQ(Lines(MissedByTab(&w, walk)), "");
      for (QPushButton* button : w.findChildren<QPushButton*>()) {
        if (!walk.contains(button)) continue;
        QWidget* other = walk.first() == button ? walk.last() : walk.first();
        EXPECT_GE(FocusMarkPixels(button, other), kPlainMark) << Describe(button).toStdString();
      }
    });
    c.open();
    EXPECT_TRUE(seen);
  }
}

TEST_F(RecordKeyboard, ReturnToTurnsFocusedOKIsToldApartFromItsDefault) {
  Game.RoundNumber = 3;
  Records.RestartMode = 2;
  Drive<RestartForm>([&](RestartForm& w) {
    ASSERT_EQ(KeyboardAt(&w), w.Combo1);
    ASSERT_TRUE(w.Command1->isDefault());
    // OK stays the default with the keyboard on the list: only the mark tells.
    EXPECT_GE(FocusMarkPixels(w.Command1, w.Combo1), kPlainMark);
    ASSERT_TRUE(TabTo(&w, w.Command2));
    PressKey(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Chosen.isEmpty()) << "Cancel, not OK";
  });
  ShowReturnToTurn();
}

TEST_F(RecordKeyboard, TheScoreboardsReturnPressesTheFocusedHelp) {
  Commands.HelpTopicShown = 0;
  Drive<ScoreboardForm>([&](ScoreboardForm& w) {
    ASSERT_TRUE(TabTo(&w, w.Command2));
    PressKey(&w, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible()) << "Help, not OK";
    EXPECT_EQ(Commands.HelpTopicShown, 1021);
    PressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  ShowScoreboard();
}

}  // namespace
