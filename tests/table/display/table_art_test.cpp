#include <QDirIterator>
#include <QProcess>

#include "tests/support/test_support.h"

namespace {

using TableArtTest = GameTest;

// The table's pictures are drawn from code: a second run of their generator
// gives the same bytes as the pictures kept in the data folder.
TEST_F(TableArtTest, TheGeneratorGivesTheSameBytesAgain) {
  const QString source = DURAVOZO_SOURCE_DIR;
  const QString out = root() + "/generated";
  QProcess py;
  py.start("python3", {source + "/tools/make_table_art.py", "--out", out});
  ASSERT_TRUE(py.waitForFinished(300000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  for (const char* file :
       {"/Effects/Mahogany.png", "/Effects/GreenCloth.png", "/Effects/LightPine.png", "/Cards/allbutts.png"})
    EXPECT_EQ(readAll(source + "/assets" + file), readAll(out + file)) << file;
}

}  // namespace
