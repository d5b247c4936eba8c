/*
 * Builds the main window's menus from lists of Item records, answers their clicks, and lets other
 * code read or change a menu item by its object name. CreateMenus passes each list to AddMenu,
 * which turns the records into QActions and connects a drop-down step, run as the menu opens, and
 * a click step for a chosen item. Click handlers run under TrapVoid, and those made with BusyClick
 * ask CommandRefused first. Lookups go through gMenuForm, so CreateMenus has to run before
 * MenuItem and the setters built on it can find anything. The names given to the items are
 * therefore a contract: start-up code shows hidden items by these same strings.
 */
#include "shell/window/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/safe_mode.h"
#include "online/peer_events.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/engine/session.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/app/sleep.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/diagnostic.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/help.h"
#include "shell/commands/menu_state.h"
#include "shell/commands/online_commands.h"
#include "shell/commands/player_commands.h"
#include "shell/commands/tips.h"
#include "shell/commands/update_commands.h"
#include "shell/preferences/config_state.h"
#include "shell/record_windows/restart_form.h"
#include "shell/record_windows/round_details.h"
#include "shell/record_windows/switch_players.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/display/backgrounds.h"
#include "table/display/cards_on_table.h"
#include "table/display/redraw.h"

namespace {

// Dynamic property that carries a help topic number on item actions and menu actions alike. A
// value of 0 means no topic, the same answer HelpTopicOf gives for an action that lacks the
// property.
const char* const kHelpTopic = "HelpContextID";

// The menus in the order the window declares them: the nine of the bar, then
// the two that only pop up.
const char* const kMenuNames[] = {"menuGame",    "menuOnline", "menuPlayer", "menuEdit",  "menuView", "menuAssistant",
                                  "menuexplore", "menuadmin",  "menuHelp",   "menupopup", "mPopupSys"};

// One item as the window declares it; a caption "-" makes a separator.
struct Item {
  // Becomes the QAction's object name, the key MenuItem searches by. Numbered families put the
  // index in the name, as in "menupref(3)".
  QString name;
  QString caption;
  bool visible = true;
  bool enabled = true;
  // 0 sends F1 on to the menu's own topic or page.
  int topic = 0;
  // Left empty for separators; AddMenu then connects nothing to the action.
  std::function<void()> click;
};

// Runs a handler under the error idiom, located as the window's own handler.
std::function<void()> Handler(const QString& location, std::function<void()> body) {
  // Both arguments are captured by value, because the returned function outlives this call and
  // runs at each click. The UTF-8 copy of the location is a temporary that lasts until TrapVoid
  // returns, so the pointer to it stays valid while the body runs.
  return [location, body] { TrapVoid(Loc(location.toUtf8().constData()), body); };
}

// A handler whose item has the busy test before its command.
std::function<void()> Busy(const QString& location, std::function<void()> body) {
  // The refusal test sits inside the trapped body and is made at the moment of the click, not when
  // the menu is built. A refused command simply returns.
  return Handler(location, [body] {
    if (CommandRefused()) return;
    body();
  });
}

Item Sep(const char* name, bool visible = true) { return {name, "-", visible, true, 0, {}}; }

// An item whose handler is "<name>_Click" (most are).
Item Click(const char* name, const char* caption, std::function<void()> body, int topic = 0) {
  // The error location is derived from the item's name: "menuHint" reports as
  // "Duravozo:menuHint_Click". Items whose location is spelled differently from their name, such
  // as menuDeal with "MenuDeal_Click", are written out as full records instead.
  return {name, caption, true, true, topic, Handler(QString("Duravozo:") + name + "_Click", std::move(body))};
}
Item BusyClick(const char* name, const char* caption, std::function<void()> body, int topic = 0) {
  return {name, caption, true, true, topic, Busy(QString("Duravozo:") + name + "_Click", std::move(body))};
}

// Stays null where the desktop has no notification area, and becomes null again when the window
// that owns the icon is destroyed, so users of it test it first.
QPointer<QSystemTrayIcon> gTray;
// The window whose menus the lookups search: the one built last.
QPointer<MainForm> gMenuForm;

const char* const kHelpPage = "HelpPage";

// Each menu's own help page, by name ("Online menu" is "Online_menu.html").
struct MenuPage {
  const char* menu;
  const char* page;
};
const MenuPage kMenuPages[] = {
    {"menuGame", "Game menu"},        {"menuOnline", "Online menu"}, {"menuPlayer", "Player menu"},
    {"menuEdit", "Preferences menu"}, {"menuView", "View menu"},     {"menuAssistant", "Assist menu"},
    {"menuexplore", "Explore menu"},  {"menuadmin", "Admin menu"},   {"menuHelp", "Help menu"},
    {"menupopup", "Popup menu"},      {"mPopupSys", "Tray sleep"},
};

// The help topic of a highlighted item: its own number, else its menu's
// number, else its menu's page.
QString HelpTopicFor(const QAction* item, const QAction* menu) {
  // A null item, as when nothing is highlighted, counts as topic 0 and falls through to the menu.
  // For example, "&Suggest Hint" has topic 0 and so has the Assist menu, so the result is the page
  // "Assist menu"; over "&Explain Options" it is "1004".
  if (const int topic = HelpTopicOf(item)) return QString::number(topic);
  if (const int topic = HelpTopicOf(menu)) return QString::number(topic);
  return menu ? menu->property(kHelpPage).toString() : QString();
}

// F1 over a highlighted item or menu opens help at its topic; an item without
// a topic opens its menu's topic or page, and without either the help contents.
class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The type is tested before the cast, since only a key event may be read as QKeyEvent.
    // Returning false passes other events on to the menu, while the true at the end keeps F1 from
    // being handled a second time.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    QString topic;
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      topic = HelpTopicFor(menu->activeAction(), menu->menuAction());
    } else if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
      // On the bar the highlighted entry is itself a menu's action, so it serves as both item and
      // menu.
      topic = HelpTopicFor(bar->activeAction(), bar->activeAction());
    }
    ShowHelp(topic.isEmpty() ? QString("Introduction") : topic);
    return true;
  }
};

// A menu of the bar stays open while the game goes on: dropped down while
// the game pumped its events (busy), it may be chosen from once the game is
// idle again, and the other way round. Its item is then judged by the busy
// test (`busyTest`, the one its drop-down makes) as things stand when it is
// chosen, so that a command is neither refused once the game is idle nor
// carried out inside a wait.
QMenu* AddMenu(MainForm* form, QMenuBar* bar, const char* name, const char* caption, int topic,
               std::function<void()> dropDown, const std::vector<Item>& items, QObject* helpKeys,
               void (*busyTest)() = nullptr) {
  // The parent owns the menu: the bar where there is one, else the window. Either way the menu and
  // its actions are descendants of the window, which is what lets MenuItem find them.
  auto* menu = new QMenu(caption, bar ? static_cast<QWidget*>(bar) : static_cast<QWidget*>(form));
  menu->setObjectName(name);
  // The menu's action gets the same name as the menu because lookups search for QActions; MenuOf
  // then reaches the menu through its action.
  menu->menuAction()->setObjectName(name);
  menu->menuAction()->setProperty(kHelpTopic, topic);
  for (const MenuPage& page : kMenuPages)
    if (qstrcmp(page.menu, name) == 0) menu->menuAction()->setProperty(kHelpPage, QString(page.page));
  menu->installEventFilter(helpKeys);
  // One flag per menu, shared by the opening connection and all the item connections, hence the
  // shared pointer: it must survive this function. Each opening overwrites it.
  auto droppedInPump = std::make_shared<bool>(false);
  if (busyTest) QObject::connect(menu, &QMenu::aboutToShow, menu, [droppedInPump] { *droppedInPump = App.InDoEvents; });
  // Connected after the flag's own connection, and Qt calls slots in the order they were
  // connected, so the flag holds the state at the moment of opening, before the drop-down step can
  // change anything.
  if (dropDown) QObject::connect(menu, &QMenu::aboutToShow, menu, dropDown);
  for (const Item& item : items) {
    auto* action = new QAction(item.caption == "-" ? QString() : item.caption, menu);
    action->setObjectName(item.name);
    action->setSeparator(item.caption == "-");
    action->setVisible(item.visible);
    action->setEnabled(item.enabled);
    action->setProperty(kHelpTopic, item.topic);
    if (item.click && busyTest) {
      QObject::connect(action, &QAction::triggered, action, [droppedInPump, busyTest, click = item.click] {
        // Dropped down in a wait and chosen when idle, the flag is true and the test is made
        // again; dropped down when idle and chosen in a wait, InDoEvents is true and it is made
        // again too. With neither, the drop-down's answer still stands. The test has to come
        // before click(), which may ask CommandRefused.
        if (*droppedInPump || App.InDoEvents) busyTest();
        click();
      });
    } else if (item.click) {
      QObject::connect(action, &QAction::triggered, action, item.click);
    }
    menu->addAction(action);
  }
  // Without a bar the menu exists only to be popped up by other code.
  if (bar) bar->addMenu(menu);
  return menu;
}

// ---- Handlers with more than one call --------------------------------------

void RestartRoundItem() {
  // In the first round the restart command is called directly; from the second round on, the
  // player is shown the return-to-turn window, with RestartMode set beforehand.
  if (Game.RoundNumber == 1) {
    ClickmenuRestartRound(false);
    return;
  }
  Records.RestartMode = 2;
  ShowReturnToTurn();
}

// The Preferences menu's page items, in the order of their captions. Each
// has an access key of its own, and none is that of the reset item
// ("Pre&ferences"); nineteen pages leave some no better letter than one
// inside the word.
struct PrefPage {
  const char* caption;
  int page;
};
const PrefPage kPrefPages[19] = {
    {"&Animation Preferences", 5}, {"&Card Preferences", 2},        {"Card&Back Preferences", 3},
    {"Co&lor Preferences", 1},     {"&Dealing Preferences", 4},     {"&Game Preferences", 9},
    {"&Message Preferences", 10},  {"Microp&hone Preferences", 19}, {"Mo&use Preferences", 17},
    {"Mus&ic Preferences", 7},     {"&Online Preferences", 15},     {"Opponen&t Preferences", 12},
    {"Pla&yer Preferences", 11},   {"&QuickSet Preferences", 16},   {"&Rule Preferences", 13},
    {"Scori&ng Preferences", 14},  {"Scr&een Preferences", 0},      {"&Sound Preferences", 6},
    {"S&peech Preferences", 8}};

void PrefPageItem(int index) {
  TrapVoid(Loc("Duravozo:menupref_Click", index), [&] {
    // Position and page number are different things: item 0, "&Animation Preferences", opens page
    // 5, and item 3, "Co&lor Preferences", opens page 1. An index outside 0 to 18 leaves the last
    // chosen page in place. The node is read after the page is set, since it is looked up by that
    // page.
    if (Game.MustWait) return;
    if (index >= 0 && index < 19) Config.PrefPanel = static_cast<short>(kPrefPages[index].page);
    Config.PrefPanelNode = Config.PrefPanelNodes[Config.PrefPanel];
    ClickmenuConfigure();
  });
}

// A player item: its caption is "Switch To "<name>"".
void PlayerNameItem(int index) {
  TrapVoid(Loc("Duravozo:menuplayname_Click", index), [&] {
    if (CommandRefused()) return;
    // The name is cut from the caption by position: "Switch To " and the opening quote take 11
    // characters, so Switch To "Ann" leaves Ann" and the chop removes the closing quote. The
    // access mark has to go first, because an ampersand would stay in the name or shift the cut. A
    // change to the caption's wording must be matched here.
    QString name = WithoutAccessMark(ItemCaption(QString("menuplayname(%1)").arg(index))).mid(11, 99);
    name.chop(1);
    NoteNextPlayerName(name);
    ChangePlayers(100);
  });
}

// A linked program of the suite: this session ends (or sleeps) and hands over.
void SwitchItem(int program) {
  TrapVoid(Loc("Duravozo:menuSwitchGame_Click", program), [&] {
    Commands.SwitchGame = program;
    NoteSwitchPlayerName(Records.PlayerName);
    clickmenuQuit();
  });
}

void StartAutoPlay(bool autoPlayMode, bool tutorialMode) {
  // Tutorial passes false and true, AutoPlay true and false. The mode is chosen before play is
  // enacted; AutoStep does not use this function because it writes a backup between the two steps.
  ChooseAutoPlayMode(autoPlayMode, tutorialMode);
  EnactAutoPlay(true);
}

void AutoPilotItem() {
  // The caption is its own toggle: it flips according to the text it shows, not according to
  // AutoPlayMode. Both strings must therefore stay identical to the caption declared in
  // OnlineItems, access mark included.
  SetItemCaption("menuAutopilot", ItemCaption("menuAutopilot") == "&AutoPilot" ? "&AutoPilot Off" : "&AutoPilot");
  OnlineAutoLoop(!Scoring.AutoPlayMode);
}

void ReinstateSpeechCheck() {
  const QString title = "Speech System Recognition";
  // The result 1 is the first button, "Yes"; any other answer leaves the stored state alone.
  if (ShowMessage("Do you wish to reinstate Speech Recognition detection on this system?", 3, "Yes", "No", "", "", 1,
                  title) != 1)
    return;
  // GuardedSpeechRecCheck reads this value at the next start and skips the probe from 2 upwards,
  // so 0 lets it run again. App.SprecCheckState is not touched, so nothing changes in the present
  // session.
  IniWrite("", "CheckSprec", 0, 99);
  ShowMessage("Detection is reinstated for when you next run this program.", 3, "OK", "", "", "", 1, title);
}

void DiagnosticItem() {
  App.DiagnosticFile = App.UserFilesFolder + "/cribdiag.txt";
  ClickmenuDiag(false);
}

// The pop-up menu's Play item holds the busy state for the time of the play.
void PopupDiscardItem() {
  // This test must come before the guard below is made: returning after it would clear the busy
  // state of a step that somebody else has under way.
  if (Game.MustWait) return;
  NoteStepUnderWay(true);
  // The destructor clears the busy state on each way out, also when the discard throws to the
  // surrounding TrapVoid. Without it an error would leave the game marked as busy.
  struct Clear {
    ~Clear() { ClearMustWait(); }
  } clear;
  ClickmenuDiscard();
}

void TrayTerminateItem() {
  // The icon is hidden and the event queue given a turn before the termination starts, so that the
  // hiding can be processed while the program still runs.
  if (gTray) gTray->hide();
  GoDoEvents();
  Commands.SwitchGame = -1;
  ClickmenuTerminate();
}

// ---- The menus -------------------------------------------------------------

std::vector<Item> GameItems() {
  std::vector<Item> items = {
      {"menuRestartRound", "&Replay This Round/Hand", true, true, 0,
       Busy("Duravozo:menuRestartRound_Click", RestartRoundItem)},
      Click("menuRestartgame", "Replay This &Game", ClickmenuRestartGame),
      Sep("nonesuch6"),
      {"menuDeal", "&Start New Game", true, true, 1022, Handler("Duravozo:MenuDeal_Click", ClickmenuDeal)},
      Click("menuReplicate", "Replicate &Previous Game", ClickmenuReplicate),
      Sep("dumdum111", false),
  };
  // The linked programs of the suite; start-up shows those it finds.
  for (int program = 1; program <= 7; ++program) {
    // The names must match those ShowLinkedPrograms builds at start-up: it shows an item, and the
    // separator "dumdum111" with it, when that program is installed. Until then they stay hidden.
    // No Handler is wrapped round the click because SwitchItem traps errors itself.
    const QString name = QString("menuSwitchGame(%1)").arg(program);
    items.push_back(
        {name, QString("Linked Program &%1").arg(program), false, true, 0, [program] { SwitchItem(program); }});
  }
  items.push_back(Sep("nonesuch56"));
  Item terminate = Click("menuTerminate", "Ter&minate", ClickmenuTerminate);
  terminate.visible = false;
  items.push_back(terminate);
  items.push_back(Click("MenuQuit", "E&xit", clickmenuQuit, 1022));
  return items;
}

std::vector<Item> OnlineItems() {
  // The items that open or change a connection have the busy test; chat, AutoPilot, status and
  // disconnect go straight to their commands, with no test made here.
  return {
      BusyClick("menuolprefpanel", "&Online Preferences", [] { OpenPrefPage(15); }),
      BusyClick("menuOnlinePrefs", "&Preference Alignment", ClickOnlinePrefs),
      Sep("dx21"),
      BusyClick("menuonlinedirecthost", "Direct &Host", ClickOnlineDirectConnect),
      BusyClick("menuonlinedirectguest", "Direct &Guest", ClickOnlineDirectGuest),
      Sep("dumm419"),
      BusyClick("menuOnlineSeek", "&Find A Partner", ClickOnlineFind),
      Sep("ddd111"),
      Click("menuonlinechat", "&Chat Window", ClickOnlineChat),
      Sep("ddd444"),
      Click("menuAutopilot", "&AutoPilot", AutoPilotItem),
      Click("menuonlinestatus", "&Show Status", ClickOnlineStatus),
      Sep("dxm77"),
      Click("menuonlinedisconnect", "&Disconnect", ClickOnlineDisconnect),
  };
}

std::vector<Item> PlayerItems() {
  std::vector<Item> items = {Click("menuchangename", "Change &Name", clickmenuchangename), Sep("none444")};
  // Twelve slots with a placeholder caption. PlayerNameItem takes the player's name from the
  // caption at the click, so a slot is of use only once its caption has the "Switch To" form.
  for (int k = 1; k <= 12; ++k)
    items.push_back({QString("menuplayname(%1)").arg(k), "menuplayname", true, true, 0, [k] { PlayerNameItem(k); }});
  items.push_back(Sep("none123"));
  items.push_back(Click("menuPlayerChange", "Add/&Remove Player", ClickmenuPlayerChange, 1007));
  items.push_back(Sep("nonesuch33"));
  items.push_back(Click("menuSaveScoreboard", "&Save Scoreboard", ClickmenuSaveScoreboard, 1022));
  items.push_back(Click("menuClearScoreboard", "Reset Score&board", ClickmenuClearScoreboard));
  items.push_back(Sep("dumrt"));
  items.push_back(BusyClick("menuReturnTurn", "Undo &Previous Turn", ClickmenuReturnTurn));
  return items;
}

std::vector<Item> PreferenceItems() {
  std::vector<Item> items;
  // The number in the item's name is its position in kPrefPages, not the page it opens. The count
  // 19 also appears in the table's size and in PrefPageItem's range test, so all three change
  // together.
  for (int k = 0; k < 19; ++k)
    items.push_back({QString("menupref(%1)").arg(k), kPrefPages[k].caption, true, true, 0, [k] { PrefPageItem(k); }});
  items.push_back(Sep("nonesuch"));
  items.push_back(BusyClick("menusaferestore", "&Restore Pre-\"Safe Mode\" Preferences", clickmenuSafeRestore));
  items.push_back(BusyClick("menuregreset", "Reset &Default Preferences", ClickMenuResetReg));
  return items;
}

std::vector<Item> ViewItems() {
  // Starts disabled, while its counterpart in the pop-up menu, menuPopPlaying, starts hidden.
  Item music = Click("menuMusicNowPlaying", "&Music Status", clickmenuMusicNowPlaying);
  music.enabled = false;
  return {
      Click("menuScoreTurns", "&Points Details", ShowRoundDetails),
      Sep("dumag12"),
      Click("menuReviewDiscards", "Review Disc&ards", ClickmenuReviewDiscards),
      Sep("dummy136"),
      {"menuScorerounds", "&Round Scores", true, true, 1043,
       Handler("Duravozo:menuScoreRounds_Click", ClickmenuScoreRounds)},
      {"MenuScoreBoard", "&Game Scores", true, true, 1043,
       Handler("Duravozo:menuScoreBoard_Click", ClickmenuScoreboard)},
      Sep("nonesuch17"),
      Click("menuLeague", "&League Table", ClickmenuLeague, 1043),
      Click("menuHallOfFame", "&Hall Of Fame", ClickmenuHallOfFame, 1043),
      Sep("dummy66"),
      music,
      Sep("dummy93"),
      Click("menuenabletoolbar", "Hide &Toolbar", clickmenuEnableToolbar),
      Sep("dumd001"),
      Click("menuRefreshDisplay", "Refresh &Display",
            [] {
              ClearDisplay(kClearWholeWindow);
              RedrawDisplay();
            }),
  };
}

std::vector<Item> AssistItems() {
  return {
      BusyClick("menututorial", "&Tutorial", [] { StartAutoPlay(false, true); }),
      Sep("dummy654"),
      Click("menuAssist", "&Explain Options", ClickmenuAssist, 1004),
      Click("menuHint", "&Suggest Hint", ClickmenuHint),
      Sep("dummy67"),
      BusyClick("menuautostep", "AutoSte&p",
                [] {
                  // The backup is written after the mode is chosen and before play is enacted, so
                  // it is made before this command sets any play going.
                  ChooseAutoPlayMode(false, false);
                  WriteBackup(3);
                  EnactAutoPlay(true);
                }),
      BusyClick(
          "menuAutoPlay", "&AutoPlay", [] { StartAutoPlay(true, false); }, 1034),
  };
}

std::vector<Item> ExploreItems() {
  Item doctor = BusyClick("menudoctorhand", "Doctor Player &Hand", [] { ShowCardsOnTable(true, kOpenCardsView); });
  doctor.enabled = false;
  return {doctor,
          Sep("dm56"),
          {"menuswitch", "S&wap Cards", true, true, 1022, Handler("Duravozo:menuSwitch_Click", ClickmenuSwitch)}};
}

std::vector<Item> AdminItems() {
  Item old = Click("menuoldinstall", "Old Install Files", clickmenuOldInstalls);
  old.visible = false;
  Item train = Click("menuspeechtrain", "Speech Recognition &Training", SAPI5Train);
  train.visible = false;
  // Hidden until the first tick of Timer2 finds the recognizer check's state above 1; it then
  // shows this item and the "dumspeechin" separator by name, so neither may be renamed here alone.
  Item check = Click("menuspreccheck", "Reinstate Speech Recognition Check", ReinstateSpeechCheck);
  check.visible = false;
  return {
      BusyClick("menuUpdater", "Check For &Updates", ClickMenuUpdate),
      old,
      Sep("menureknockdiv"),
      BusyClick("menudiag", "&Create Diagnostic File", DiagnosticItem),
      BusyClick("menuprefback", "Create &Preferences Backup", [] { ExportReg(kExportBackupAndTell); }),
      Sep("dumspeechin", false),
      train,
      check,
  };
}

std::vector<Item> HelpItems() {
  return {
      Click("menushowtips", "&Tip Of The Day", clickmenuShowTips),
      Sep("tipdum"),
      Click("menuHelpContents", "Help &Contents", clickmenuHelpContents),
      Click("menuHelpTopics", "Help &Index", ClickmenuHelpTopics),
      Sep("ecdu6"),
      Click("menuuserguide", "&User Guide (Printable)", ClickMenuUserGuide),
      Sep("nonesuch3"),
      Click("menuReadMe", "&Revision History", ClickmenuReadMe),
      Click("menuReadLarks", "ReadMe &File", ClickmenuReadLarks),
      Sep("ecdu5"),
      Click("menuHomePage", "&Larkmoor Home Page", ClickmenuHomePage),
      Click("menuemailsupp", "Send &Email To Larkmoor Games", clickmenuemailLarkmoor),
      Sep("dum44"),
      {"MenuAbout", "&About Duravozo", true, true, 1016,
       Handler("Duravozo:menuAbout_Click",
               [] {
                 Commands.AboutMode = true;
                 ShowAboutBox();
               })},
  };
}

std::vector<Item> PopupItems() {
  // The pop-up's items repeat commands of the bar under names of their own. The names must differ,
  // because MenuItem returns a single action for a name and a setter would otherwise reach only
  // one of the two.
  Item playing = Click("menuPopPlaying", "Music Status", clickmenuMusicNowPlaying);
  playing.visible = false;
  return {
      Click("menuDiscard", "Discard", PopupDiscardItem),
      Sep("discdummy"),
      Click("menuPopPreferences", "Preferences...", ClickmenuConfigure),
      playing,
      Sep("dummy5555"),
      Click("menupopexplain", "Explain Options", ClickmenuAssist),
      Click("menupophint", "Suggest Hint", ClickmenuHint),
      Sep("dum7690"),
      Click("menuPopChangePlayers", "Add/S&witch Player...", ClickmenuPlayerChange),
      Click("menuPopChangeSkill", "Change Skill", clickmenuChangeSkill),
      Sep("dummy212"),
      Click("menuPopMeldDetails", "Points Details", ShowRoundDetails),
      Click("menuPopRoundScoreboard", "Round Scores", ClickmenuScoreRounds),
      Click("menuPopGameScoreboard", "Game Scores", ClickmenuScoreboard),
      Sep("dummy664"),
      Click("menuPopHelp", "Help", clickmenuHelpContents),
      Click("menupopquit", "Exit", clickmenuQuit),
  };
}

std::vector<Item> TrayItems() {
  return {Click("mPopRestore", "&Restore", RestoreFromTray), Sep("stdum"),
          Click("mPopExit", "&Terminate", TrayTerminateItem)};
}

// Each drop-down under the error idiom of the menu's own handler.
std::function<void()> DropDown(const char* location, void (*procedure)()) { return Handler(location, procedure); }

}  // namespace

// The page is used directly as an index into PrefPanelNodes, so callers must pass a page that
// exists there; unlike PrefPageItem, this takes a page number and not a menu position.
void OpenPrefPage(int page) {
  Config.PrefPanel = static_cast<short>(page);
  Config.PrefPanelNode = Config.PrefPanelNodes[page];
  ClickmenuConfigure();
}

void CreateMenus(MainForm* form) {
  TrapVoid(Loc("Duravozo:CreateMenus"), [&] {
    // Set before any menu is built, because the lookups further down in this same function already
    // depend on it.
    gMenuForm = form;
    QMenuBar* bar = form->menuBar();
    bar->setObjectName("MenuBar");
    // A single filter serves the bar and all the menus, and the bar owns it. It is also installed
    // on the bar itself, so that F1 works while an entry is highlighted with its menu still
    // closed.
    auto* helpKeys = new HelpKeyFilter(bar);
    bar->installEventFilter(helpKeys);
    AddMenu(form, bar, "menuGame", "&Game", 1022, DropDown("Duravozo:menuGame_Click", ClickmenuGame), GameItems(),
            helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuOnline", "&Online", 0, DropDown("Duravozo:menuonline_Click", CheckOnlineMenu),
            OnlineItems(), helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuPlayer", "&Player", 0, DropDown("Duravozo:menuPlayer_Click", ClickmenuPlayer),
            PlayerItems(), helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuEdit", "Pre&ferences", 0,
            Handler("Duravozo:menuEdit_Click",
                    [] {
                      // Renamed at each opening, so the caption follows a change of player; the
                      // caption given in PreferenceItems only stands until then.
                      SetItemCaption("menuregreset", "Reset Pre&ferences for " + Records.PlayerName);
                      ClickmenuEdit();
                    }),
            PreferenceItems(), helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuView", "&View", 0, DropDown("Duravozo:menuView_Click", ClickmenuView), ViewItems(),
            helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuAssistant", "&Assist", 0, DropDown("Duravozo:menuAssistant_Click", ClickmenuAssistant),
            AssistItems(), helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuexplore", "E&xplore", 0, DropDown("Duravozo:menuexplore_Click", CheckExploreMenu),
            ExploreItems(), helpKeys, ComputeMenuBusy);
    AddMenu(form, bar, "menuadmin", "Ad&min", 0,
            Handler("Duravozo:menuAdmin_Click",
                    [] {
                      ComputeMenuBusy();
                      ResetSpeechActions();
                      clickmenuadmin();
                    }),
            AdminItems(), helpKeys, ComputeMenuBusy);
    // Help has a busy test of its own, used when an item is chosen after the menu was opened in a
    // wait, or is chosen during one.
    AddMenu(form, bar, "menuHelp", "&Help", 1024, DropDown("Duravozo:menuHelp_Click", ClickmenuHelp), HelpItems(),
            helpKeys, ComputeHelpMenuBusy);

    // The two menus that never show on the bar.
    AddMenu(form, nullptr, "menupopup", "Popup", 0,
            Handler("Duravozo:menuPopup_Click",
                    [] {
                      ResetSpeechActions();
                      if (Game.MustWait) return;
                      ErrorMessage(kPromptNone);
                    }),
            PopupItems(), helpKeys);
    // The empty braces give an empty drop-down, so nothing is connected to this menu's opening.
    // With no busy test passed either, its items are connected directly to their handlers.
    QMenu* tray = AddMenu(form, nullptr, "mPopupSys", "&SysTray ", 0, {}, TrayItems(), helpKeys);
    // The result is used without a null test, which holds only because both menus were created
    // just above. Hiding their actions also makes MenuTreeText list the two as hidden.
    for (const char* hidden : {"menupopup", "mPopupSys"}) MenuItem(hidden)->setVisible(false);

    // The icon in the notification area, where the desktop has one; it shows
    // while the game is minimised to the tray or sleeps there.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
      // Created but not shown here. The window owns the icon, while gTray only watches it.
      gTray = new QSystemTrayIcon(form->windowIcon(), form);
      gTray->setToolTip(kProgramName);
      gTray->setContextMenu(tray);
      QObject::connect(gTray, &QSystemTrayIcon::activated, form, [](QSystemTrayIcon::ActivationReason reason) {
        // Only a click or double click restores the window; a context click is left to the menu
        // set above.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) RestoreFromTray();
      });
    }
  });
}

// The exact name is tried first and letter case is ignored only as a fallback, so "menuquit" still
// finds "MenuQuit". The search covers all actions below the window, not just those of the menus.
// The result is null for an unknown name, before CreateMenus, and once the window is gone.
QAction* MenuItem(const QString& name) {
  MainForm* form = gMenuForm;
  if (!form) return nullptr;
  if (auto* exact = form->findChild<QAction*>(name)) return exact;
  for (QAction* action : form->findChildren<QAction*>())
    if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) return action;
  return nullptr;
}

QMenu* MenuOf(const QString& name) {
  QAction* action = MenuItem(name);
  return action ? action->menu() : nullptr;
}

void SetItemEnabled(const QString& name, bool enabled) {
  // An unknown name is passed over silently, so a misspelt one shows up only as an item that never
  // changes.
  if (QAction* item = MenuItem(name)) item->setEnabled(enabled);
}

bool ItemEnabled(const QString& name) {
  const QAction* item = MenuItem(name);
  // False for a missing item as well as for a disabled one; callers cannot tell the two apart.
  return item && item->isEnabled();
}

void SetItemCaption(const QString& name, const QString& caption) {
  if (QAction* item = MenuItem(name)) item->setText(caption);
}

QString ItemCaption(const QString& name) {
  const QAction* item = MenuItem(name);
  return item ? item->text() : QString();
}

QChar AccessLetterOf(const QString& caption) {
  // The key a menu answers to for the caption: Alt and the marked letter.
  const QKeySequence access = QKeySequence::mnemonic(caption);
  // For "Co&lor" the sequence is Alt+L, and key() drops the Alt, leaving a capital L. A caption
  // without a mark gives an empty sequence, whose first element must not be read, so a null
  // character is returned.
  return access.isEmpty() ? QChar() : QChar(access[0].key());
}

QString WithoutAccessMark(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Skips the mark and then copies the character after it unseen, so a doubled ampersand yields
    // one: "Save && E&xit" becomes "Save & Exit". A lone ampersand at the very end marks nothing
    // and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// The caller passes the same taken string for a whole group of captions, and it grows by one
// capital with each mark given. With "A" taken, "Ann" becomes "A&nn" and taken becomes "AN"; a
// second "Ann" then finds no free letter and comes back unmarked.
QString WithAccessLetter(const QString& text, QString& taken) {
  QString marked;
  bool chosen = false;
  for (const QChar c : text) {
    if (!chosen && c.isLetterOrNumber() && !taken.contains(c.toUpper())) {
      marked += '&';
      taken += c.toUpper();
      chosen = true;
    }
    marked += c;
    // An ampersand belonging to the text is doubled, so the menu shows it instead of reading it as
    // a mark.
    if (c == '&') marked += '&';
  }
  return marked;
}

int HelpTopicOf(const QAction* item) { return item ? item->property(kHelpTopic).toInt() : 0; }

// May be null, as gTray is.
QSystemTrayIcon* TrayIcon() { return gTray; }

// Writes one line for each menu and, indented by two spaces, one for each of its items, separators
// included. A visible, enabled deal item reads: menuDeal "&Start New Game" shown enabled help
// 1022. Captions keep their access marks, and a topic of 0 is left out.
QString MenuTreeText() {
  QString out;
  auto line = [&](int depth, const QAction* a, const QString& caption) {
    out += QString(depth * 2, ' ') + a->objectName() + " \"" + caption + "\"";
    // The toolkit reports a hidden item as disabled whatever its own state.
    if (a->isVisible())
      out += a->isEnabled() ? " shown enabled" : " shown disabled";
    else
      out += " hidden";
    if (a->isChecked()) out += " checked";
    if (const int topic = HelpTopicOf(a)) out += " help " + QString::number(topic);
    out += "\n";
  };
  for (const char* name : kMenuNames) {
    const QMenu* menu = MenuOf(name);
    // Before CreateMenus has run no menu is found, and the text comes out empty.
    if (!menu) continue;
    line(0, menu->menuAction(), menu->title());
    for (const QAction* a : menu->actions()) line(1, a, a->isSeparator() ? QString("-") : a->text());
  }
  return out;
}
