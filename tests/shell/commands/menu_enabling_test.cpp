// Whole groups of menus and tool-bar buttons switched on and off by the
// program's state: automatic play, the card view, the shut-down, a game not
// yet dealt and an online game. Clicks go through the window system, so that
// a disabled menu, a disabled button or a modal box stops them as it stops
// the player.

#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/record_windows/switch_form.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "tests/shell/commands/commands_support.h"

namespace {

// Fixture for tests that set the state flags by hand, call the enabling functions directly and
// read back which items and buttons are enabled. The tool bar is loaded in SetUp because the tests
// look at its buttons as well as at the menus.
class MenuEnabling : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    App.InstallFolder = DURAVOZO_DATA_DIR;
    LoadToolBar();
  }
  static bool On(const char* item) { return ItemEnabled(item); }
  // The entry is used without a null check, so key must name a button that LoadToolBar has already
  // created.
  static bool ButtonOn(const char* key) { return ToolbarButton(key)->isEnabled(); }
  // EXPECT rather than ASSERT keeps the loop going, so one run names every item in the wrong
  // state.
  static void ExpectAll(std::initializer_list<const char*> items, bool enabled) {
    for (const char* item : items) EXPECT_EQ(On(item), enabled) << item;
  }
};

// At namespace scope the array behind an initializer_list lives as long as the list itself, so the
// tests can iterate over it at any time.
const std::initializer_list<const char*> kTopMenus = {"menuGame",      "menuPlayer",  "menuEdit",
                                                      "menuView",      "menuadmin",   "menuOnline",
                                                      "menuAssistant", "menuexplore", "menuHelp"};

TEST_F(MenuEnabling, AnOnlineGameClosesWhatWouldChangeTheGameUntilTheLinkCloses) {
  Online.OnlineGame = true;
  OnlineMenusEnable(false);
  ExpectAll(
      {"menuPlayer", "menuEdit", "menuadmin", "menuexplore", "menuRestartRound", "menuRestartgame", "menuDeal",
       "menuReplicate", "menututorial", "menuautostep", "menuAutoPlay", "menuPopPreferences", "menuPopChangeSkill"},
      false);
  // With the four menus closed above, these five make up kTopMenus. Game and Assistant stay open
  // although items inside them, such as menuDeal and menuAutoPlay, are closed one by one.
  ExpectAll({"menuGame", "menuView", "menuOnline", "menuAssistant", "menuHelp"}, true);
  for (const char* key : {"ChangePlayer", "New Game", "Preferences", "Restart Round"})
    EXPECT_FALSE(ButtonOn(key)) << key;
  Online.OnlineGame = false;
  OnlineMenusEnable(true);
  ExpectAll({"menuPlayer", "menuEdit", "menuadmin", "menuexplore", "menuDeal", "menuAutoPlay"}, true);
  for (const char* key : {"ChangePlayer", "New Game", "Preferences"}) EXPECT_TRUE(ButtonOn(key)) << key;
}

// EnableMenus and StartMenusEnabled(true) open menus and items in an offline game. Here OnlineGame
// is set before either runs, and neither may undo what the online game has closed; EnableMenus
// does bring the buttons back, but by the online rules.
TEST_F(MenuEnabling, DuringAnOnlineGameTheBusyEndAndTheStartLeaveTheMenus) {
  OnlineMenusEnable(false);
  Online.OnlineGame = true;
  DisableMenus();
  EnableMenus();
  ExpectAll(kTopMenus, false);
  EXPECT_TRUE(ButtonOn("OLDisc"));
  EXPECT_FALSE(ButtonOn("Online Host")) << "the online rules come back over the buttons";
  StartMenusEnabled(true);
  EXPECT_FALSE(On("menuDeal"));
}

TEST_F(MenuEnabling, TheStartButtonClosesTheGameItemsButNotSwitchingOrWatching) {
  StartMenusEnabled(false);
  ExpectAll(
      {"menuRestartRound", "menuRestartgame", "menuDeal", "menuReplicate", "menuHint", "menuAssist", "menuScoreTurns",
       "menuClearScoreboard", "menuSaveScoreboard", "menuReturnTurn", "menuautostep", "menudoctorhand", "menupophint",
       "menupopexplain", "menuPopChangeSkill", "menuonlinedirecthost", "menuolprefpanel"},
      false);
  // These three survive the waiting Start button while no cut for deal is pending. With
  // CutForDealState at 1 the same call closes them too, as the second round below checks.
  ExpectAll({"menuAutoPlay", "menuPlayerChange", "menuPopChangePlayers"}, true);
  for (const char* key : {"New Game", "Restart Game", "Restart Round", "OppSkill", "ChangePlayer"})
    EXPECT_FALSE(ButtonOn(key)) << key;
  Game.CutForDealState = 1;
  StartMenusEnabled(false);
  ExpectAll({"menuAutoPlay", "menuPlayerChange", "menuPopChangePlayers"}, false);
  // After the cut the online items take the state of the link: offline here.
  Game.CutForDealState = 0;
  StartMenusEnabled(true);
  ExpectAll({"menuonlinedirecthost", "menuonlinedirectguest", "menuOnlineSeek", "menuonlinestatus", "menuOnlinePrefs",
             "menuolprefpanel", "menuDeal", "menuAutoPlay"},
            true);
  // Chat, AutoPilot and disconnecting need a link, so opening the menus again must leave them off.
  ExpectAll({"menuonlinechat", "menuAutopilot", "menuonlinedisconnect"}, false);
  EXPECT_TRUE(ButtonOn("New Game"));
}

// With AccessClosed set, DisableMenus still takes effect but neither of the two opening calls
// does. The flag therefore has to be tested inside the opening functions; their callers do not
// check it.
TEST_F(MenuEnabling, AfterTheShutDownClosedAccessOnlyClosingWorks) {
  App.AccessClosed = true;
  DisableMenus();
  ExpectAll(kTopMenus, false);
  EnableMenus();
  OnlineMenusEnable(true);
  ExpectAll(kTopMenus, false);
  for (QAction* button : ToolbarEntries()) EXPECT_FALSE(button->isEnabled());
}

TEST_F(MenuEnabling, TheCardViewClosesEverythingUntilItCloses) {
  Layout.CardsOnTable = true;
  DisableMenus();
  EnableMenus();
  ExpectAll(kTopMenus, false);
  // The menus are opened by the EnableMenus call that follows. The earlier call, made while the
  // cards were on the table, was ignored and is not remembered.
  Layout.CardsOnTable = false;
  EnableMenus();
  ExpectAll(kTopMenus, true);
  EXPECT_TRUE(ButtonOn("Preferences"));
}

TEST_F(MenuEnabling, TheEndOfABusySpellOpensTheMenusAgain) {
  DisableMenus();
  Game.MustWait = Commands.MenuBusy = true;
  // No EnableMenus call follows: ClearMustWait itself has to open the menus and buttons that
  // DisableMenus closed.
  ClearMustWait();
  ExpectAll(kTopMenus, true);
  EXPECT_TRUE(ButtonOn("Help"));
}

// What a click of the player reaches while the program holds him off.
class HeldOff : public MenuEnabling {
 protected:
  void SetUp() override {
    MenuEnabling::SetUp();
    LayTable();
    form->show();
    ShowToolbar();
    // Clicks sent through the window system need a window that is really on the screen. A failed
    // ASSERT in SetUp also keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // Clicks the View menu's title on the menu bar and the tool bar's
  // Preferences button; true when either opened anything.
  bool ClickViewAndPreferences() {
    QMenuBar* bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuItem("menuView")).center());
    // Noted before the popup is closed, since afterwards nothing would show that it had opened. It
    // must be closed because an open popup would take the next click, which is meant for the tool
    // bar.
    const bool menuOpened = QApplication::activePopupWidget() != nullptr;
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    const int pages = int(preferencePages.size());
    QToolBar* tools = TheToolbar();
    QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(ToolbarButton("Preferences")).center());
    return menuOpened || preferencePages.size() != pages;
  }
};

// The control for the two tests below: it proves that the clicks land when nothing holds the
// player off, so a false there means refused and not missed.
TEST_F(HeldOff, TheClicksReachMenusAndButtonsOtherwise) { EXPECT_TRUE(ClickViewAndPreferences()); }

TEST_F(HeldOff, DuringAutoPlayNoMenuAndNoButtonCanBeChosen) {
  Records.PlayerName = "Bob";
  LoadPlayerScoreboard();
  SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
  Options.AutoStart = -1;
  StartRound(true);
  // MustWait counts as busy, and a busy program refuses menuAutoPlay, so it is cleared before the
  // item is chosen.
  Game.MustWait = false;
  SetAutoPlayerChooser([] { return AutoPlayerChoice{3, true, true}; });
  // Both flags start at the failing value. If the observer never runs during AutoPlay, the test
  // fails instead of passing unnoticed.
  bool clicked = true;
  bool menusOff = false;
  // Runs inside the Choose call below, while AutoPlay is under way. It clicks, then ends AutoPlay;
  // once a click has done nothing, later calls return at once.
  SetScenarioTrackObserver([&, this](int, int, int) {
    if (!Scoring.AutoPlayActive || !clicked) return;
    menusOff = !ItemEnabled("menuView") && !ItemEnabled("menuGame");
    clicked = ClickViewAndPreferences();
    EnactAutoPlay(false);
  });
  Choose("menuAutoPlay");
  // The observer refers to locals of this test and must be gone before they are. The other two
  // hooks are cleared so that they do not outlast the test.
  SetScenarioTrackObserver({});
  SetAutoPlayerChooser({});
  SetEndRoundResponder({});
  EXPECT_TRUE(menusOff);
  EXPECT_FALSE(clicked) << "a click on a menu or a button during AutoPlay did something";
  ExpectAll(kTopMenus, true);
}

TEST_F(HeldOff, WithAMessageBoxOpenNoMenuAndNoButtonCanBeChosen) {
  SetMessageResponder({});  // the real box, modal
  bool clicked = true;
  bool boxSeen = false;
  // ShowMessage does not return until the box is answered, so the clicks have to come from a timer
  // that fires in the box's own event loop.
  QTimer poll;
  poll.setInterval(20);
  int looks = 0;
  QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) {
      // Gives up after 250 looks of 20 ms, about five seconds without a modal box.
      if (++looks > 250) poll.stop();
      return;
    }
    // Stopped before the clicks, which may process events and could otherwise let the timer fire
    // again in the middle of them.
    poll.stop();
    boxSeen = true;
    clicked = ClickViewAndPreferences();
    // Answers "No", the second button, so that ShowMessage returns and the test can go on.
    PressMessageButton(2);
  });
  poll.start();
  ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, "Test");
  EXPECT_TRUE(boxSeen);
  EXPECT_FALSE(clicked) << "a click on a menu or a button behind the box did something";
}

}  // namespace
