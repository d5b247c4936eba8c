// Every window of the update manager, through a whole update played with
// the mouse: at each step every visible, enabled button must be reached by a
// click at its centre. The windows are found from the sources, so that a new
// window cannot escape the check.

#include "support/clickable_buttons.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "platform/system_box.h"
#include "tests/updater/updater_fixture.h"
#include "updater/progress_form.h"
#include "updater/updater_state.h"

using namespace updater;

TEST_F(UpdaterTest, EveryVisibleButtonOfEveryWindowIsReachedByAClickAtItsCentre) {
  // The boxes show for real: the sweep checks them and closes them.
  platform::SetSystemBoxResponder({});
  qputenv("DURAVOZO_DATA_DIR", QByteArray(DURAVOZO_DATA_DIR));
  ServeStandardArea();
  area.serve("addons/adkpack.exe", cardBackBody).mode = ServedFile::Paced;
  WindowSweep sweep;
  ASSERT_TRUE(Open());
  sweep.Keep(window.get());
  sweep.Sweep();
  ClickWhereDrawn(window->cmdHelp);  // the help window
  sweep.Sweep();
  ClickMain();  // "Start": the list of items
  sweep.Sweep();
  ClickBox(1);  // "Retrieve" shows
  sweep.Sweep();
  // The transfer window is looked at while the download runs, and left to close by itself.
  sweep.SetClosing(false);
  ClickMain();
  sweep.SetClosing(true);
  ASSERT_EQ(window->cmdMain->text(), "Install");
  sweep.Sweep();
  // A box of the system, as the area's failures show it.
  platform::SystemBox("The Larkmoor Games download area is being updated.\r\n\r\nPlease try again later.",
                      "Download Area Closed", platform::BoxIcon::Information);
  qunsetenv("DURAVOZO_DATA_DIR");

  EXPECT_TRUE(sweep.Faults().isEmpty()) << sweep.Faults().join("\n").toStdString();
  EXPECT_GE(sweep.ButtonsChecked(), 10);
  QStringList missing;
  for (const QString& kind : DeclaredWindowKinds({"updater", "platform"}))
    if (!sweep.KindsSeen().contains(kind)) missing << kind;
  missing.sort();
  EXPECT_TRUE(missing.isEmpty()) << "windows of the update manager that this test does not open: "
                                 << missing.join(", ").toStdString();
}
