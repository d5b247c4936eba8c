// A writer killed between writing a scoreboard and renaming it over the old
// one leaves the old scoreboard whole. The test runs this program again as a
// child that saves a scoreboard and kills itself at that moment.

#include <QCoreApplication>
#include <QProcess>
#include <csignal>

#include "records/player_files.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "tests/records/records_support.h"

namespace {

constexpr const char* kChildFolder = "DURAVOZO_RECORDS_CHILD_FOLDER";

// The child: only runs when the parent test started it.
TEST_F(RecordsTest, ChildKilledBeforeRename) {
  const QString folder = qEnvironmentVariable(kChildFolder);
  if (folder.isEmpty()) GTEST_SKIP() << "run by KilledWriterLeavesTheOldScoreboard";
  App.UserFilesFolder = folder + "/userfiles";
  App.AppDataFolder = folder + "/appdata";
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(1);
  Game.RoundCount = 1;
  Records.RoundTable[1][3] = 29;
  SetBeforeRenameHook([](const QString& path) {
    if (path.endsWith(".cbs")) std::raise(SIGKILL);
  });
  SaveScoreboard(1);
  ADD_FAILURE() << "the writer should not have lived to rename";
}

TEST_F(RecordsTest, KilledWriterLeavesTheOldScoreboard) {
  PlaceFixture("bob.cbs");
  const QByteArray before = readAll(ScoreboardFile());

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildFolder, root());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecordsTest.ChildKilledBeforeRename"});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();

  EXPECT_EQ(readAll(ScoreboardFile()), before);
  // The half-done save left at most its own temporary file, never a scoreboard.
  for (const QString& name : QDir(App.UserFilesFolder).entryList(QDir::Files))
    EXPECT_TRUE(name == "bob.cbs" || !name.endsWith(".cbs")) << name.toStdString();
}

}  // namespace
