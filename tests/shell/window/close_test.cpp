// The main window's close: refusals, sleeping, the save question, the game
// backup and the normal-exit mark, by the reason the close comes for.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "online/online_state.h"
#include "platform/core/registry_store.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/game_commands.h"
#include "shell/window/main_form.h"
#include "table/display/icons_form.h"
#include "tests/support/test_support.h"

namespace {

// Drives the main window's close handler with a chosen reason and reads the outcome from what it
// leaves behind: the refusal, the global state flags, the player's files, the registry mark and
// the boxes shown. Most tests set the options and game state first, plant files with known text
// where a write or a deletion matters, then call Close() once or once per reason. State lives in
// globals, so tests that loop over several cases reset it between passes and put the test folders
// back.
class WindowClose : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    Records.PlayerName = "Andy";
    touch(App.AppDataFolder + "/Duravozo.tmp");
  }
  // The global pointer is cleared before the form is destroyed, so nothing can reach a dead window
  // through it; the base fixture goes last because the form was built on top of it.
  void TearDown() override {
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  // Closes with a reason; true when the close was refused.
  bool Close(int mode) {
    // Starts as false, so a true result can only come from the handler itself.
    bool cancel = false;
    form->Form_QueryUnload(cancel, mode);
    return cancel;
  }
  // The "(none)" default separates a mark that was never written from the "-1" and "1" that a
  // finished close leaves.
  static QString ExitMark() {
    return RegistryRead(ResolveSection(kAppName, kAppName), "LastExitOK", "(none)").toString();
  }
  QString Backup() const { return App.UserFilesFolder + "/andy.cbk"; }
  QString Dump() const { return App.UserFilesFolder + "/lkrdump.txt"; }
  void ScoreboardLags() { Records.ScoreboardChanged = true; }

  std::unique_ptr<MainForm> form;
};

TEST_F(WindowClose, RefusedWhileShuttingDownOrTheEndOfGameQuestionIsOpen) {
  App.ShuttingDown = true;
  EXPECT_TRUE(Close(kCloseByUser));
  // Cleared so that the second refusal rests on the open question alone; that one holds even
  // against the task manager.
  App.ShuttingDown = false;
  Game.PlayAnotherOpen = true;
  EXPECT_TRUE(Close(kCloseByTaskManager));
  // Still false here, whereas a refusal on the computer's turn comes after this flag is set.
  EXPECT_FALSE(App.MainUnloading);
  EXPECT_FALSE(App.AccessClosed);
  EXPECT_EQ(ExitMark(), "(none)");
}

TEST_F(WindowClose, TheComputersTurnRefusesTheUsersCloseButNotAForcedOne) {
  Game.PlayStatus = kStatusOpponentActs;
  for (int mode : {kCloseByUser, kCloseByProgram}) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(Close(mode));
    EXPECT_TRUE(App.MainUnloading) << "set before the refusal";
    EXPECT_FALSE(App.AccessClosed);
    EXPECT_FALSE(App.ShutdownComplete);
  }
  // Online, the user's close goes on, but without the save question.
  Online.OnlineGame = true;
  // A lagging scoreboard with AutoRestore off is what raises the save question in the next test,
  // so the empty message list below shows that it was really skipped.
  ScoreboardLags();
  Options.AutoRestore = 0;
  EXPECT_FALSE(Close(kCloseByUser));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(WindowClose, TheUsersCloseAsksToSaveAndNoForgetsTheSession) {
  Options.AutoRestore = 0;
  ScoreboardLags();
  // Known text in the planted files lets the checks tell a file left alone from one rewritten
  // under the same name.
  touch(Backup(), "old backup");
  touch(Dump(), "old dump");
  form->Icons->HostWaitingTimer->start();
  // Answers are button numbers: 1 is Yes and 2 is No.
  messageAnswer = 2;
  EXPECT_FALSE(Close(kCloseByUser));
  EXPECT_FALSE(form->Icons->HostWaitingTimer->isActive()) << "no blink while the windows go";
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "Exit Duravozo|Save updated scoreboard for Andy?\r\n\r\n"
            "(If you respond \"No\", this session will be forgotten and\r\n"
            "your next session will start from where this one began.)");
  EXPECT_FALSE(QFile::exists(ScoreboardPath("Andy"))) << "not saved";
  EXPECT_EQ(readAll(Backup()), "old backup") << "neither written nor deleted";
  EXPECT_FALSE(QFile::exists(Dump()));
  EXPECT_FALSE(QFile::exists(App.AppDataFolder + "/Duravozo.tmp"));
  EXPECT_EQ(ExitMark(), "-1");
  // The close replaces the player's name, which is why the paths checked afterwards spell out
  // "Andy" instead of reading it from Records.
  EXPECT_EQ(Records.PlayerName, "!!!Finishing!!!");
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(WindowClose, YesSavesTheScoreboardAndWithoutAGameTheBackupGoes) {
  Options.AutoRestore = 0;
  ScoreboardLags();
  touch(Backup(), "old backup");
  messageAnswer = 1;
  EXPECT_FALSE(Close(kCloseByUser));
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(QFile::exists(ScoreboardPath("Andy")));
  // Yes deletes the backup, while No in the test above leaves it as it was.
  EXPECT_FALSE(QFile::exists(Backup()));
}

TEST_F(WindowClose, AutoRestoreSavesSilentlyAndKeepsTheGameInProgress) {
  Options.AutoRestore = -1;
  ScoreboardLags();
  Game.NewGamePending = false;
  EXPECT_FALSE(Close(kCloseByUser));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(QFile::exists(ScoreboardPath("Andy")));
  EXPECT_TRUE(QFile::exists(Backup()));
  EXPECT_EQ(ExitMark(), "-1");
}

TEST_F(WindowClose, ClosingDuringAutoPlayKeepsTheGameSetAside) {
  Options.AutoRestore = -1;
  ScoreboardLags();
  Scoring.AutoPlayActive = true;
  Scoring.AutoPlayMode = true;
  // The game set aside during self-play lies in backup 3; the close must bring its text into the
  // player's own backup, over the older one.
  touch(GameBackupPath(3), "the player's own game\r\n");
  touch(Backup(), "older backup");
  EXPECT_FALSE(Close(kCloseByUser));
  EXPECT_TRUE(messages.isEmpty()) << "no question while the computer plays";
  EXPECT_EQ(readAll(Backup()), "the player's own game\r\n");
  EXPECT_FALSE(QFile::exists(ScoreboardPath("Andy"))) << "the self-play never reaches the scoreboard";
  EXPECT_EQ(Records.PlayerName, "!!!Finishing!!!");
  EXPECT_EQ(ExitMark(), "-1");
}

TEST_F(WindowClose, ByReasonTheDumpAndTheExitMark) {
  struct Case {
    int mode;
    bool dump;
    const char* mark;
  } cases[] = {{kCloseByProgram, false, "-1"}, {kCloseBySession, false, "-1"}, {kCloseByTaskManager, true, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The folders are carried across the reset so that Dump() and Backup() still point to this
    // test's files.
    const QString userFiles = App.UserFilesFolder, appData = App.AppDataFolder;
    ResetAllState();
    App.UserFilesFolder = userFiles;
    App.AppDataFolder = appData;
    Records.PlayerName = "Andy";
    // Overwrites the mark of the previous pass, so the expected one must come from this close.
    IniWrite(kAppName, "LastExitOK", 0, 99);
    touch(Dump(), "old dump");
    EXPECT_FALSE(Close(c.mode));
    EXPECT_EQ(QFile::exists(Dump()), c.dump);
    if (c.dump) {
      EXPECT_NE(readAll(Dump()), "old dump");
    }
    EXPECT_EQ(ExitMark(), c.mark);
    EXPECT_TRUE(messages.isEmpty()) << "only the user's close asks";
  }
}

TEST_F(WindowClose, EveryEndKeepsTheGameInProgressWithTheScoreboard) {
  for (int mode : {kCloseByProgram, kCloseBySession, kCloseByTaskManager}) {
    SCOPED_TRACE(mode);
    const QString userFiles = App.UserFilesFolder, appData = App.AppDataFolder;
    ResetAllState();
    App.UserFilesFolder = userFiles;
    App.AppDataFolder = appData;
    Records.PlayerName = "Andy";
    Options.AutoRestore = -1;
    Game.NewGamePending = false;
    // ScoreboardLags() is not called here: the lag has to be noticed from the round number, since
    // round 3 means rounds 1 and 2 are over.
    Game.RoundNumber = 3;  // two rounds on no file yet: the scoreboard lags
    // Files of the previous pass would satisfy the checks below, so both go first.
    QFile::remove(Backup());
    QFile::remove(ScoreboardPath("Andy"));
    EXPECT_FALSE(Close(mode));
    EXPECT_TRUE(QFile::exists(ScoreboardPath("Andy")));
    EXPECT_TRUE(QFile::exists(Backup())) << "the game goes with the scoreboard";
  }
}

// Game > Exit ends as the close does: with AutoRestore the game in progress is
// saved first, and when it cannot be, the scoreboard stays as the turn files
// of the round know it.
TEST_F(WindowClose, ExitFromTheGameMenuSavesTheGameFirstAsTheCloseDoes) {
  App.ContinueMode = true;  // the failed save is reported and the end goes on
  for (const bool saveFails : {false, true}) {
    SCOPED_TRACE(saveFails ? "the saved game cannot be written" : "both are written");
    const QString userFiles = App.UserFilesFolder, appData = App.AppDataFolder;
    ResetAllState();
    App.UserFilesFolder = userFiles;
    App.AppDataFolder = appData;
    // Needed again because the reset follows the assignment above the loop.
    App.ContinueMode = true;
    Records.PlayerName = "Andy";
    Options.AutoRestore = -1;
    Options.NoRUSure = -1;
    Game.NewGamePending = false;
    Game.RoundNumber = 3;  // two rounds on no file yet: the scoreboard lags
    // The backup's path may hold a directory or a plain file; each of these two calls removes one
    // kind and leaves the other alone.
    QDir(Backup()).removeRecursively();
    QFile::remove(Backup());
    QFile::remove(ScoreboardPath("Andy"));
    if (saveFails) {
      // A directory with something in it takes the backup's name, so no file can be written there
      // and a plain remove cannot clear it.
      ASSERT_TRUE(QDir().mkpath(Backup() + "/in-the-way"));
    }
    // Here the end of the program arrives as an exception, which lets the test look at the files
    // afterwards.
    EXPECT_THROW(clickmenuQuit(), ProcessEnded) << "the program ends";
    // Asks for a plain file, because in the failing pass the directory in the way would count as
    // existing.
    EXPECT_EQ(QFileInfo(Backup()).isFile(), !saveFails);
    EXPECT_EQ(QFile::exists(ScoreboardPath("Andy")), !saveFails) << "the scoreboard goes only with the game";
    EXPECT_EQ(ExitMark(), "-1");
  }
}

TEST_F(WindowClose, ExitModeTurnsTheCloseIntoSleepingOrKeepsTheWindowOnNo) {
  Options.ExitMode = 1;
  form->show();
  // The phrase the box speaks is chosen while it is up.
  int phraseOffset = -1;
  // The offset is back at 0 once the box has closed, so it can only be caught from inside the
  // responder.
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    phraseOffset = App.ConfirmPhraseOffset;
    return messageAnswer;
  });
  messageAnswer = 2;
  EXPECT_TRUE(Close(kCloseByUser));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Exit and Sleep|Are You Sure?"));
  EXPECT_EQ(phraseOffset, 100) << "a wording for leaving is spoken";
  EXPECT_EQ(App.ConfirmPhraseOffset, 0);
  EXPECT_TRUE(form->isVisible());

  messageAnswer = 1;
  // Yes is a refused close as well: the window goes to sleep instead of unloading, so both answers
  // return true and only visibility tells them apart.
  EXPECT_TRUE(Close(kCloseByUser));
  // Asleep in the tray, or minimised on the taskbar where the desktop has no tray.
  EXPECT_NE(form->isVisible(), QSystemTrayIcon::isSystemTrayAvailable()) << "asleep";
  EXPECT_FALSE(App.AccessClosed);
  EXPECT_EQ(ExitMark(), "(none)");

  // The end of the desktop session does not sleep.
  EXPECT_FALSE(Close(kCloseBySession));
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(WindowClose, TheCloseBoxIsTheUsersClose) {
  Options.AutoRestore = 0;
  ScoreboardLags();
  // The window has no native handle to send the event to until it is shown.
  form->show();
  messageAnswer = 2;
  // The event carries no reason, so the form itself must take it as the user's close; the save
  // question proves it, as the other reasons never ask.
  QCloseEvent byUser;
  QCoreApplication::sendEvent(form->windowHandle(), &byUser);
  EXPECT_EQ(messages.size(), 1) << "the save question is the user's";
  EXPECT_TRUE(App.ShutdownComplete);
  EXPECT_EQ(ExitMark(), "-1");
}

}  // namespace
