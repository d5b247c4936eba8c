/*
 * Exercises a settings store that keeps registry-like keys and values in one text file. The tests
 * share a single store instance, and setFile points it at a file and makes it forget what it holds
 * in memory. Some tests write through the store and read back after such a reset; others change or
 * damage the file directly and check what the store makes of it. Each test has its own temporary
 * folder, so no file carries over to the next.
 */
#include "platform/core/registry_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class RegistryStoreTest : public ::testing::Test {
 protected:
  // A store as this program writes it, with a few values.
  QByteArray WrittenStore() {
    // A separate folder keeps this sample away from the file under test. Calling the helper again
    // yields the same bytes, as the same two values are stored again.
    const QString other = dir.path() + "/whole/registry.txt";
    store().setFile(other);
    store().writeValue("Software\\Maker\\Andy", "RunState", "2");
    store().writeValue("Software\\Maker\\Andy", "LastPlayer", "Andy");
    QFile f(other);
    f.open(QIODevice::ReadOnly);
    // The store is shared, so it must be pointed back at the test's own file before the helper
    // returns.
    store().setFile(file);
    return f.readAll();
  }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.path() + "/store/registry.txt";
    // The instance outlives each test; without this call it would still work on the file of the
    // test before. Neither the file nor its folder exists yet.
    store().setFile(file);
  }
  static platform::RegistryStore& store() { return platform::RegistryStore::instance(); }
  QTemporaryDir dir;
  QString file;
};

TEST_F(RegistryStoreTest, WriteCreatesTheKeyAndEveryKeyAbove) {
  EXPECT_FALSE(store().keyExists("A\\B\\C"));
  ASSERT_TRUE(store().writeValue("A\\B\\C", "Name", "value"));
  EXPECT_TRUE(store().keyExists("A"));
  EXPECT_TRUE(store().keyExists("A\\B"));
  EXPECT_EQ(store().readValue("A\\B\\C", "Name"), QString("value"));
}

TEST_F(RegistryStoreTest, KeysAndValueNamesIgnoreCaseButKeepTheirFirstSpelling) {
  store().writeValue("Software\\Maker\\Andy", "RunState", "1");
  EXPECT_EQ(store().readValue("software\\MAKER\\andy", "runstate"), QString("1"));
  // The listing gives only the last part of the path, in the spelling it was written with, not the
  // one used for reading.
  EXPECT_EQ(store().subkeys("Software\\Maker"), QStringList{"Andy"});
}

TEST_F(RegistryStoreTest, ValuesSurviveAReloadExactlyWhateverTheyHold) {
  // The text mixes what could upset a line-based file: an outer space, quotes, a backslash, line
  // ends, a tab and the file's own brackets. The null is added as a QChar because a plain literal
  // would end at it.
  const QString awkward = QString(" lead \"quoted\" \\ back\r\nline\ttab ") + QChar(0) + "]=[";
  store().writeValue("K\\With [bracket]", "Odd \"name\"", awkward);
  store().writeValue("K", "Empty", "");
  store().setFile(file);  // forget the memory copy: read the file again
  EXPECT_EQ(store().readValue("K\\With [bracket]", "Odd \"name\""), awkward);
  // An empty text is a stored value, while a name never written gives an empty optional.
  EXPECT_EQ(store().readValue("K", "Empty"), QString(""));
  EXPECT_FALSE(store().readValue("K", "Missing").has_value());
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsSubkeysWithIt) {
  store().writeValue("P\\Andy", "A", "1");
  store().writeValue("P\\Andy\\Deeper", "B", "2");
  // This path starts with the text P\Andy but is no subkey of it, so a delete that compared only
  // leading characters would take it too.
  store().writeValue("P\\Andy2", "C", "3");
  store().deleteKey("P\\Andy");
  EXPECT_FALSE(store().keyExists("P\\Andy"));
  EXPECT_FALSE(store().keyExists("P\\Andy\\Deeper"));
  EXPECT_TRUE(store().keyExists("P\\Andy2")) << "a sibling whose name begins the same stays";
}

TEST_F(RegistryStoreTest, AChangeByAnotherProcessIsSeenAtTheNextRead) {
  store().writeValue("K", "V", "mine");
  ASSERT_TRUE(store().readValue("K", "V"));
  // Another program (the updater) replaces the file.
  QFile f(file + ".new");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[K]\n\"V\"=\"theirs\"\n\"W\"=\"added\"\n");
  f.close();
  // QFile::rename does not replace an existing file, so the old one has to go first.
  QFile::remove(file);
  ASSERT_TRUE(QFile::rename(file + ".new", file));
  EXPECT_EQ(store().readValue("K", "V"), QString("theirs"));
  EXPECT_EQ(store().readValue("K", "W"), QString("added"));
}

TEST_F(RegistryStoreTest, ADamagedLineIsDroppedAndTheRestKept) {
  QFile f(file);
  QDir().mkpath(dir.path() + "/store");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The Bad line lacks its closing quote and the last line is neither key nor value. Both have
  // their line ends, so they count as damaged lines and not as a file cut short.
  f.write("[K]\r\n\"Good\"=\"1\"\r\n\"Bad\"=\"unterminated\r\n\"Also\"=\"2\"\r\ngarbage line\r\n");
  f.close();
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "Good"), QString("1"));
  EXPECT_EQ(store().readValue("K", "Also"), QString("2"));
  EXPECT_FALSE(store().readValue("K", "Bad"));
}

TEST_F(RegistryStoreTest, ABatchWritesTheFileOnceAtItsEnd) {
  {
    platform::RegistryStore::Batch batch;
    store().writeValue("K", "A", "1");
    store().writeValue("K", "B", "2");
    EXPECT_FALSE(QFile::exists(file)) << "nothing is written while the batch is open";
    // The value is readable although no file exists yet, so within a batch reads are served from
    // memory.
    EXPECT_EQ(store().readValue("K", "A"), QString("1"));
  }
  // The batch has ended with its scope. Dropping the memory copy makes the next read prove that
  // the value reached the file.
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "B"), QString("2"));
}

// A value stored again as it stands does not replace the file; a changed
// value, or the same one under a name spelt otherwise, does.
TEST_F(RegistryStoreTest, AValueStoredAgainAsItStandsDoesNotRewriteTheFile) {
  ASSERT_TRUE(store().writeValue("K", "A", "1"));
  // Counts are compared with this starting figure, so the test does not depend on how many writes
  // came before.
  const int writes = store().fileWrites();
  EXPECT_TRUE(store().writeValue("K", "A", "1"));
  EXPECT_TRUE(store().writeValue("k", "A", "1")) << "keys ignore case";
  EXPECT_EQ(store().fileWrites(), writes);
  EXPECT_TRUE(store().writeValue("K", "A", "2"));
  EXPECT_EQ(store().fileWrites(), writes + 1);
  EXPECT_TRUE(store().writeValue("K", "a", "2"));
  EXPECT_EQ(store().fileWrites(), writes + 2);
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "A"), QString("2"));
  // Another writer's change is seen before the comparison.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::Append));
  // The new text lands after the end line, under a second [K] heading. It still has to count, and
  // its value 3 replaces the 2 in memory.
  f.write("\n[K]\n\"a\"=\"3\"\n");
  f.close();
  // Compared with the stale 2 in memory this write would look needless and be skipped, leaving 3
  // in the file. The reload below must give 2.
  EXPECT_TRUE(store().writeValue("K", "a", "2"));
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "A"), QString("2"));
}

TEST_F(RegistryStoreTest, OurNextWriteKeepsWhatAnotherWriterAdded) {
  // Another writer adds a value behind our back; our next write re-reads the
  // file before replacing it, so both values survive.
  store().writeValue("K", "Mine", "1");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::Append));
  // No heading is needed here: K is the only key in the file, so the added line falls under it.
  f.write("\"Theirs\"=\"2\"\n");
  f.close();
  store().writeValue("K", "MineToo", "3");
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "Theirs"), QString("2"));
  EXPECT_EQ(store().readValue("K", "MineToo"), QString("3"));
}

TEST_F(RegistryStoreTest, AFileThatIsNoStoreIsKeptAsideAndTheStoreStartsEmpty) {
  using Trouble = platform::RegistryStore::Trouble;
  // One damaged file and the trouble it must be reported as. The null bytes need an explicit
  // length: 4 for the heading line, 8 for the value line and 3 nulls make 15. The store cut by 10
  // bytes keeps only "; end of" from its 18-byte end line. The oversized one is 4 bytes past the
  // limit, the length of its heading line.
  struct Case {
    const char* what;
    QByteArray bytes;
    Trouble trouble;
  } cases[] = {
      {"bytes with nulls", QByteArray("[K]\n\"A\"=\"1\"\n\0\0\0", 15), Trouble::Unreadable},
      {"not UTF-8", "[K]\n\"A\"=\"\xff\xfe\"\n", Trouble::Unreadable},
      {"text without a key", "lorem ipsum\ndolor\n", Trouble::Unreadable},
      {"past the size limit", "[K]\n" + QByteArray(platform::RegistryStore::kSizeLimit, ';'), Trouble::TooLarge},
      {"empty", QByteArray("", 0), Trouble::Unreadable},
      {"cut short before its end line", WrittenStore().left(WrittenStore().size() - 10), Trouble::Unreadable},
      {"cut within its header", WrittenStore().left(20), Trouble::Unreadable},
      // Written by hand (no end line): its last line cut short, in its value or its name.
      {"hand-written, cut in its last value", "[K]\n\"B\"=\"1\"\n\"A\"=\"2", Trouble::Unreadable},
      {"hand-written, cut in its last name", "[K]\n\"B\"=\"1\"\n\"Mus", Trouble::Unreadable},
      {"older store cut in its last key",
       "; Larkmoor Games settings store: [key path] then \"value name\"=\"text\"\n[K]\n\"B\"=\"1\"\n[Softw",
       Trouble::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty folder, so nothing left there by the case before can pass for
    // its result.
    QDir(dir.path() + "/store").removeRecursively();
    QDir().mkpath(dir.path() + "/store");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    store().setFile(file);
    // The read comes before the question about trouble, so the store has met the file by then.
    EXPECT_FALSE(store().readValue("K", "A"));
    EXPECT_EQ(store().trouble(), c.trouble);
    QFile kept(store().troubleFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), c.bytes) << "kept as it was";
    // The damaged file is moved and not copied, which leaves its name free for the new store
    // written next.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(store().writeValue("K", "A", "2"));
    EXPECT_EQ(store().readValue("K", "A"), QString("2"));
  }
}

// A hand-written store whose last line is whole but has no line end reads
// as it is: only a line cut short is damage.
TEST_F(RegistryStoreTest, AHandWrittenStoreWithoutAFinalLineEndReads) {
  QDir().mkpath(dir.path() + "/store");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The closing quote shows that the last line is whole. The same kind of line without that quote
  // is one of the damaged cases above.
  f.write("[K]\r\n\"A\"=\"1\"\r\n\"B\"=\"2\"");
  f.close();
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "B"), QString("2"));
  EXPECT_EQ(store().trouble(), platform::RegistryStore::Trouble::None);
}

TEST_F(RegistryStoreTest, AStoreWrittenBeforeTheEndLineStillReads) {
  QDir().mkpath(dir.path() + "/store");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("; Larkmoor Games settings store: [key path] then \"value name\"=\"text\"\n\n[K]\n\"A\"=\"1\"\n");
  f.close();
  store().setFile(file);
  EXPECT_EQ(store().readValue("K", "A"), QString("1"));
  EXPECT_EQ(store().trouble(), platform::RegistryStore::Trouble::None);
  // Written again, it holds the end line.
  ASSERT_TRUE(store().writeValue("K", "B", "2"));
  QFile again(file);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  // The leading line end in the pattern makes sure that the end line stands on a line of its own.
  EXPECT_TRUE(again.readAll().endsWith("\n; end of settings\n"));
}

TEST_F(RegistryStoreTest, AFolderInTheFilesPlaceIsMovedAside) {
  // This makes a folder named registry.txt with another inside it. The inner one shows later that
  // the folder was moved with its content.
  ASSERT_TRUE(QDir().mkpath(file + "/inside"));
  EXPECT_TRUE(store().writeValue("K", "A", "1"));
  EXPECT_EQ(store().trouble(), platform::RegistryStore::Trouble::NotAFile);
  EXPECT_TRUE(QFileInfo(store().troubleFile() + "/inside").isDir());
  EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(RegistryStoreTest, AWriteThatCannotReachTheFileFailsAndIsCounted) {
  QFile blocker(dir.path() + "/store");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
  blocker.close();
  EXPECT_FALSE(store().writeValue("K", "A", "1"));
  // The exact count also requires that no failed write from an earlier test is still included.
  EXPECT_EQ(store().writeFailures(), 1);
}

}  // namespace
