// The update manager worked with the keyboard alone: the keyboard starts on
// the main button, Tab goes through the rows and the buttons as they are
// drawn, and once the downloads are done the keyboard is on Install again,
// so that Return installs rather than ends the program.

#include <QPushButton>
#include <QTest>

#include "programs/updater/updater_state.h"
#include "tests/programs/updater/updater_fixture.h"
#include "tests/support/keyboard_walk.h"

using namespace updater;

namespace {

TEST_F(UpdaterTest, TheKeyboardLeadsFromStartThroughRetrieveToInstall) {
  ServeStandardArea();
  ASSERT_TRUE(Open());
  ASSERT_EQ(KeyboardAt(window.get()), window->cmdMain) << Describe(KeyboardAt(window.get()));
  ASSERT_EQ(window->cmdMain->text(), "Start");
  PressKey(window.get(), Qt::Key_Return);
  ASSERT_FALSE(Upd.Ended) << boxes.join("\n");
  ASSERT_TRUE(window->Check1[1]->isVisible()) << "the list of items";

  const QList<QWidget*> walk = TabWalk(window.get());
  EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
  EXPECT_EQ(Lines(MissedByTab(window.get(), walk)), "");

  for (int row : {1, 3}) {
    ASSERT_TRUE(TabTo(window.get(), window->Check1[row]));
    PressKey(window.get(), Qt::Key_Space);
    ASSERT_EQ(window->Check1[row]->value(), 1);
  }
  ASSERT_TRUE(TabTo(window.get(), window->cmdMain));
  ASSERT_EQ(window->cmdMain->text(), "Retrieve");
  PressKey(window.get(), Qt::Key_Return);

  ASSERT_EQ(StatusLine(), "Ready.  Press \"Install\" to continue.");
  EXPECT_EQ(KeyboardAt(window.get()), window->cmdMain) << Describe(KeyboardAt(window.get()));
  EXPECT_EQ(window->cmdMain->text(), "Install");
  PressKey(window.get(), Qt::Key_Return);
  EXPECT_TRUE(Upd.Ended);
  EXPECT_EQ(InstallerRecord(), QStringList{work()}) << "the installer was started";
}

}  // namespace
