/*
 * Exercises what happens when a trapped procedure fails: the message box, the diagnostic file, the
 * mail window, the clipboard text and whether the program goes on or ends. Each case provokes a
 * ProgramError inside Trap and then reads the traces it left in the App state, the recorded boxes
 * and the files. App.ContinueMode separates a failure during start-up from a later one, and
 * App.ErrorState counts up from 0 to 2 as failures follow each other. The last cases check the
 * mail window's own texts and keys, and how Loc writes a location.
 */
#include "app/errors.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include "app/app_state.h"
#include "app/emailer_form.h"
#include "commands/commands_state.h"
#include "engine/game_state.h"
#include "platform/mail.h"
#include "platform/secrets.h"
#include "records/records_state.h"
#include "tests/support/test_support.h"

namespace {

class ErrorReporter : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Stands in for showing the mail window. The title and text are copied while the form exists,
    // and nothing here runs exec, so the reporter goes straight on without waiting for a player.
    SetEmailerHandler([this](EmailerForm& form) {
      ++mailWindows;
      mailTitle = form.windowTitle();
      mailRight = form.rightText()->text();
    });
  }
  // A procedure that traps its failure and returns its default result.
  static int Failing(int number) {
    // The default result is -7 so that it can't be mistaken for an ordinary 0. The lambda needs
    // its explicit int because a body that only throws would be deduced as void.
    return Trap<int>(Loc("General:Sample", 3, QString("abc")), -7,
                     [&]() -> int { throw ProgramError(number, "Something broke"); });
  }
  int mailWindows = 0;
  QString mailTitle, mailRight;
};

TEST_F(ErrorReporter, AFailureDuringStartUpEndsTheProgramAfterTheMailWindow) {
  // ContinueMode is still off here, which is what marks the failure as one during start-up. The
  // end of the program reaches the test as a ProcessEnded exception, so the checks below can still
  // run.
  EXPECT_THROW(Failing(5), ProcessEnded);
  ASSERT_EQ(systemBoxes.size(), 1);
  // A recorded box is its title and its text joined by a bar.
  EXPECT_TRUE(systemBoxes[0].startsWith("Unexpected Program Error|IMPORTANT: PLEASE INFORM LARKMOOR GAMES OF THE "
                                        "FOLLOWING:\r\n\r\n"));
  EXPECT_TRUE(systemBoxes[0].endsWith(" is unable to continue."));
  EXPECT_TRUE(systemBoxes[0].contains("error will be displayed.  Unfortunately "));
  EXPECT_EQ(mailWindows, 1);
  EXPECT_EQ(mailTitle, "Program Error Notification - Email Larkmoor Games");
  EXPECT_EQ(App.EmailMode, 1);
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/lkrdiag.txt"));
  EXPECT_TRUE(readAll(App.UserFilesFolder + "/lkrdiag.txt").contains("Failed during startup"));
}

TEST_F(ErrorReporter, AfterStartUpTheFirstFailureGoesOnAndTheSecondEndsInOrder) {
  App.ContinueMode = true;
  EXPECT_EQ(Failing(5), -7) << "the failing procedure returns its default result";
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].endsWith(" will attempt to continue."));
  EXPECT_EQ(App.ErrorState, 1);

  Records.PlayerName = "Andy";
  // The second failure finds ErrorState at 1, so it gets no default result: the state goes to 2
  // and the program ends.
  EXPECT_THROW(Failing(5), ProcessEnded);
  ASSERT_EQ(systemBoxes.size(), 2);
  EXPECT_EQ(systemBoxes[1], "Cannot Continue|Multiple errors encountered.\r\n\r\nCannot continue.");
  EXPECT_EQ(App.ErrorState, 2);
  EXPECT_TRUE(App.ShutdownComplete) << "the orderly end ran";
  // Still 1 from the first failure; the second one opens no mail window.
  EXPECT_EQ(mailWindows, 1);
}

TEST_F(ErrorReporter, AFailureAfterStartUpLeavesTheGameNoLongerBusy) {
  App.ContinueMode = true;
  // Set as if the failure struck in the middle of a move, a restart and a menu command. A flag
  // left standing would keep the game busy after the failed procedure had returned.
  Game.MustWait = true;
  Game.RestartInProgress = true;
  Commands.MenuBusy = true;
  Failing(5);
  EXPECT_FALSE(Game.MustWait);
  EXPECT_FALSE(Game.RestartInProgress);
  EXPECT_FALSE(Commands.MenuBusy);
}

TEST_F(ErrorReporter, ShortOfGraphicsResourcesOnlyWarnsUntilAnotherFailure) {
  App.ContinueMode = true;
  // Number 480 is handled apart: each time brings a warning box, but ErrorState stays 0, so even a
  // repeat doesn't count as a second failure.
  Failing(480);
  Failing(480);
  ASSERT_EQ(systemBoxes.size(), 2);
  EXPECT_TRUE(systemBoxes[1].startsWith("Cannot Display Images Reliably|Your computer appears to be low"));
  EXPECT_EQ(App.ErrorState, 0);
  EXPECT_EQ(mailWindows, 0);
  // This one is counted. From then on 480 loses its leniency and ends the program like any second
  // failure.
  Failing(5);
  EXPECT_THROW(Failing(480), ProcessEnded);
}

TEST_F(ErrorReporter, TheClipboardHoldsTheMailTextAndNoHeader) {
  App.ContinueMode = true;
  Failing(5);
  const QStringList lines = platform::ClipboardText().split("\r\n");
  // Thirteen lines also means no line break after the last one, since that would give an empty
  // fourteenth. The assertion stops the test before the indexes below could run past the list.
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[0], "To: " + SupportAddress());
  EXPECT_TRUE(lines[1].startsWith("Subject: Unexpected Program Error - "));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "System: " + QSysInfo::prettyProductName());
  EXPECT_EQ(lines[4], "User Files: " + App.UserFilesFolder);
  EXPECT_EQ(lines[5], "App Data: " + App.AppDataFolder);
  EXPECT_TRUE(lines[6].startsWith("Program: ") && !lines[6].endsWith(".exe"));
  EXPECT_EQ(lines[7], "Version: 2008 (71208)");
  EXPECT_EQ(lines[8], "Location: General:Sample (3, abc)");
  // The location is the text Loc built in Failing, with the arguments 3 and abc in parentheses.
  EXPECT_TRUE(lines[9].startsWith("Line: "));
  EXPECT_EQ(lines[10], "Error: \"Something broke\" (5)");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12], "ATTACHMENT: " + App.UserFilesFolder + "/lkrdiag.txt");
}

TEST_F(ErrorReporter, SecretsInTheLocationNeverLeaveTheProgram) {
  App.ContinueMode = true;
  // Must come before the failure, since the texts are masked while the report is made.
  platform::RegisterSecret("s3cr3t-pw");
  // The secret is both a location argument and part of the error message, so masking only one of
  // them would still let it out.
  Trap<int>(Loc("Forum:Connect", QString("ftp.example"), QString("s3cr3t-pw")), 0,
            []() -> int { throw ProgramError(5, "login refused for s3cr3t-pw"); });
  EXPECT_FALSE(platform::ClipboardText().contains("s3cr3t-pw"));
  EXPECT_TRUE(platform::ClipboardText().contains("Location: Forum:Connect (ftp.example, ***)"));
  EXPECT_FALSE(systemBoxes.join("").contains("s3cr3t-pw"));
  EXPECT_FALSE(readAll(App.UserFilesFolder + "/lkrdiag.txt").contains("s3cr3t-pw"));
}

TEST_F(ErrorReporter, TheMailWindowTextsFollowItsMode) {
  EmailerForm form;
  App.DiagnosticFile = "/tmp/cribdiag.txt";
  App.EmailMode = 2;
  // Activate rewrites the texts from App.EmailMode. The same form serves both modes, so a text
  // left over from mode 2 would show up in the mode 3 checks.
  form.Activate();
  EXPECT_EQ(form.windowTitle(), "Email Diagnostic File To Larkmoor Games");
  EXPECT_TRUE(form.rightText()->text().endsWith("Remember to attach the following file to your email:\r\n\"/tmp/cribdiag.txt\""));
  App.EmailMode = 3;
  form.Activate();
  EXPECT_EQ(form.windowTitle(), "Create Email To Larkmoor Games");
  EXPECT_TRUE(form.rightText()->text().endsWith("create a new email to \"" + SupportAddress() + "\"."));
}

TEST_F(ErrorReporter, ReturnOnTheMailWindowEndsItAfterTheMailFailed) {
  int returns = 0;
  SetEmailerHandler([&](EmailerForm& form) {
    // The player presses Return again and again, as on any box.
    QTimer presser;
    // Fires from the event loop that exec runs, which is how keys get pressed while exec is still
    // blocking.
    QObject::connect(&presser, &QTimer::timeout, [&] {
      if (!form.isVisible()) return;
      // A window that ignores Return is closed by force after six presses, so the test fails on
      // the count instead of hanging.
      if (returns == 6) {
        form.reject();
        return;
      }
      ++returns;
      QWidget* focus = QApplication::focusWidget();
      // The key goes to the focused widget only if it belongs to this form; otherwise, or with no
      // focus at all, the form itself gets it.
      QTest::keyClick(focus && form.isAncestorOf(focus) ? focus : &form, Qt::Key_Return);
    });
    presser.start(10);
    form.exec();
  });
  // The off-screen desktop has no mail program: every mail fails.
  ShowEmailer(2);
  if (!messages.filter("Email Created|").isEmpty()) GTEST_SKIP() << "this desktop composes mail";
  EXPECT_EQ(messages.filter("Email Creation Failure|").size(), 1) << "Return first asks for the mail";
  EXPECT_EQ(returns, 2) << "the second Return closes the window";
}

TEST(Locations, ArgumentsAreJoinedInParentheses) {
  EXPECT_EQ(Loc("General:EndProgram"), "General:EndProgram");
  EXPECT_EQ(Loc("Dialog:Command1_Click", 2), "Dialog:Command1_Click (2)");
  // A truth value is written as True and a fraction with its point, while text goes in without
  // quotes.
  EXPECT_EQ(Loc("Options:IniWrite", QString("Andy"), "Deal6", true, 1.5), "Options:IniWrite (Andy, Deal6, True, 1.5)");
}

}  // namespace
