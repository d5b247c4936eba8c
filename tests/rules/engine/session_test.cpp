// The session's edges: the first-run offers (the rename among them), the exit's save question and
// confirmation, and the switch to a linked program.

#include "rules/engine/session.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/commands_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/switch_form.h"
#include "tests/support/test_support.h"

namespace {

// Drives start-up, exit and program switching from outside: a test sets options and records, calls
// FinishLoading, EndSession or ExeSwitch, then checks the resulting state and the boxes that came
// up. Boxes are logged in order in the fixture's messages list as "title|text". A test answers
// them either with one messageAnswer for all or with its own responder, which then has to append
// to the list itself.
class Session : public GameTest {
 protected:
  // Cuts each entry at its first '|', so "Exit Duravozo|Are You Sure?" gives "Exit Duravozo".
  // Order and repeats are kept, which lets the tests check the sequence of boxes.
  QStringList Titles() const {
    QStringList titles;
    for (const QString& m : messages) titles << m.section('|', 0, 0);
    return titles;
  }
};

// Answers the boxes as the user does: "Skip" to the welcome, the default elsewhere.
void SkipTheTutorial(QStringList& messages) {
  // The list is captured by reference, so it must outlive the responder. The welcome is recognised
  // by its text because the rename offer carries the same title.
  SetMessageResponder([&messages](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return text.startsWith("As this is the first time") ? 1 : 0;
  });
}

TEST_F(Session, AFirstStartOffersWelcomeRenameAndSkillInThatOrder) {
  Options.AutoStart = 0;
  SkipTheTutorial(messages);
  FinishLoading();
  // The second box with the welcome title is the rename offer.
  EXPECT_EQ(Titles(), (QStringList{"Welcome To Duravozo", "Welcome To Duravozo", "Duravozo Opponent Skill Level"}));
  EXPECT_EQ(Options.OpponentSkill, 2) << "the default answer keeps Standard";
  // The offers come once per computer.
  messages.clear();
  FinishLoading();
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Session, TheWelcomesTutorialStartsTheTutorialOnceStartUpIsDone) {
  Options.AutoStart = 0;
  // The default answers the welcome; the tutorial is stopped at its overview.
  SetMessageResponder([this](const QString& text, const QString& title) {
    // Answer 2 to the "Before we start" box stops the tutorial; 0 takes the default everywhere
    // else.
    messages << title + "|" + text;
    return text.startsWith("Before we start") ? 2 : 0;
  });
  FinishLoading();
  EXPECT_EQ(Titles(), (QStringList{"Welcome To Duravozo", "Welcome To Duravozo", "Duravozo Opponent Skill Level",
                                   " Tutorial", " Tutorial", " Tutorial"}));
  // Entries 0 to 2 are the three first-run offers, so the tutorial's boxes start at 3. Another
  // offer would shift these indexes.
  EXPECT_TRUE(messages[3].contains("Ready to start the tutorial."));
  EXPECT_TRUE(messages[4].contains("Before we start, let's review the basics"));
  EXPECT_TRUE(messages[5].endsWith("Finished.  Resume your game."));
  EXPECT_FALSE(Scoring.TutorialMode);
  EXPECT_FALSE(Scoring.AutoPlayActive);
  EXPECT_EQ(Game.WelcomeChoice, 0) << "the tutorial starts once";
}

TEST_F(Session, TheRenameOfferOpensTheRenameWindow) {
  Options.AutoStart = 0;
  SkipTheTutorial(messages);
  // Gives the rename an existing records file to work on; sam.cbs is expected afterwards.
  touch(App.UserFilesFolder + "/player.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  // The cast is unchecked, so the switch form must be the only record window that opens during
  // this start.
  SetRecordWindowDriver([](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    QTest::keyClicks(form.Text1, "Sam");
    QTest::mouseClick(form.cmdAddOK, Qt::LeftButton);
  });
  FinishLoading();
  EXPECT_EQ(Records.PlayerName, "Sam");
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/sam.cbs"));
  EXPECT_EQ(Titles(), (QStringList{"Welcome To Duravozo", "Welcome To Duravozo", "Name Changed",
                                   "Duravozo Opponent Skill Level"}));
  // The fallback -7 keeps a missing key from passing as the expected 2.
  EXPECT_EQ(IniReadInteger("Sam", "OpponentSkill", -7), 2) << "the skill is the renamed player's";
}

TEST_F(Session, AnotherPlayerIsNotOfferedARename) {
  Records.PlayerName = "Ann";
  // One answer serves both boxes, since no rename offer comes between them.
  messageAnswer = 1;  // Skip the welcome, Yes to Master
  FinishLoading();
  EXPECT_EQ(Titles(), (QStringList{"Welcome To Duravozo", "Duravozo Opponent Skill Level"}));
  EXPECT_EQ(Options.OpponentSkill, 5);
}

TEST_F(Session, ABackupThatFailedToResumeIsToldByItsTitle) {
  // With FirstRun written, the offers stay away and only the restore message remains.
  IniWrite(kAppName, "FirstRun", 0, 99);
  Game.BackupRestoreResult = 3;
  FinishLoading();
  EXPECT_EQ(Titles(), QStringList{"Duravozo Backup And Scoreboard Mismatch"});
}

TEST_F(Session, NoAtTheExitConfirmationKeepsTheSessionGoing) {
  Options.AutoRestore = -1;
  Options.NoRUSure = 0;
  messageAnswer = 2;
  EndSession(kEndByUser);
  EXPECT_FALSE(App.ShutdownComplete);
  // Stops the test before messages[0] is read from an empty list.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].toStdString(), "Exit Duravozo|Are You Sure?");
}

TEST_F(Session, ExitSleepAtAGamesEndDealsOnQuicklyAndSleepsAfterTheDeal) {
  Options.AutoRestore = -1;
  Options.NoRUSure = -1;  // no box: the three-way choice is Exit/Sleep
  SetMenuItemVisible("menuTerminate", true);
  // Reading the item back shows whether the menu exists; without it the Exit/Sleep choice cannot
  // be set up.
  if (!MenuItemVisible("menuTerminate")) GTEST_SKIP() << "no main window menu here";
  Game.GameEndExit = true;
  Records.PlayerName = "Player";
  // All three start off, so finding them on below proves that EndSession switched them.
  Options.NoAnimation = Options.QuickDeal = Options.QuickDisplay = 0;
  EndSession(kEndByUser);
  EXPECT_TRUE(Game.ExitAfterDeal);
  EXPECT_TRUE(Options.NoAnimation && Options.QuickDeal && Options.QuickDisplay);
  EXPECT_FALSE(App.ShutdownComplete);
  // The quick last deal is never saved as the player's preference.
  SaveOptions();
  EXPECT_EQ(IniReadInteger("Player", "NoAnimation", 0), 0);
  EXPECT_EQ(IniReadInteger("Player", "QuickDeal", 0), 0);
  EXPECT_EQ(IniReadInteger("Player", "QuickDisplay", 0), 0);
}

TEST_F(Session, TheExitAfterARefusedResetAsksNothing) {
  Options.AutoRestore = 0;
  EndSession(kEndAfterRefusedReset);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(Session, AFailedSwitchIsToldAndVoided) {
  Commands.SwitchGame = 8;
  // A folder that is not there makes the start of the other program fail.
  App.ProgramFolder = root() + "/nowhere";
  ExeSwitch();
  EXPECT_EQ(Commands.SwitchGame, 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("could not be started"));
}

}  // namespace
