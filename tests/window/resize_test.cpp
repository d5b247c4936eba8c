// The main window's resize event: the tutorial's normal window and a restore
// that left the window where the desktop keeps minimised ones.

#include <QCoreApplication>
#include <QScreen>

#include "app/app_state.h"
#include "app/entry.h"
#include "scoring/scoring_state.h"
#include "tests/support/test_support.h"
#include "window/main_form.h"

namespace {

class WindowResize : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  std::unique_ptr<MainForm> form;
};

TEST_F(WindowResize, TheTutorialKeepsTheWindowNormal) {
  Scoring.TutorialMode = true;
  form->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isMaximized());
  EXPECT_EQ(App.PrevWindowState, 0);

  Scoring.TutorialMode = false;
  form->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isMaximized());
  EXPECT_EQ(App.PrevWindowState, 2);
  EXPECT_EQ(App.LastWindowState, 2);
}

TEST_F(WindowResize, ARestoreFarOffTheScreenIsCentred) {
  form->resize(400, 300);
  // -10000 twips and beyond: where the desktop parks minimised windows.
  form->move(-12000 / App.TwipsPerPixelX, 20);
  form->Form_Resize();
  EXPECT_GE(form->frameGeometry().left(), 0);
  EXPECT_GE(App.MainWindowLeft, 0);

  // A window only partly off the screen stays where the user put it.
  form->move(-30, 20);
  form->Form_Resize();
  EXPECT_LT(form->frameGeometry().left(), 0);
}

TEST_F(WindowResize, ASleepStartWaitsBeyondTheScreenAndWakesOnIt) {
  form->resize(400, 300);
  App.SleepStart = true;
  form->PlaceAtSavedPosition();
  const int screenRight = form->screen()->geometry().right();
  EXPECT_GT(form->frameGeometry().left(), screenRight) << "out of sight";

  form->hide();
  App.StartupComplete = true;
  WakeIfAsleep();  // a second start
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(App.SleepStart);
  EXPECT_LT(form->frameGeometry().left(), screenRight);
  EXPECT_GE(form->frameGeometry().left(), 0);
}

}  // namespace
