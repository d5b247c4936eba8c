/*
 * Starts real programs and checks what the launchers return, what they do to the flags in Online
 * and which messages the player gets. A Unix system with sh, true and sleep in /bin is needed. The
 * viewer tests empty PATH for the whole process and put it back as soon as the launch has
 * returned, so that later tests find their tools again.
 */
#include "app/programs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>

#include "app/app_state.h"
#include "app/program_control.h"
#include "online/online_state.h"
#include "tests/support/test_support.h"

namespace {

using Programs = GameTest;

TEST_F(Programs, RunProgWaitReturnsTheExitCodeOrStillActive) {
  EXPECT_EQ(RunProgWait("/bin/sh", {"-c", "exit 3"}, true), 3);
  EXPECT_EQ(RunProgWait("/bin/true", {}, true), 0);
  EXPECT_EQ(RunProgWait("/no/such/program", {}, true), -1);
  // Without waiting, a failed start gives 0 instead of -1, while a program that did start gives
  // kStillActive.
  EXPECT_EQ(RunProgWait("/no/such/program", {}, false), 0);
  EXPECT_EQ(RunProgWait("sh", {"-c", "exit 0"}, true), -1) << "only absolute paths are started";
  // The limit runs out long before the sleep ends, and the result is the same -1 as for a program
  // that could not be started.
  EXPECT_EQ(RunProgWait("/bin/sleep", {"5"}, true, 200), -1) << "a wait has its limit";
  EXPECT_EQ(RunProgWait("/bin/sleep", {"0.5"}, false), kStillActive);
}

TEST_F(Programs, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  const QString out = root() + "/args.txt";
  const QString tricky = "a b; rm -rf / $(echo x) `id`";
  // The shell takes the first argument after the script as $0, so tricky arrives as $1 and out as
  // $2. Both are quoted in the script, so a difference in the file could only come from the
  // launcher.
  EXPECT_EQ(RunProgWait("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out}, true), 0);
  EXPECT_EQ(readAll(out), tricky.toUtf8());
}

TEST_F(Programs, EndShelledProcessEndsItsOwnChildAndClearsTheForumFlags) {
  Online.ForumOpen = Online.MoothallRunning = true;
  EXPECT_FALSE(EndShelledProcess(nullptr));
  EXPECT_TRUE(Online.ForumOpen) << "no process: nothing changes";

  QProcess* child = StartWatchedProgram("/bin/sleep", {"30"});
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(EndShelledProcess(child));
  EXPECT_EQ(child->state(), QProcess::NotRunning);
  EXPECT_FALSE(Online.ForumOpen);
  EXPECT_FALSE(Online.MoothallRunning);

  Online.ForumOpen = true;
  // The result tells whether a program was ended by this call; the flags are cleared even when it
  // had ended before.
  EXPECT_FALSE(EndShelledProcess(child)) << "an ended program is not terminated again";
  EXPECT_FALSE(Online.ForumOpen);
  delete child;
}

TEST_F(Programs, ATextFileWithoutADesktopReaderOpensInTheGamesOwnViewer) {
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");  // no desktop tools can be found
  const QString file = touch(root() + "/readcrib.txt", "Version 2008\r\n- the first change\r\n");
  EXPECT_EQ(CanRunFile(file), "");
  EXPECT_TRUE(LaunchText(file));
  qputenv("PATH", path);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  QWidget* viewer = nullptr;
  // The viewer is a top-level window of its own, known only by its object name, and is deleted
  // below so that it does not outlive the test.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TextViewer" && w->isVisible()) viewer = w;
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->findChild<QPlainTextEdit*>()->toPlainText(), "Version 2008\n- the first change\n");
  delete viewer;
  // A file that is not there cannot be opened: its caller says so.
  EXPECT_FALSE(LaunchText(root() + "/missing.txt"));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(LaunchFile(root() + "/missing.txt"), kShellFileNotFound);
}

TEST_F(Programs, WithNoViewerAtAllThePlayerIsTold) {
  // The reference is taken before the services are removed, because it is needed to install them
  // again.
  ProgramControl& game = Control();
  InstallProgramControl(nullptr);  // as before the game's window services are installed
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");
  // Still true although nothing was displayed: the player gets a message here, whereas a missing
  // file gives false and no message.
  EXPECT_TRUE(LaunchText(touch(root() + "/readcrib.txt", "x")));
  qputenv("PATH", path);
  InstallProgramControl(&game);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Duravozo - Cannot Display TXT File|Cannot locate associated reader for txt files.");
}

}  // namespace
