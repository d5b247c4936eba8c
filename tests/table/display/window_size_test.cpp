/*
 * Checks how the main window gets its size and how the cards follow it. The fixture lays down a
 * screen of 1280 x 1024 pixels with 984 of the height usable, names the player Andy and builds a
 * real main window. The tests choose a size through the SwitchToRes functions, or resize the
 * window and call the check themselves, and then read the outcome from the window's frame, the
 * fields of Layout and the values stored for Andy. Where the window is shown, the event loop has
 * to run before the frame can be trusted to be final.
 */
#include "table/display/window_size.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <memory>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

// A value that was never written reads as "(absent)", which a test can tell from a stored "0".
QString Stored(const QString& name) {
  return platform::RegistryStore::instance()
      .readValue(QString(kMakerKey) + "\\Duravozo\\Andy", name)
      .value_or("(absent)");
}

class WindowSize : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    Records.PlayerName = "Andy";
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    Layout.UsableScreenOverride = QRect(0, 0, 1280, 984);  // a task bar 40 pixels high at the bottom
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
  }
  void TearDown() override {
    // The global pointer is cleared while the window still exists, so that nothing can reach a
    // destroyed window through it.
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  void InstallCards() { InstallStandardCards(); }
  QRect Outer() const { return form->frameGeometry(); }
  // Runs the event loop for about 100 ms (5 x 20), because the desktop's changes to a window's
  // frame, size and state arrive as later events.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QTest::qWait(20);
  }

  std::unique_ptr<MainForm> form;
};

TEST_F(WindowSize, TheUsableScreenLeavesOutTheTaskBar) {
  EXPECT_EQ(RealScreenWidth(), 1280 * 15);
  EXPECT_EQ(RealScreenHeight(), 984 * 15);
  EXPECT_EQ(Layout.TaskBarAdjustX, 0);
  EXPECT_EQ(Layout.TaskBarAdjustY, 40 * 15);
  // The divisor is the full height over the width, 1024 / 1280 = 0.8; the usable 984 does not
  // enter. The result is 0.375 / 0.8 = 0.46875.
  EXPECT_DOUBLE_EQ(SetScreenRes(), 0.5 * 0.75 / (1024.0 / 1280.0));
  EXPECT_EQ(Layout.ScreenWidthPx, 1280);
  EXPECT_DOUBLE_EQ(Layout.ScreenScale, 0.5);
}

TEST_F(WindowSize, AFixedSizeIsCentredInTheUsableScreen) {
  struct Case {
    const char* what;
    QRect usable;
    void (*choose)();
    QRect outer;
    short currentRes;
  };
  // Centring halves what the usable area leaves over: (1280 - 800) / 2 = 240 and (984 - 600) / 2 =
  // 192. With the bar at the left the area's own offset is added: 100 + (1180 - 800) / 2 = 290.
  // The height of 1024 is cut to the usable 984, yet CurrentRes still gives the size chosen.
  const Case cases[] = {
      {"800 x 600", QRect(0, 0, 1280, 984), SwitchToRes800, QRect(240, 192, 800, 600), 600},
      {"task bar at the left", QRect(100, 0, 1180, 1024), SwitchToRes800, QRect(290, 212, 800, 600), 600},
      {"1280 x 1024 on a screen that high", QRect(0, 0, 1280, 984), SwitchToRes1280, QRect(0, 0, 1280, 984), 1024},
  };
  Settings.HoldAutoSave = true;  // as while the preferences are applied: the window stays hidden
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout.UsableScreenOverride = c.usable;
    // Zeroed so that a width measured for the case before is not carried into this one.
    Layout.ScreenWidthPx = 0;
    c.choose();
    EXPECT_EQ(Outer(), c.outer);
    EXPECT_EQ(Layout.CurrentRes, c.currentRes);
  }
  // The earlier cases chose 800 x 600, so this also shows that a new choice clears the flag of the
  // old one.
  EXPECT_TRUE(Layout.ResIs1280);
  EXPECT_FALSE(Layout.ResIs800 || Layout.ResIs640 || Layout.ResIs1024 || Layout.ResIsCustom);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowSize, TheCustomSizeIsCentredAndNamed) {
  Options.CustomWidth = 900;
  Options.CustomHeight = 700;
  Settings.HoldAutoSave = true;
  SwitchToResCustom();
  // (1280 - 900) / 2 = 190 and (984 - 700) / 2 = 142. For a custom size CurrentRes takes the
  // height, 700.
  EXPECT_EQ(Outer(), QRect(190, 142, 900, 700));
  EXPECT_TRUE(Layout.ResIsCustom);
  EXPECT_EQ(Layout.CurrentRes, 700);
  EXPECT_TRUE(Layout.CustomResOffered);
  EXPECT_EQ(Layout.CustomResCaption, "Custom (900 x 700)");
}

TEST_F(WindowSize, ASizeChosenBeforeTheWindowShowsIsItsOuterSizeOnceShown) {
  // As at start-up: the window exists on the desktop but is not shown, so its
  // frame is not known when its size is chosen.
  form->winId();
  Settings.HoldAutoSave = true;
  Options.AutoSave = 0;
  SwitchToRes800();
  Settings.HoldAutoSave = false;
  form->show();
  Settle();
  // Without a frame the outer and inner sizes would be equal, and the checks below could not tell
  // which of them was centred.
  ASSERT_NE(form->frameGeometry().size(), form->size()) << "the desktop gives the window a frame";
  EXPECT_EQ(Outer(), QRect(240, 192, 800, 600)) << "the frame, not the window's own area, is centred";
  EXPECT_TRUE(Layout.ResIs800);
  EXPECT_EQ(form->Table->x() + form->Table->width() + 2 + form->picScoresheet->width() + 2, form->Client->width())
      << "the table is laid out for the window's own area";
}

// A drag that ends on exactly 800 x 600 counts as that fixed size and stores no custom height; 900
// x 700 matches none and is stored as custom.
TEST_F(WindowSize, ADraggedSizeIsFixedOnlyWhenItIsExactlyOne) {
  form->resize(800, 600);
  CheckWindowSizeSetting();
  EXPECT_TRUE(Layout.ResIs800);
  EXPECT_FALSE(Layout.ResIsCustom);
  EXPECT_EQ(Stored("CustomHeight"), "(absent)");

  form->resize(900, 700);
  CheckWindowSizeSetting();
  EXPECT_FALSE(Layout.ResIs800);
  EXPECT_TRUE(Layout.ResIsCustom);
  EXPECT_EQ(Options.CustomHeight, 700);
  EXPECT_EQ(Stored("CustomHeight"), "700");
  EXPECT_EQ(Stored("CustomWidth"), "900");
  EXPECT_EQ(Layout.CustomResCaption, "Custom (900 x 700)");
}

TEST_F(WindowSize, TheMinimumSizeAfterAResize) {
  struct Case {
    const char* what;
    QSize dragged;
    short pitch;
    bool hold;
    QSize after;
    const char* resolution;
  };
  // The least size is 590 x 400, and cards of pitch 72 raise the height to 453. So 500 x 300
  // becomes 590 x 453 with regular cards but 590 x 400 with small ones.
  const Case cases[] = {
      {"too small: the least size, then room for regular cards", {500, 300}, 72, false, {590, 453}, "0"},
      {"small cards need no more than the least size", {500, 300}, 58, false, {590, 400}, "0"},
      {"saves held back", {700, 500}, 72, true, {700, 500}, "(absent)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with nothing stored; otherwise the "0" of the cases before would hide that
    // the held save wrote nothing.
    platform::RegistryStore::instance().deleteKey(QString(kMakerKey) + "\\Duravozo\\Andy");
    Layout.CardPitch = c.pitch;
    Settings.HoldAutoSave = c.hold;
    form->resize(c.dragged);
    CheckResizeOK();
    EXPECT_EQ(Outer().size(), c.after);
    EXPECT_TRUE(Layout.ResIsCustom);
    EXPECT_EQ(Stored("Resolution"), c.resolution);
  }
}

TEST_F(WindowSize, TheCardSizeFollowsTheWindowByItsMode) {
  InstallCards();
  struct Case {
    const char* mode;  // "window", "largest", "fixed"
    short before;
    int height;
    short after;
  };
  // The heights stand on both sides of each limit. By "window" the pitch is 112 from 1004, 90 from
  // 685, 72 from 555 and 58 below that. By "largest" each size comes a step sooner: 112 from 685,
  // 90 from 555, 72 from 453. By "fixed" the cards shrink by the limits of "largest" but do not
  // grow: 112 at 600 drops to 90, while 72 at 1000 stays.
  const Case cases[] = {
      {"window", 58, 1004, 112}, {"window", 58, 1003, 90}, {"window", 58, 685, 90},   {"window", 58, 684, 72},
      {"window", 58, 555, 72},   {"window", 72, 554, 58},  {"largest", 58, 685, 112}, {"largest", 58, 684, 90},
      {"largest", 58, 555, 90},  {"largest", 58, 554, 72}, {"largest", 58, 453, 72},  {"largest", 72, 452, 58},
      {"fixed", 112, 600, 90},   {"fixed", 112, 500, 72},  {"fixed", 90, 452, 58},    {"fixed", 72, 1000, 72},
      {"fixed", 58, 1000, 58},
  };
  App.StartupComplete = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2 at %3").arg(c.mode).arg(c.before).arg(c.height).toStdString());
    Options.AutoSizePerWindow = QString(c.mode) == "window" ? -1 : 0;
    Options.AutoSizeLargest = QString(c.mode) == "largest" ? -1 : 0;
    short pitch = c.before;
    ASSERT_TRUE(LoadCards(pitch));
    form->resize(800, c.height);
    AutoSizeCards();
    EXPECT_EQ(Layout.CardPitch, c.after);
  }

  // The last case left the pitch at 58, and 1010 would call for 112 in this mode, so an unchanged
  // 58 shows that the call did nothing.
  App.StartupComplete = false;
  Options.AutoSizePerWindow = -1;
  form->resize(800, 1010);
  AutoSizeCards();
  EXPECT_EQ(Layout.CardPitch, 58) << "nothing before start-up is complete";
}

TEST_F(WindowSize, CardsShrunkForASmallWindowGrowBackToThePlayersSize) {
  InstallCards();
  App.StartupComplete = true;
  Options.AutoSizePerWindow = Options.AutoSizeLargest = 0;
  // The player chose large cards.
  short pitch = 90;
  ASSERT_TRUE(LoadCards(pitch));
  Layout.PreferredCardPitch = 90;
  // Loading pitch 90 stores 3. This is made sure of first, so that the same 3 after the forced
  // shrink means it was left alone.
  ASSERT_EQ(IniReadInteger(Records.PlayerName, "CardSize", 0), 3);
  form->resize(800, 452);
  AutoSizeCards();
  EXPECT_EQ(Layout.CardPitch, 58);
  EXPECT_EQ(IniReadInteger(Records.PlayerName, "CardSize", 0), 3) << "the size forced by the window is not stored";
  form->resize(800, 560);
  AutoSizeCards();
  EXPECT_EQ(Layout.CardPitch, 90);
  // A height of 1000 has room for 112, so what holds the pitch at 90 is the preferred size.
  form->resize(800, 1000);
  AutoSizeCards();
  EXPECT_EQ(Layout.CardPitch, 90) << "never beyond the player's size";
  App.StartupComplete = false;
}

TEST_F(WindowSize, MaximisingRemembersTheSizeToReturnTo) {
  Options.CustomWidth = 900;
  Options.CustomHeight = 700;
  Options.AutoSave = 0;
  SwitchToResCustom();
  form->show();
  Settle();
  ASSERT_EQ(Outer().size(), QSize(900, 700));

  form->showMaximized();
  Settle();
  ASSERT_EQ(MainWindowState(), 2);
  EXPECT_EQ(Stored("LastNonMaxRes"), "0") << "the custom size";

  form->showNormal();
  Settle();
  EXPECT_EQ(Outer(), QRect(190, 142, 900, 700)) << "the custom size again, centred";
  EXPECT_TRUE(Layout.ResIsCustom);

  // Maximised by the size command itself: nothing to remember.
  Options.CustomWidth = 0;
  SwitchToRes1024();
  Settle();
  // Clears the "0" that the first maximise stored, so that "(absent)" can only mean the second one
  // wrote nothing.
  platform::RegistryStore::instance().deleteKey(QString(kMakerKey) + "\\Duravozo\\Andy");
  SwitchToResMax();
  Settle();
  ASSERT_EQ(MainWindowState(), 2);
  EXPECT_EQ(Layout.CurrentRes, -1);
  EXPECT_EQ(Stored("LastNonMaxRes"), "(absent)");
}

TEST_F(WindowSize, AutomaticPlayAndTheTutorialKeepTheWindowAsItIs) {
  Options.AutoSave = 0;
  form->resize(800, 600);
  form->show();
  Settle();
  WindowPosition(1);
  const QSize before = Outer().size();

  Scoring.AutoPlayActive = true;
  form->resize(700, 500);
  Settle();
  EXPECT_EQ(Outer().size(), before) << "a drag of the border is undone";
  form->showMaximized();
  Settle();
  EXPECT_EQ(MainWindowState(), 0) << "and so is a maximise";

  // Automatic play is switched off first, so that the tutorial alone must undo the maximise.
  Scoring.AutoPlayActive = false;
  Scoring.TutorialMode = true;
  form->showMaximized();
  Settle();
  EXPECT_EQ(MainWindowState(), 0) << "the tutorial runs in a normal window";
}

}  // namespace
