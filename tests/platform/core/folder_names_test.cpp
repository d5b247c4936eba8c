/*
 * Tests listing, renaming and deleting the files of one folder by the raw bytes of their names.
 * The fixture makes a fresh folder for each test, and the small helpers set up and inspect it
 * through the standard library rather than through the functions under test. What those functions
 * return is therefore compared with what is really on disk.
 */
#include "platform/core/folder_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Files named by bytes that are no UTF-8 are made and read back with the
// standard library, which passes a name's bytes through untouched.
std::filesystem::path At(const QString& folder, const QByteArray& name) {
  // An empty name gives the folder itself, which TearDown uses to remove the whole tree.
  return std::filesystem::path(folder.toStdString()) / name.toStdString();
}
void Put(const QString& folder, const QByteArray& name, const QByteArray& content = "x") {
  // The temporary stream closes at the end of the statement, so the content is on disk when Put
  // returns. A file already there is overwritten.
  std::ofstream(At(folder, name)) << content.toStdString();
}
bool Has(const QString& folder, const QByteArray& name) { return std::filesystem::exists(At(folder, name)); }
QByteArray Content(const QString& folder, const QByteArray& name) {
  std::ifstream in(At(folder, name));
  return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

class FolderNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The folder sits one level below the temporary one, so a test can put a file outside it that
    // is still cleaned up.
    folder = dir.path() + "/forum";
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  // QTemporaryDir cannot remove a name it lists as other bytes.
  void TearDown() override {
    // With an error code the removal reports failure instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(At(folder, {}), ignored);
  }
  QTemporaryDir dir;
  QString folder;
};

TEST_F(FolderNames, ListsTheFilesWithTheSuffixByTheirOwnBytes) {
  // The byte e9 is é in Latin-1 and no valid UTF-8 here; c3 a9 is the same letter in UTF-8. The
  // two names must stay two files.
  const QByteArray latin = "Jos\xe9.cbh";
  const QByteArray utf8 = "Jos\xc3\xa9.cbh";
  for (const QByteArray& name : {latin, utf8, QByteArray("other.cbp"), QByteArray("x.CBH")}) Put(folder, name);
  ASSERT_TRUE(QDir(folder).mkdir("folder.cbh"));
  // A relative link target is resolved from the link's own folder. This link leads to a file and
  // is listed; the next one leads nowhere and is not.
  ASSERT_EQ(::symlink("Jos\xe9.cbh", At(folder, "link.cbh").c_str()), 0);
  ASSERT_EQ(::symlink("missing", At(folder, "dangling.cbh").c_str()), 0);

  QList<QByteArray> names;
  ASSERT_TRUE(platform::ForEachFileNamed(folder, ".cbh", [&](const QByteArray& name) { names << name; }));
  QList<QByteArray> files = {latin, utf8, "link.cbh"};
  // A folder is read in no set order, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(names, files) << "files only, the suffix compared case by case";
  EXPECT_FALSE(platform::ForEachFileNamed(folder + "/missing", ".cbh", [](const QByteArray&) {}));
  EXPECT_FALSE(platform::ForEachFileNamed(QString(), ".cbh", [](const QByteArray&) {}));
}

TEST_F(FolderNames, ARenameNeverReplacesAFileAndADeleteTakesOnlyItsName) {
  const QByteArray waiting = "Jos\xe9.cbh";
  const QByteArray reserved = "Jos\xe9.cbp";
  Put(folder, waiting, "waiting");
  EXPECT_TRUE(platform::RenameFileNamed(folder, waiting, reserved));
  EXPECT_FALSE(Has(folder, waiting));
  EXPECT_EQ(Content(folder, reserved), "waiting");
  EXPECT_FALSE(platform::RenameFileNamed(folder, waiting, reserved)) << "the old name is gone";

  // With the old name back in place, only the taken new name can make the rename fail.
  Put(folder, waiting, "again");
  EXPECT_FALSE(platform::RenameFileNamed(folder, waiting, reserved)) << "a file of the new name stays";
  EXPECT_EQ(Content(folder, reserved), "waiting");
  EXPECT_EQ(Content(folder, waiting), "again");

  EXPECT_TRUE(platform::DeleteFileNamed(folder, reserved));
  EXPECT_FALSE(Has(folder, reserved));
  EXPECT_TRUE(Has(folder, waiting));
  EXPECT_FALSE(platform::DeleteFileNamed(folder, reserved)) << "nothing is left to delete";
}

TEST_F(FolderNames, NothingOutsideTheFolderIsTouched) {
  Put(dir.path(), "outside.cbh");
  Put(folder, "inside.cbh");
  ASSERT_TRUE(QDir(folder).mkdir("sub"));
  Put(folder + "/sub", "deep.cbh");
  // The length is given because the name holds a null: 2 bytes before it, the null and 8 after
  // make 11. Without it the name would end at "in".
  const QByteArray nul("in\0side.cbh", 11);
  for (const QByteArray& name : {QByteArray(), QByteArray("."), QByteArray(".."), QByteArray("../outside.cbh"),
                                 QByteArray("sub/deep.cbh"), nul}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(platform::IsBaseName(name));
    EXPECT_FALSE(platform::DeleteFileNamed(folder, name));
    // The bad name is tried as the new name and then as the old one, since either could lead out
    // of the folder.
    EXPECT_FALSE(platform::RenameFileNamed(folder, "inside.cbh", name));
    EXPECT_FALSE(platform::RenameFileNamed(folder, name, "moved.cbh"));
  }
  EXPECT_FALSE(platform::DeleteFileNamed(QString(), "inside.cbh")) << "no folder, no file";
  // The return values alone would not show that nothing was moved or deleted, so the files
  // themselves are looked up.
  EXPECT_TRUE(Has(dir.path(), "outside.cbh"));
  EXPECT_TRUE(Has(folder + "/sub", "deep.cbh"));
  EXPECT_TRUE(Has(folder, "inside.cbh"));
  EXPECT_FALSE(Has(folder, "moved.cbh"));
}

}  // namespace
