/*
 * Checks the small shared helpers for files, paths, player names and numbers, largely by listing
 * inputs with the results expected. The file tests work on real files in the test's own folders,
 * and the last test shows what a helper returns when its calculation fails.
 */
#include "foundation/app/helpers.h"

#include "foundation/app/app_state.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

using Helpers = GameTest;

TEST_F(Helpers, FileExistsOnlyForNormalFiles) {
  const QString file = touch(root() + "/a/game.cbs");
  touch(root() + "/a/.hidden");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(root() + "/a"));
  EXPECT_FALSE(FileExists(root() + "/a/.hidden"));
  EXPECT_FALSE(FileExists("   "));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(FileExists(root() + "/a/*.cbs"));
  EXPECT_FALSE(FileExists(root() + "/a/*.cbk"));
  QDir().mkpath(root() + "/devmode.lkr");
  EXPECT_FALSE(FileExists(root() + "/devmode.lkr")) << "a folder of that name is not the marker";
}

TEST_F(Helpers, KillFileDeletesAndIgnoresWhatItCannot) {
  const QString file = touch(root() + "/x.tmp");
  KillFile(file);
  EXPECT_FALSE(QFile::exists(file));
  KillFile(root() + "/missing.tmp");  // nothing happens
  const QString locked = touch(root() + "/ro/keep.tmp");
  // Deleting a file needs write permission on its folder, so taking that away makes KillFile fail.
  // The permission is given back so that the folder can be cleared later, and root is left out
  // below because permissions don't hold it back.
  QFile::setPermissions(root() + "/ro", QFile::ReadOwner | QFile::ExeOwner);
  KillFile(locked);
  QFile::setPermissions(root() + "/ro", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (::geteuid() != 0) {
    EXPECT_TRUE(QFile::exists(locked));
  }
}

TEST_F(Helpers, PathSplitting) {
  struct Case {
    const char* path;
    const char* folder;
    const char* file;
  } cases[] = {
      {"/home/a/b.txt", "/home/a", "b.txt"},
      {"b.txt", "", "b.txt"},
      {"/b.txt", "", "b.txt"},
      {"/home/a/", "/home/a", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FilePath(c.path), c.folder);
    EXPECT_EQ(PathFile(c.path), c.file);
  }
  // A bare name is placed in the install folder; a full path and an empty string come back as they
  // are.
  EXPECT_EQ(CheckPath("deal.wav"), App.InstallFolder + "/deal.wav");
  EXPECT_EQ(CheckPath("/x/deal.wav"), "/x/deal.wav");
  EXPECT_EQ(CheckPath(""), "");
  EXPECT_EQ(TrimNulls(QString("abc") + QChar(0) + "junk"), "abc");
  EXPECT_EQ(TrimNulls(QString(QChar(0)) + "x"), "");
  EXPECT_EQ(TrimNulls("plain"), "plain");
}

// Player12 passes with 8 characters and NineChars fails with 9. The name that the record of games
// already uses is refused in both spellings, and the two files written first show that the check
// neither changes nor adds a file.
TEST_F(Helpers, PlayerNamesAreCheckedByTheirFormAndNoFileIsTouched) {
  const QString record = touch(App.AppDataFolder + "/Duravozo.tmp", "the session's games");
  const QString andy = touch(App.AppDataFolder + "/Andy.tmp", "keep me");
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"Andy", true},      {"A", true},          {"Player12", true}, {"", false},
               {"NineChars", false}, {"Two Words", false}, {"a/b", false},     {"a*b", false},
               {"Duravozo", false}, {"duravozo", false},  {"!!!Finishing!!!", false}, {"..", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidPlayerName(c.name), c.valid);
  }
  EXPECT_EQ(readAll(record), "the session's games");
  EXPECT_EQ(readAll(andy), "keep me");
  EXPECT_EQ(QDir(App.AppDataFolder).entryList(QDir::Files).size(), 2);
}

TEST_F(Helpers, NumberHelpers) {
  EXPECT_EQ(LargerOf(3, 3), 3);
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(LargerOf(2.5, 1), 2);
  EXPECT_EQ(LargerOf(3.5, 1), 4);
  EXPECT_EQ(SmallerOf(-1, 0), -1);
  EXPECT_EQ(CheckLimits(150, 0, 100), 100);
  EXPECT_EQ(CheckLimits(-5, 0, 100), 0);
  EXPECT_EQ(CheckLimits(50, 0, 100), 50);
  EXPECT_EQ(CheckLimits(5, 10, 0), 0) << "min > max: the upper bound is tested first";
  EXPECT_EQ(CheckLimits(-5, 10, 0), 10);
  EXPECT_EQ(ReverseDigits(987), 789);
  EXPECT_EQ(ReverseDigits(120), 21);
  EXPECT_EQ(ReverseDigits(7), 7);
  // Fifteen digits still fit a double exactly, so no digit is lost on the way.
  EXPECT_EQ(ReverseDigits(123456789012345.0), 543210987654321.0);
  EXPECT_EQ(RightFormat(7, "###0"), "   7");
  EXPECT_EQ(RightFormat(42, "00000"), "00042");
  EXPECT_EQ(RightFormat(123456, "#0"), "123456");
  EXPECT_EQ(YesOrNo(-1), "Yes");
  EXPECT_EQ(YesOrNo(0), "No");
  EXPECT_EQ(SelectorPattern("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp"), "*.jpg;*.wmf;*.bmp");
  EXPECT_EQ(SelectorPattern("*.wav"), "*.wav");
}

TEST_F(Helpers, AnOverflowIsReportedAndGivesTheEmptyResult) {
  App.ContinueMode = true;
  // 40000 lies beyond 32767, the most that a signed 16-bit number holds, so the helper reports its
  // name and arguments and gives 0.
  EXPECT_EQ(LargerOf(40000, 1), 0);
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Location: General:LargerOf (40000, 1)"));
}

}  // namespace
