// The whole menu tree as the window declares it, against a text kept with
// the tests: every menu and item with its caption, whether it shows, whether
// it is enabled, its check mark and its help topic.

#include <QFile>
#include <algorithm>

#include "tests/commands/commands_support.h"

namespace {

const char* const kGolden = DURAVOZO_SOURCE_DIR "/tests/commands/menu_tree.txt";

using MenuTree = CommandsTest;

TEST_F(MenuTree, EveryMenuAsTheWindowLoadsMatchesTheKeptText) {
  const QString tree = MenuTreeText();
  if (qEnvironmentVariableIsSet("DURAVOZO_WRITE_GOLDEN")) {
    QFile out(kGolden);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(tree.toUtf8());
  }
  QFile in(kGolden);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kGolden;
  const QStringList want = QString::fromUtf8(in.readAll()).split('\n');
  const QStringList got = tree.split('\n');
  for (int k = 0; k < std::min(want.size(), got.size()); ++k)
    ASSERT_EQ(got[k].toStdString(), want[k].toStdString()) << "line " << k + 1;
  EXPECT_EQ(got.size(), want.size());
}

}  // namespace
