// Minimising by the player's choice, sleeping where the desktop has no tray,
// waking, the tool bar after a wake, a failure going to sleep, and the
// grey-out while a linked program starts.

#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/prompter.h"
#include "foundation/settings/option_set.h"
#include "platform/core/registry_store.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/app/grey_out.h"
#include "shell/app/sleep.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

class TrayAndGrey : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    form->resize(400, 300);
    form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    GoGray(false);
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  std::unique_ptr<MainForm> form;
};

TEST_F(TrayAndGrey, MinimisingFollowsThePlayersChoice) {
  // 0 keeps the taskbar button, 2 leaves neither button nor icon; the
  // offscreen desktop has no tray, so 1 keeps the button too.
  struct Case {
    int minState;
    bool visibleWhenMinimised;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    if (c.minState == 1 && !QSystemTrayIcon::isSystemTrayAvailable()) continue;
    SCOPED_TRACE(c.minState);
    Options.MinState = static_cast<std::int16_t>(c.minState);
    form->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->isVisible(), c.visibleWhenMinimised);
    RestoreFromTray();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_FALSE(TrayIconShown());
  }
}

// A box or the chat window asked for while the window is minimised brings
// it back as it was before: maximised stays maximised, and where the player
// minimises to the tray it is woken as from the icon.
TEST_F(TrayAndGrey, ABoxBringsTheMinimisedWindowBackAsItWas) {
  struct Case {
    int minState, lastState;
  };
  for (const Case c : {Case{0, 0}, Case{0, 2}, Case{1, 0}, Case{1, 2}, Case{2, 0}, Case{2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.minState << "/" << c.lastState);
    Options.MinState = static_cast<std::int16_t>(c.minState);
    App.LastWindowState = c.lastState;
    form->showNormal();
    QCoreApplication::processEvents();
    form->showMinimized();
    QCoreApplication::processEvents();
    RaiseMain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(form->isMaximized(), c.lastState == 2);
    EXPECT_FALSE(TrayIconShown());
  }
}

TEST_F(TrayAndGrey, WithoutATrayTheIconIsNeverShownAndTheWindowStaysReachable) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a tray";
  // The box tells where the window went: the taskbar where the desktop has
  // one, else the second start that wakes it (a bare window manager).
  struct Case {
    const char* desktop;
    const char* told;
    const char* notTold;
  };
  const QByteArray kept = qgetenv("XDG_CURRENT_DESKTOP");
  for (const Case c : {Case{"XFCE", "sleeps minimised on the taskbar.", "again"},
                       Case{"", "Start Duravozo again to wake it.", "on the taskbar"}}) {
    SCOPED_TRACE(c.desktop);
    qputenv("XDG_CURRENT_DESKTOP", c.desktop);
    messages.clear();
    Options.MinState = 1;
    Options.ExitMode = 0;
    form->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(TrayIconShown());
    EXPECT_TRUE(form->isVisible()) << "the taskbar button stays";

    RestoreFromTray();
    Options.ExitMode = 1;
    Options.NoRUSure = true;
    ASSERT_TRUE(SleepExit());
    ExittoTaskbar();
    EXPECT_FALSE(TrayIconShown());
    EXPECT_TRUE(form->isVisible()) << "asleep without an icon it would be unreachable";
    EXPECT_TRUE(form->isMinimized());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("no notification area"));
    EXPECT_TRUE(messages[0].contains(c.told)) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(c.notTold)) << messages[0].toStdString();
    EXPECT_EQ(Options.MinState, 1) << "the player's choice is put back";

    // A second start wakes it, as the box says.
    App.StartupComplete = true;
    WakeIfAsleep();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    App.StartupComplete = false;
  }
  qputenv("XDG_CURRENT_DESKTOP", kept);
}

TEST_F(TrayAndGrey, SleepingHiddenWakesOnASecondStartWhereItWas) {
  Options.ExitMode = 2;
  Options.NoRUSure = true;
  App.LastWindowState = 0;
  ASSERT_TRUE(SleepExit());
  ExittoTaskbar();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Options.MinState, 0);

  App.StartupComplete = true;
  SetMousePointer(kPointerWait);  // asleep in the middle of a step
  WakeIfAsleep();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isMinimized());
  EXPECT_EQ(App.CurrentPointerCode, kPointerNormal) << "awake with the normal pointer";
}

TEST_F(TrayAndGrey, NoToTheSleepQuestionKeepsTheWindowAndClosesNoResults) {
  Options.ExitMode = 1;
  Game.ResultsWindowOpen = true;
  messageAnswer = 2;
  EXPECT_FALSE(SleepExit());
  EXPECT_FALSE(Game.ResultsWindowOpen);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(TrayAndGrey, GreyOutRestoresWhatItFound) {
  auto* enabled = new QPushButton("on", form.get());
  auto* disabled = new QPushButton("off", form.get());
  disabled->setEnabled(false);
  auto* running = new QTimer(form.get());
  auto* stopped = new QTimer(form.get());
  running->start(100000);
  const QIcon icon = form->windowIcon();

  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    Game.MustWait = busy;
    Game.CardActionBusy = busy;
    Scoring.AutoPlayActive = busy;  // automatic play keeps no other pointer from the wait shape
    App.CurrentPointerCode = kPointerNormal;
    GoGray(true);
    GoGray(true);  // a second call changes nothing
    EXPECT_TRUE(App.GreyedOut);
    EXPECT_EQ(App.CurrentPointerCode, kPointerWait);
    EXPECT_TRUE(Game.MustWait);
    EXPECT_TRUE(Game.CardActionBusy);
    EXPECT_FALSE(enabled->isEnabled());
    EXPECT_FALSE(running->isActive());
    EXPECT_NE(form->findChild<QWidget*>("GreyOverlay"), nullptr);

    GoGray(false);
    GoGray(false);
    EXPECT_FALSE(App.GreyedOut);
    EXPECT_EQ(Game.MustWait, busy) << "the busy flags come back as found";
    EXPECT_EQ(Game.CardActionBusy, busy);
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(running->isActive());
    EXPECT_FALSE(stopped->isActive());
    EXPECT_EQ(form->findChild<QWidget*>("GreyOverlay"), nullptr);
    EXPECT_EQ(form->windowIcon().cacheKey(), icon.cacheKey());
    Scoring.AutoPlayActive = false;
  }
}

TEST_F(TrayAndGrey, SleepingForASwitchGreysUntilTheWindowIsAway) {
  Options.ExitMode = 1;
  Options.NoRUSure = true;
  Commands.SwitchGame = 3;  // no linked program runs here
  ASSERT_TRUE(SleepExit());
  EXPECT_TRUE(App.GreyedOut);
  ExittoTaskbar();
  EXPECT_FALSE(App.GreyedOut) << "a sleeping game comes back in colour";
  Commands.SwitchGame = 0;
}

// The game's prompter, failing at the boxes of going to sleep as an
// unexpected failure of the box would.
class FailingSleepBoxes : public Prompter {
 public:
  explicit FailingSleepBoxes(Prompter& game) : game_(game) {}
  int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                  const QString& caption3, const QString& caption4, int defaultButton, const QString& title) override {
    if (title == "Exit and Sleep") throw ProgramError(5, "Invalid procedure call or argument");
    return game_.ShowMessage(text, icon, caption1, caption2, caption3, caption4, defaultButton, title);
  }
  void SetMessageResponder(Responder responder) override { game_.SetMessageResponder(std::move(responder)); }
  void CloseMessageBox() override { game_.CloseMessageBox(); }
  void PressMessageButton(int button) override { game_.PressMessageButton(button); }
  void ErrorMessage(int code) override { game_.ErrorMessage(code); }

 private:
  Prompter& game_;
};

// A failure while the game goes to sleep is reported under the sleep's own
// module, and the game stays awake.
TEST_F(TrayAndGrey, AFailureGoingToSleepIsReportedUnderTheSleepsLocation) {
  App.ContinueMode = true;
  Prompter& game = Prompts();
  FailingSleepBoxes failing(game);
  InstallPrompter(&failing);

  // The question before the sleep.
  Options.ExitMode = 1;
  Options.NoRUSure = false;
  EXPECT_FALSE(SleepExit()) << "no sleep after the failure";
  ASSERT_EQ(systemBoxes.filter("Unexpected Program Error|").size(), 1);
  EXPECT_TRUE(systemBoxes.last().contains("\r\nLocation: Winmin:SleepExit\r\n")) << systemBoxes.last().toStdString();

  // Where the desktop has no tray, the box that tells where the game sleeps.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    App.ErrorState = 0;
    systemBoxes.clear();
    Options.NoRUSure = true;
    ASSERT_TRUE(SleepExit());
    ExittoTaskbar();
    ASSERT_EQ(systemBoxes.filter("Unexpected Program Error|").size(), 1);
    EXPECT_TRUE(systemBoxes.last().contains("\r\nLocation: Winmin:ExittoTaskbar\r\n"))
        << systemBoxes.last().toStdString();
    EXPECT_TRUE(form->isVisible()) << "the window stays in view";
  }
  InstallPrompter(&game);
}

// Moves the button under the given caption to the top of the bar in the
// tool bar's own dialog.
void MoveToTop(QDialog& dialog, const QString& caption) {
  auto* current = dialog.findChild<QListWidget*>("lstCurrent");
  ASSERT_TRUE(current);
  const QList<QListWidgetItem*> found = current->findItems(caption, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << caption.toStdString();
  current->setCurrentItem(found[0]);
  while (current->currentRow() > 0) QTest::mouseClick(dialog.findChild<QPushButton*>("cmdUp"), Qt::LeftButton);
}

QString FirstButton() {
  const QList<QAction*> entries = ToolbarEntries();
  return entries.isEmpty() ? QString() : ButtonKey(entries.first());
}

// After a start asleep ("/S") the tool bar takes the player's arrangement
// at the first wake, which brings the window on screen; every other wake
// finds the bar as it was and reads nothing from the settings.
TEST_F(TrayAndGrey, OnlyTheFirstWakeOfAStartAsleepPutsTheToolBarsArrangementBack) {
  App.InstallFolder = DURAVOZO_DATA_DIR;
  Records.PlayerName = "Ann";
  LoadToolBar();
  ShowToolbar();
  SetCustomizeDialogRunner([](QDialog& d) { MoveToTop(d, "Exit"); });
  CustomizeToolbar();
  ASSERT_EQ(FirstButton(), "Exit");
  // The bar as built before the arrangement is put back.
  LoadToolbarButtons();
  ASSERT_EQ(FirstButton(), "New Game");
  Options.NoRUSure = true;
  App.StartupComplete = true;

  // A sleep by the player's choice, woken by a second start.
  Options.ExitMode = 2;
  ASSERT_TRUE(SleepExit());
  ExittoTaskbar();
  const int writes = platform::RegistryStore::instance().fileWrites();
  WakeIfAsleep();
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(FirstButton(), "New Game") << "the bar as it was";
  EXPECT_EQ(platform::RegistryStore::instance().fileWrites(), writes) << "nothing copied in the settings";

  // A start asleep.
  Options.ExitMode = 0;
  App.SleepStart = true;
  ASSERT_TRUE(SleepExit());
  ExittoTaskbar();
  WakeIfAsleep();
  QCoreApplication::processEvents();
  EXPECT_FALSE(App.SleepStart);
  EXPECT_EQ(FirstButton(), "Exit") << "the player's arrangement";
  App.StartupComplete = false;
}

}  // namespace
