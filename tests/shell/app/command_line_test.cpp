#include <QDir>
#include <QFile>

#include "foundation/app/app_state.h"
#include "shell/app/startup.h"
#include "tests/support/test_support.h"

namespace {

using CommandLine = GameTest;

TEST_F(CommandLine, MarksOfEachKindOfStart) {
  struct Case {
    const char* line;
    bool sleep, bySwitch;
    const char* player;
    const char* file;  // CommandLineFile after reading
  } cases[] = {
      {"", false, false, "", ""},
      {"/S", true, false, "", "/S"},
      {"/s", true, false, "", "/s"},
      {"/S ", false, false, "", "/S "},
      {"john.cbs!SWITCH!", false, true, "John", "john.cbs"},
      {"JOHN.CBS!SWITCH!", false, true, "John", "JOHN.CBS"},
      {"jo.hn.cbs!SWITCH!", false, false, "", ""},      // "Jo.hn" is no player name
      {"john!SWITCH!", false, false, "", ""},           // no dot: no player
      {".cbs!SWITCH!", false, false, "", ""},           // a leading dot counts as none
      {"abcdefghi.cbs!SWITCH!", false, false, "", ""},  // longer than eight
      {"duravozo.cbs!SWITCH!", false, false, "", ""},   // the program's own name
      {"!SWITCH!", false, false, "", "!SWITCH!"},       // the mark alone is no switch start
      {"john.cbs!switch!", false, false, "", "john.cbs!switch!"},
      // A folder never reaches a path: only the base name counts.
      {"C:\\Games\\john.cbs!SWITCH!", false, true, "John", "C:\\Games\\john.cbs"},
      {"../../etc/john.cbs!SWITCH!", false, true, "John", "../../etc/john.cbs"},
      {"/tmp/x/../ev il.cbs!SWITCH!", false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLineMarks marks = ReadCommandLine(c.line);
    EXPECT_EQ(marks.SleepStart, c.sleep);
    EXPECT_EQ(marks.StartedBySwitch, c.bySwitch);
    EXPECT_EQ(marks.NextPlayerName, c.player);
    EXPECT_EQ(marks.CommandLineFile, c.file);
  }
}

TEST_F(CommandLine, ASwitchStartMakesTheMissingScoreboardInTheUserFilesFolderOnly) {
  CommandLineMarks marks = ReadCommandLine("../outside/JOHN.CBS!SWITCH!");
  SettleSwitchScoreboard(marks);
  EXPECT_EQ(marks.CommandLineFile, "newfilecreated");
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/john.cbs"));
  EXPECT_FALSE(QDir(App.UserFilesFolder + "/../outside").exists());

  // Started again, the scoreboard is there and stays as it is.
  touch(App.UserFilesFolder + "/john.cbs", "kept");
  marks = ReadCommandLine("john.cbs!SWITCH!");
  SettleSwitchScoreboard(marks);
  EXPECT_EQ(marks.CommandLineFile, "");
  EXPECT_EQ(readAll(App.UserFilesFolder + "/john.cbs"), "kept");

  // An ordinary start touches nothing.
  marks = ReadCommandLine("/S");
  SettleSwitchScoreboard(marks);
  EXPECT_EQ(marks.CommandLineFile, "/S");
  EXPECT_EQ(QDir(App.UserFilesFolder).entryList(QDir::Files), QStringList{"john.cbs"});
}

}  // namespace
