// Every window and dialog of the game, opened the way the game opens it,
// with every visible, enabled button clicked where it is drawn: the widget
// under the button's centre must be the button. A frame, label or panel
// laid over a button makes it dead to the mouse while Tab and Space still
// work, which tests that press buttons in code never see.
//
// The windows are found from the sources: every window class the game
// declares must have been opened here, so that a new window cannot escape
// the check.

#include "support/clickable_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/chat.h"
#include "online/forum_client.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/system_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shell_control.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/emailer_form.h"
#include "shell/app/entry.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "shell/commands/online_commands.h"
#include "shell/commands/tips.h"
#include "shell/commands/toolbar.h"
#include "shell/preferences/colors_page.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/file_selector.h"
#include "shell/preferences/pref_neg_form.h"
#include "shell/preferences/screen_page.h"
#include "shell/record_windows/league_form.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/record_windows/switch_form.h"
#include "shell/window/main_form.h"
#include "shell/window/online_window.h"
#include "table/display/redraw.h"
#include "table/display/tutorial_panel.h"
#include "tests/support/test_support.h"

namespace {

// Windows that no command shows, with the reason.
const QHash<QString, QString> kNeverShown = {
    {"IconsForm", "the hidden work form that carries the timers and sockets"},
};

// The folders of the game's own code (the update manager has its own test).
const QStringList kGameFolders = {"src/platform", "src/foundation", "src/rules", "src/records",
                                  "src/online",   "src/table",      "src/shell"};

class EveryWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A test before may have asked the application to quit, which makes
    // every later modal loop return at once until the application's own
    // loop has run: it runs for a moment here.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    App.ContinueMode = true;
    QuickPlay();
    CopyTree(QString(DURAVOZO_DATA_DIR), App.InstallFolder);
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 600);
    LoadToolBar();
    ShowToolbar();
    CheckCanDoHTMLHelp();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Every window shows for real: nothing answers or works it in the
    // player's place but the sweep, which checks it and then closes it.
    platform::SetSystemBoxResponder({});
    SetMessageResponder({});
    SetEmailerHandler({});
    SetTipDialogRunner(nullptr);
    SetAboutBoxRunner(nullptr);
    SetCustomizeDialogRunner({});
    SetConfigDriver({});
    SetRecordWindowDriver({});
    SetCommFormRunner({});
    sweep = std::make_unique<WindowSweep>();
    sweep->Keep(form.get());
  }
  void TearDown() override {
    sweep.reset();
    SetSelectorDriver({});
    SetColorDialogDriver({});
    SetLocalAddressProbe({});
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }

  // Checks a window that the test works itself, and keeps the sweep off it meanwhile.
  void Look(QWidget& window) {
    sweep->Keep(&window);
    QTest::qWait(0);
    faults << UnreachableButtons(&window, &buttons);
    kinds.insert(WindowKind(&window));
  }

  // The online window in each of its modes and states.
  void OnlineWindowStates() {
    const QString forum = root() + "/forum";
    QDir().mkpath(forum);
    for (const QString name : {"192d0d2d15c54001XAnne.cbh", "198d51d100d7c54001XBob Smith.cbh"})
      touch(forum + "/" + name);
    Options.OnlinePrivate = 1;
    Options.PrivateServer = forum;
    Options.OnlineName = "Hank";
    Options.OnlineDirectHost = "192.0.2.15";
    SetLocalAddressProbe([] { return QString("192.0.2.44"); });
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    Forum.HostPort = probe.serverPort();
    probe.close();

    SetCommFormRunner([this](CommForm& w) {
      Look(w);
      w.close();
    });
    ClickOnlineDirectGuest();
    SetCommFormRunner([this](CommForm& w) {
      QTest::qWait(50);
      Look(w);  // the list, with a host chosen
      ClickWhereDrawn(w.BeHost);
      Look(w);  // waiting as host: Withdraw and Hide
      ClickWhereDrawn(w.StopDiscon);
      Look(w);  // withdrawn: the list again
      w.close();
    });
    ClickOnlineFind();
    FTPClose();
    Online.OnlineGame = true;
    Online.OnlineRole = 1;
    SetCommFormRunner([this](CommForm& w) {
      Look(w);
      ClickWhereDrawn(w.StopDiscon);
    });
    ClickOnlineChat();
    Online.OnlineGame = false;
    Online.OnlineRole = 0;
    SetCommFormRunner({});
    CloseCommForm();
  }

  // The preferences window at each of its pages, and the two windows it opens.
  void PreferencePages() {
    for (int page = 0; page < kPageCount; ++page) {
      Config.PrefPanel = static_cast<short>(page);
      Config.PrefPanelNode = Config.PrefPanelNodes[page];
      SetConfigDriver([this](ConfigForm& w) {
        Look(w);
        ClickWhereDrawn(w.CancelButton());
      });
      ShowConfigWindow();
    }
    SetConfigDriver({});
    SetSelectorDriver([this](SelectorForm& w) {
      Look(w);
      ClickWhereDrawn(w.CancelButton());
    });
    GetFileSpec("Custom Card Back", kPictureFilter, QString());
    SetColorDialogDriver([this](QColorDialog& w) {
      Look(w);
      w.reject();
    });
    GetNewColor(0x008000, 0);
  }

  // The player selector in each of its tasks, and with its name box open.
  void PlayerSelector() {
    SetRecordWindowDriver([this](QDialog& w) {
      Look(w);
      auto* selector = dynamic_cast<SwitchForm*>(&w);
      if (selector && selector->cmdAdd->isVisible() && selector->cmdAdd->isEnabled()) {
        ClickWhereDrawn(selector->cmdAdd);
        Look(w);
      }
    });
    for (const int mode : {1, 3, 99}) {
      Records.SwitchFormMode = mode;
      ShowSwitchForm();
    }
    ShowSkillWindow();
    SetRecordWindowDriver({});
  }

  // The main window with its tool bar, with the claim buttons of the play
  // and with the tutorial's panel.
  void MainWindowStates() {
    Look(*form);
    Game.NewGamePending = false;
    Game.GameNumber = Game.RoundNumber = 1;
    Game.RoundPhase = kPhasePlay;
    Game.PlayStatus = kStatusPlayerActs;
    Game.WhoseTurn = kPlayerSide;
    Game.PlayedCount = 1;
    Game.PlayedPile[1] = CardCode(51);
    Game.CountStart = 1;
    RedrawDisplay();
    ASSERT_TRUE(form->picScoreButts->isVisible()) << "the claim buttons show in the play";
    Look(*form);
    Scoring.TutorialMode = true;
    TryTutorialUnderbar();
    ShowUnderbarCommentary("The tutorial's commentary.", "Its notes.", false);
    EnableUnderbarButtons(true);
    Look(*form);
    TakeDownTutorialPanel([] {});
    Scoring.TutorialMode = false;
  }

  std::unique_ptr<MainForm> form;
  std::unique_ptr<WindowSweep> sweep;
  QStringList faults;
  QSet<QString> kinds;
  int buttons = 0;
};

TEST_F(EveryWindow, EveryVisibleButtonIsReachedByAClickAtItsCentre) {
  MainWindowStates();
  ShowMessage("One button.", 2, "OK", "", "", "", 1, "Duravozo");
  ShowMessage("Four buttons.", 3, "Yes", "No", "Cancel", "Help", 1, "Duravozo");
  ShowMessage("Now playing: nothing.", 4, "OK", "", "", "", 1, "Music Status");
  // A step of the tutorial where its panel has no room comes in a box of its own.
  Scoring.TutorialMode = true;
  ShowMessage("A step of the tutorial.", 0, "Help", "Stop", "Next >>", "", 3, "Duravozo Tutorial");
  Scoring.TutorialMode = false;
  platform::SystemBox("A box of the system.", "Duravozo", platform::BoxIcon::Warning, {"Yes", "No"}, 0);
  Shell().ShowEndRoundBox("Round Over", "You lead by 5 points.", true, "Replay Round", [](int) { return true; });
  DisplayTip();
  ShowAboutBox();
  ShowSplash();
  CloseSplash();
  ShowHelp("1022");
  // The game's own reader of a text file, where the desktop has none.
  ASSERT_TRUE(ShowTextFile(touch(root() + "/readcrib.txt", "Version 2008\r\n")));
  CustomizeToolbar();
  ShowEmailer(3);
  ShowScoreboard();
  ShowLeagueTable();
  ShowReturnToTurn();
  RunPrefNeg();
  PlayerSelector();
  OnlineWindowStates();
  PreferencePages();
  sweep->Sweep();

  faults << sweep->Faults();
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

  kinds.unite(sweep->KindsSeen());
  QStringList missing;
  for (const QString& kind : DeclaredWindowKinds(kGameFolders))
    if (!kinds.contains(kind) && !kNeverShown.contains(kind)) missing << kind;
  missing.sort();
  EXPECT_TRUE(missing.isEmpty()) << "windows of the game that this test does not open: "
                                 << missing.join(", ").toStdString();
  EXPECT_GE(buttons + sweep->ButtonsChecked(), 300) << "the windows' buttons were looked at";
}

}  // namespace
