// Files written on a disk that is really full, or read-only: the old file
// stays byte for byte, no temporary file is left behind, and the caller
// learns why.

#include "platform/core/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/test_support.h"

namespace {

class SafeWrite : public ::testing::Test {
 protected:
  // The disk is mounted inside the temporary folder. GTEST_SKIP leaves SetUp at once, so mounted_
  // stays false when the mount fails; TearDown still runs after a skip and needs the flag to know
  // whether there is a disk to unmount.
  void SetUp() override {
    QString why;
    folder_ = home_.path() + "/disk";
    if (!SmallDisk::Mount(folder_, 256, &why)) GTEST_SKIP() << why.toStdString();
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) SmallDisk::Unmount(folder_);
  }
  QString File(const QString& name) const { return folder_ + "/" + name; }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as "(missing)" and not as empty bytes, so a lost file
    // cannot pass for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  // Every file of the folder but the filler.
  QStringList Files() const {
    // QDir leaves hidden files out unless asked, and a temporary file whose name starts with a dot
    // would then go unnoticed.
    QStringList names = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
    names.removeAll("filler.bin");
    return names;
  }

  QTemporaryDir home_;
  QString folder_;
  bool mounted_ = false;
};

TEST_F(SafeWrite, AFullDiskKeepsTheOldFileWholeForEverySize) {
  // A small file is the case a buffered writer reports as written.
  for (const int size : {1, 100, 4095, 20000}) {
    SCOPED_TRACE(size);
    const QByteArray old = "-1,-1,-1,-1,-1,-1,0,0\r\n";
    // Written anew in each round, because the round before ends with the sevens in the file. At
    // size 1 the new content is shorter than these 23 bytes, so the refusal does not depend on the
    // file growing.
    ASSERT_TRUE(platform::WriteFileWhole(File("player.cbs"), old));
    SmallDisk::Fill(folder_);
    const platform::WriteResult result = platform::WriteFileWhole(File("player.cbs"), QByteArray(size, '7'));
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.diskFull()) << result.reason().toStdString();
    EXPECT_EQ(result.reason(), "no space left on device");
    EXPECT_EQ(Bytes(File("player.cbs")), old);
    EXPECT_EQ(Files(), QStringList{"player.cbs"}) << "no temporary file stays";
    // Room again: the same write goes through whole.
    SmallDisk::Free(folder_);
    EXPECT_TRUE(platform::WriteFileWhole(File("player.cbs"), QByteArray(size, '7')));
    EXPECT_EQ(Bytes(File("player.cbs")), QByteArray(size, '7'));
  }
}

TEST_F(SafeWrite, AReadOnlyDiskKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE(platform::WriteFileWhole(File("player.cbk"), "5\r\n"));
  ASSERT_TRUE(SmallDisk::ReadOnly(folder_, true));
  const platform::WriteResult result = platform::WriteFileWhole(File("player.cbk"), "6\r\n");
  EXPECT_FALSE(result);
  // The write fails here too, but the caller must be able to tell this cause from a lack of space.
  EXPECT_FALSE(result.diskFull());
  EXPECT_EQ(result.reason(), "read-only file system");
  EXPECT_EQ(Bytes(File("player.cbk")), "5\r\n");
  ASSERT_TRUE(SmallDisk::ReadOnly(folder_, false));
}

TEST_F(SafeWrite, AReplacedFileKeepsItsPermissionsAndALinkItsTarget) {
  ASSERT_TRUE(platform::WriteFileWhole(File("real.txt"), "old"));
  ASSERT_TRUE(QFile::setPermissions(File("real.txt"), QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(QFile::link(File("real.txt"), File("link.txt")));
  // The write names the link, yet the new bytes must land in real.txt; replacing the name itself
  // would turn the link into a plain file and leave "old" in the target.
  ASSERT_TRUE(platform::WriteFileWhole(File("link.txt"), "new"));
  EXPECT_TRUE(QFileInfo(File("link.txt")).isSymLink()) << "the link stays a link";
  EXPECT_EQ(Bytes(File("real.txt")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(File("real.txt")).constData(), &st), 0);
  // The mask drops the file type bits from st_mode. What stays is 0600, the owner's read and write
  // set above.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SafeWrite, AnAppendThatDoesNotFitIsReported) {
  ASSERT_TRUE(platform::AppendToFileEnd(File("cbstart.log"), "Build 71208\r\n"));
  SmallDisk::Fill(folder_);
  // A file's last block can have room left even when the disk has no free block, so a few bytes
  // might still fit; 8192 are more than the rest of a 4096-byte block.
  const platform::WriteResult result = platform::AppendToFileEnd(File("cbstart.log"), QByteArray(8192, 'x'));
  EXPECT_FALSE(result);
  EXPECT_TRUE(result.diskFull());
}

TEST_F(SafeWrite, AStreamedFileAppearsOnlyWhenCommitted) {
  ASSERT_TRUE(platform::WriteFileWhole(File("item.zip"), "old"));
  {
    platform::WholeFileWriter writer(File("item.zip"));
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("new, but never committed"));
  }
  EXPECT_EQ(Bytes(File("item.zip")), "old");
  EXPECT_EQ(Files(), QStringList{"item.zip"});

  platform::WholeFileWriter writer(File("item.zip"));
  ASSERT_TRUE(writer.open());
  SmallDisk::Fill(folder_);
  // The lack of space may show in write or not before commit, so either one may fail; after a
  // failed write, commit is not called.
  EXPECT_FALSE(writer.write(QByteArray(64 * 1024, 'z')) && writer.commit());
  EXPECT_TRUE(writer.result().diskFull());
  // The writer is still in scope, so its destructor has not run yet; cancel must have removed the
  // temporary file before the folder is listed.
  writer.cancel();
  EXPECT_EQ(Bytes(File("item.zip")), "old");
  EXPECT_EQ(Files(), QStringList{"item.zip"});
}

}  // namespace
