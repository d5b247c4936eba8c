#include "app/programs.h"

#include "app/app_state.h"
#include "online/online_state.h"
#include "tests/support/test_support.h"

#include <QProcess>

namespace {

using Programs = GameTest;

TEST_F(Programs, RunProgWaitReturnsTheExitCodeOrStillActive) {
  EXPECT_EQ(RunProgWait("/bin/sh", {"-c", "exit 3"}, true), 3);
  EXPECT_EQ(RunProgWait("/bin/true", {}, true), 0);
  EXPECT_EQ(RunProgWait("/no/such/program", {}, true), -1);
  EXPECT_EQ(RunProgWait("/no/such/program", {}, false), 0);
  EXPECT_EQ(RunProgWait("sh", {"-c", "exit 0"}, true), -1) << "only absolute paths are started";
  EXPECT_EQ(RunProgWait("/bin/sleep", {"5"}, true, 200), -1) << "a wait has its limit";
  EXPECT_EQ(RunProgWait("/bin/sleep", {"0.5"}, false), kStillActive);
}

TEST_F(Programs, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  const QString out = root() + "/args.txt";
  const QString tricky = "a b; rm -rf / $(echo x) `id`";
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
  EXPECT_FALSE(EndShelledProcess(child)) << "an ended program is not terminated again";
  EXPECT_FALSE(Online.ForumOpen);
  delete child;
}

TEST_F(Programs, ATextFileWithoutAReaderIsTold) {
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");  // no desktop tools can be found
  EXPECT_EQ(CanRunFile(touch(root() + "/readcrib.txt", "x")), "");
  EXPECT_TRUE(LaunchText(root() + "/readcrib.txt"));
  qputenv("PATH", path);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Duravozo - Cannot Display TXT File|Cannot locate associated reader for txt files.");
  EXPECT_EQ(LaunchFile(root() + "/missing.txt"), kShellFileNotFound);
}

}  // namespace
