// The menus as they drop down (captions, visibility, enabled items) and the
// busy rule: which formula each drop-down applies, which items refuse while
// the program is busy, and what a refusal leaves behind.

#include "shell/commands/menu_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/commands_state.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "tests/shell/commands/commands_support.h"

namespace {

using MenuState = CommandsTest;

// The captions are written when the menu drops down, from GameNumber and RoundNumber. Replicate
// names the game before the current one, so game 12 gives "Game 11 As Game 12". Game 1 gives "Game
// 0", but the item is hidden then, as the test of the new-game items shows. The round's number
// appears in round 1, while in round 7 the caption ends in dots.
TEST_F(MenuState, TheGameMenuNamesTheRoundAndTheGame) {
  struct Case {
    int game, round;
    const char* restartRound;
    const char* restartGame;
    const char* deal;
    const char* replicate;
  } cases[] = {
      {1, 1, "&Restart Round 1", "Restart &Game 1", "Re&deal Fresh Game 1", "Re&plicate Game 0 As Game 1"},
      {4, 1, "&Restart Round 1", "Restart &Game 4", "Re&deal Fresh Game 4", "Re&plicate Game 3 As Game 4"},
      {12, 7, "&Restart Round...", "Restart &Game 12", "Re&deal Fresh Game 12", "Re&plicate Game 11 As Game 12"},
  };
  for (const Case& c : cases) {
    Game.GameNumber = static_cast<std::int16_t>(c.game);
    Game.RoundNumber = static_cast<std::int16_t>(c.round);
    DropDown("menuGame");
    EXPECT_EQ(ItemCaption("menuRestartRound"), c.restartRound);
    EXPECT_EQ(ItemCaption("menuRestartgame"), c.restartGame);
    EXPECT_EQ(ItemCaption("menuDeal"), c.deal);
    EXPECT_EQ(ItemCaption("menuReplicate"), c.replicate);
  }
}

TEST_F(MenuState, ReplayThisRoundIsOffWhileTheStartButtonWaitsOrOnline) {
  DropDown("menuGame");
  // Checked first, so that each refusal below can be put down to the one flag set before it.
  // AwaitingStart is cleared again before OnlineGame is set for the same reason.
  EXPECT_TRUE(ItemEnabled("menuRestartRound"));
  Layout.AwaitingStart = true;
  DropDown("menuGame");
  EXPECT_FALSE(ItemEnabled("menuRestartRound"));
  Layout.AwaitingStart = false;
  Online.OnlineGame = true;
  DropDown("menuGame");
  EXPECT_FALSE(ItemEnabled("menuRestartRound"));
}

TEST_F(MenuState, ExitReadsSleepWhileTerminateShows) {
  DropDown("menuGame");
  EXPECT_EQ(ItemCaption("MenuQuit"), "E&xit");
  SetMenuItemVisible("menuTerminate", true);
  // The caption is worked out at the drop-down, so showing Terminate has no effect on it until the
  // menu is dropped again.
  DropDown("menuGame");
  EXPECT_EQ(ItemCaption("MenuQuit"), "E&xit (Sleep)");
}

// Deal shows when the tournament code is -1 and is hidden at 5; Replicate shows from game 2 on,
// since game 1 has no earlier game to repeat. The separator shows when either item does: code 5 in
// game 1 hides both, and the separator with them.
TEST_F(MenuState, NewGameItemsFollowTournamentDealingAndTheGameNumber) {
  struct Case {
    int tournament, game;
    bool deal, replicate, separator;
  } cases[] = {
      {-1, 1, true, false, true},
      {-1, 2, true, true, true},
      {5, 1, false, false, false},
      {5, 2, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tournament " << c.tournament << ", game " << c.game);
    Options.TournamentSequenceCode = static_cast<std::int16_t>(c.tournament);
    Game.GameNumber = static_cast<std::int16_t>(c.game);
    CheckGameMenu();
    EXPECT_EQ(MenuItemVisible("menuDeal"), c.deal);
    EXPECT_EQ(MenuItemVisible("menuReplicate"), c.replicate);
    EXPECT_EQ(MenuItemVisible("nonesuch6"), c.separator);
  }
}

TEST_F(MenuState, TheOnlineMenuInItsThreeLinkStates) {
  const QStringList items = {"menuolprefpanel",       "menuOnlinePrefs",  "menuonlinedirecthost",
                             "menuonlinedirectguest", "menuOnlineSeek",   "menuonlinechat",
                             "menuAutopilot",         "menuonlinestatus", "menuonlinedisconnect"};
  struct Case {
    const char* state;
    bool hosting, online;
    // The two adjacent literals join into one string of nine digits. While hosting, "110000011"
    // leaves the two preference items, the status and the disconnect item enabled.
    const char* enabled;  // one letter per item above
  } cases[] = {
      {"offline", false, false,
       "11111001"
       "0"},
      {"hosting", true, false,
       "11000001"
       "1"},
      {"online", false, true,
       "00000111"
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Online.HostWaiting = c.hosting;
    Online.OnlineGame = c.online;
    // AutoPilot also depends on whose turn it is. With the player to act, the link alone decides
    // the digits.
    Game.PlayStatus = kStatusPlayerActs;
    DropDown("menuOnline");
    QString seen;
    for (const QString& item : items) seen += ItemEnabled(item) ? '1' : '0';
    // Comparing one string for the whole menu shows every wrong item at once in the failure text.
    EXPECT_EQ(seen, QString(c.enabled));
  }
}

// Between the two drop-downs nothing but the caption changes. The drop-down therefore reads
// "&AutoPilot Off" as the sign that AutoPilot is running, and the rule breaks if that text is
// changed in one place alone.
TEST_F(MenuState, AutoPilotCannotStartInTheOpponentsTurnButCanStop) {
  Online.OnlineGame = true;
  Game.PlayStatus = kStatusOpponentActs;
  DropDown("menuOnline");
  EXPECT_FALSE(ItemEnabled("menuAutopilot"));
  SetItemCaption("menuAutopilot", "&AutoPilot Off");
  DropDown("menuOnline");
  EXPECT_TRUE(ItemEnabled("menuAutopilot"));
}

TEST_F(MenuState, TheOnlineMenuKeepsItsItemsWhileACutForDealIsPending) {
  Game.CutForDealState = 1;
  // Set to the value an offline drop-down would overwrite, so that finding it unchanged proves the
  // drop-down left the items alone.
  SetItemEnabled("menuonlinechat", true);
  DropDown("menuOnline");
  EXPECT_TRUE(ItemEnabled("menuonlinechat")) << "offline it would be disabled";
}

// The files fill the places in alphabetical order: anna 1, bob 2, player 3, zed 4. Bob is playing,
// so place 2 is hidden and the others do not move up to close the gap. Names are shown with a
// capital, and the access key need not be the first letter, as "P&layer" shows.
TEST_F(MenuState, ThePlayerMenuListsTheOtherPlayersByTheirFiles) {
  for (const char* name : {"anna", "bob", "player", "zed"}) touch(App.UserFilesFolder + "/" + name + ".cbs");
  Records.PlayerName = "Bob";
  SetPlayerMenu();
  EXPECT_EQ(ItemCaption("menuplayname(1)"), "Switch To \"&Anna\"");
  EXPECT_TRUE(MenuItemVisible("menuplayname(1)"));
  EXPECT_FALSE(MenuItemVisible("menuplayname(2)")) << "the current player's own place stays hidden";
  EXPECT_EQ(ItemCaption("menuplayname(3)"), "Switch To \"P&layer\"");
  EXPECT_EQ(ItemCaption("menuplayname(4)"), "Switch To \"&Zed\"");
  for (int k = 5; k <= 12; ++k) EXPECT_FALSE(MenuItemVisible(QString("menuplayname(%1)").arg(k)));
  EXPECT_TRUE(MenuItemVisible("none123"));
  EXPECT_EQ(ItemCaption("menuchangename"), "Change &Name for \"Bob\"");
}

TEST_F(MenuState, TheOnlyPlayerGetsNoItemAndNoSeparator) {
  touch(App.UserFilesFolder + "/player.cbs");
  Records.PlayerName = "Player";
  SetPlayerMenu();
  // The player's own file takes place 1, which is hidden as his own, and with no other player
  // listed the separator goes too.
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(MenuItemVisible(QString("menuplayname(%1)").arg(k)));
  EXPECT_FALSE(MenuItemVisible("none123"));
}

// The files run from pa to pn. Place 12 belongs to the twelfth, pl, shown as "Pl"; pm and pn get
// no item. "Somebody" has no file among them, so no place is hidden as the current player's own.
TEST_F(MenuState, FourteenPlayersListTwelve) {
  for (int k = 0; k < 14; ++k) touch(App.UserFilesFolder + "/" + QString("p%1").arg(QChar('a' + k)) + ".cbs");
  Records.PlayerName = "Somebody";
  SetPlayerMenu();
  EXPECT_EQ(ItemCaption("menuplayname(12)"), "Switch To \"P&l\"");
  EXPECT_TRUE(MenuItemVisible("menuplayname(12)"));
}

TEST_F(MenuState, ChoosingAPlayerNamesHimForTheChange) {
  touch(App.UserFilesFolder + "/anna.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  // Must come before the choice: it is what ties place 1 to Anna. Choosing the item then puts her
  // name into Game.NextPlayerName.
  SetPlayerMenu();
  Choose("menuplayname(1)");
  EXPECT_EQ(Game.NextPlayerName, "Anna");
}

TEST_F(MenuState, ResetPreferencesNamesThePlayerFromTheFirstDropDown) {
  // The caption the menu is loaded with, before any drop-down has put a name in. The access key
  // moves as well, from D to f.
  EXPECT_EQ(ItemCaption("menuregreset"), "Reset &Default Preferences");
  Records.PlayerName = "Anna";
  DropDown("menuEdit");
  EXPECT_EQ(ItemCaption("menuregreset"), "Reset Pre&ferences for Anna");
}

TEST_F(MenuState, ViewAndExploreItemsFollowTheCribAndTheGame) {
  Game.PlayerCribCount = 0;
  DropDown("menuView");
  EXPECT_FALSE(ItemEnabled("menuReviewDiscards"));
  Game.PlayerCribCount = 2;
  DropDown("menuView");
  EXPECT_TRUE(ItemEnabled("menuReviewDiscards"));

  Game.NewGamePending = true;
  DropDown("menuexplore");
  EXPECT_FALSE(ItemEnabled("menuswitch"));
  Game.NewGamePending = false;
  DropDown("menuexplore");
  EXPECT_TRUE(ItemEnabled("menuswitch"));
}

// Two flags shape the caption. OnlineGame turns AutoPlay into AutoLoop, and AutoPlayActive then
// puts "Stop" in front of it.
TEST_F(MenuState, TheAutoPlayItemReadsAutoLoopOnline) {
  DropDown("menuAssistant");
  EXPECT_EQ(ItemCaption("menuAutoPlay"), "&AutoPlay");
  Online.OnlineGame = true;
  DropDown("menuAssistant");
  EXPECT_EQ(ItemCaption("menuAutoPlay"), "&AutoLoop");
  Scoring.AutoPlayActive = true;
  DropDown("menuAssistant");
  EXPECT_EQ(ItemCaption("menuAutoPlay"), "Stop &AutoLoop");
}

// ---- The busy rule ---------------------------------------------------------

TEST_F(MenuState, TheStandardFormulaInEveryMenuButHelp) {
  // Busy is the plain "or" of the three flags. The rows try none of them, each one alone, and all
  // three together.
  struct Case {
    bool inDoEvents, mustWait, autoPlay, busy;
  } cases[] = {
      {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
      {false, false, true, true},   {true, true, true, true},
  };
  for (const char* menu :
       {"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView", "menuAssistant", "menuexplore", "menuadmin"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << menu << " " << c.inDoEvents << c.mustWait << c.autoPlay);
      App.InDoEvents = c.inDoEvents;
      Game.MustWait = c.mustWait;
      Scoring.AutoPlayActive = c.autoPlay;
      // Starts from the opposite of the expected value, so a drop-down that forgets to set
      // MenuBusy fails in every case.
      Commands.MenuBusy = !c.busy;
      DropDown(menu);
      EXPECT_EQ(Commands.MenuBusy, c.busy);
    }
  }
}

// The cases fit one rule: Help is busy when MustWait is set, unless AutoPlayActive is set without
// AutoPlayMode, which is how AutoStep looks. InDoEvents does not count here, though it makes the
// other menus busy, and CutForDealState makes no difference.
TEST_F(MenuState, TheHelpMenuLetsAutoStepAndTheTutorialThroughButNotAutoPlay) {
  struct Case {
    const char* state;
    bool inDoEvents, mustWait, autoPlayActive, autoPlayMode;
    int cut;
    bool busy;
  } cases[] = {
      {"idle", false, false, false, false, 0, false},
      {"event pump only", true, false, false, false, 0, false},
      {"a move under way", false, true, false, false, 0, true},
      {"AutoStep", true, true, true, false, 0, false},
      {"AutoPlay", false, true, true, true, 0, true},
      // A pending cut for deal does not open the door to commands while a
      // move is under way.
      {"a move under way, cut pending", false, true, false, false, 1, true},
      {"AutoPlay, cut pending", false, true, true, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    App.InDoEvents = c.inDoEvents;
    Game.MustWait = c.mustWait;
    Scoring.AutoPlayActive = c.autoPlayActive;
    Scoring.AutoPlayMode = c.autoPlayMode;
    Game.CutForDealState = static_cast<std::int16_t>(c.cut);
    DropDown("menuHelp");
    EXPECT_EQ(Commands.MenuBusy, c.busy);
  }
}

TEST_F(MenuState, BusyTestedItemsOnlyRingTheBell) {
  const QStringList items = {
      "menuRestartRound", "menuolprefpanel", "menuOnlinePrefs", "menuonlinedirecthost", "menuonlinedirectguest",
      "menuOnlineSeek", "menuplayname(1)", "menuReturnTurn", "menututorial", "menuautostep", "menuAutoPlay",
      "menudoctorhand", "menuUpdater", "menudiag", "menuprefback", "menusaferestore", "menuregreset",
      // Items whose command applies the rule itself.
      "menuRestartgame", "menuDeal", "menuReplicate", "menuchangename", "menuPlayerChange", "menuSaveScoreboard",
      "menuClearScoreboard", "menuScorerounds", "MenuScoreBoard", "menuLeague", "menuHallOfFame", "menuAssist",
      "menuHint", "menuswitch", "menuPopPreferences", "menupopexplain", "menupophint", "menuPopChangePlayers",
      "menuPopRoundScoreboard", "menuPopGameScoreboard"};
  SetItemEnabled("menudoctorhand", true);  // as after an offline deal
  // Set directly, with no drop-down before the choices, because a drop-down would work the flag
  // out anew from the program's state.
  Commands.MenuBusy = true;
  // Marker values for what these commands would change. Finding them intact at the end shows that
  // a refusal happens before the command has touched anything.
  Config.PrefPanel = 7;
  App.DiagnosticFile = "kept";
  Game.NextPlayerName = "kept";
  const auto savedSeed = Game.SavedSeed = 1234;
  int bells = Audio.BellsRung;
  for (const QString& item : items) {
    SCOPED_TRACE(item.toStdString());
    Choose(item);
    // The expected count rises by one for each item, so silence and a double ring both fail. One
    // miss also shifts the count for the items after it, so look at the first failure.
    EXPECT_EQ(Audio.BellsRung, ++bells);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_FALSE(Scoring.AutoPlayMode);
  EXPECT_FALSE(Scoring.TutorialMode);
  EXPECT_EQ(Config.PrefPanel, 7);
  EXPECT_EQ(App.DiagnosticFile, "kept");
  EXPECT_EQ(Game.NextPlayerName, "kept");
  EXPECT_EQ(Game.SavedSeed, savedSeed);
  EXPECT_FALSE(QFile::exists(App.AppDataFolder + "/player.cbktmp")) << "AutoStep wrote no backup";
}

TEST_F(MenuState, ItemsWithoutABusyTestActWhileBusy) {
  for (const char* shown : {"menuoldinstall", "menuspeechtrain"}) SetMenuItemVisible(shown, true);
  Commands.MenuBusy = true;
  // The count is taken once and compared at the end, so a bell from any item chosen in between is
  // caught.
  const int bells = Audio.BellsRung;
  // Each of these reaches its command, which answers with a box.
  for (const char* item : {"menuScoreTurns", "menuonlinestatus", "menuoldinstall"}) {
    SCOPED_TRACE(item);
    Choose(item);
    // TakeMessages also empties the list; without that the second item would already find two
    // messages.
    EXPECT_EQ(TakeMessages().size(), 1);
  }
  // The recognizer has no training of its own, which its plain box says.
  Choose("menuspeechtrain");
  EXPECT_EQ(systemBoxes.filter("User Speech Training is not available.").size(), 1);
  // These open their documents and windows.
  Choose("menuuserguide");
  EXPECT_EQ(TakeMessages().filter("User Guide Is Not Installed").size(), 1);
  for (const char* item : {"menushowtips", "menuReadMe", "menuReadLarks", "menuHomePage", "menuemailsupp", "MenuAbout"})
    Choose(item);
  EXPECT_EQ(App.EmailMode, 3);
  EXPECT_EQ(Audio.BellsRung, bells);
  EXPECT_TRUE(Commands.AboutMode);
}

// The refusal comes at two levels. While MustWait is set the item does nothing and makes no sound.
// With MenuBusy alone it goes further: the page is stored, and the preferences window then refuses
// to open and rings the bell.
TEST_F(MenuState, APreferencePageWaitsSilentlyForAMoveAndTheWindowRingsWhileBusy) {
  Game.MustWait = true;
  Config.PrefPanel = 3;
  const int bells = Audio.BellsRung;
  Choose("menupref(7)");
  EXPECT_EQ(Config.PrefPanel, 3);
  EXPECT_EQ(Audio.BellsRung, bells) << "no sound while a move is under way";

  Game.MustWait = false;
  Commands.MenuBusy = true;
  Choose("menupref(7)");
  EXPECT_EQ(Config.PrefPanel, 19) << "Microphone";
  EXPECT_EQ(Config.PrefPanelNode, Config.PrefPanelNodes[19]);
  EXPECT_EQ(Audio.BellsRung, bells + 1) << "the window refused with the bell";
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MenuState, ThePageItemsOpenThePreferencesAtTheirPages) {
  // The index is the number in menupref(k) and the value is the page it opens, so menupref(7)
  // opens page 19. No page occurs twice, and 18 has no item here. The captions follow the order of
  // the items, not that of the pages.
  const int pages[19] = {5, 2, 3, 1, 4, 9, 10, 19, 17, 7, 15, 12, 11, 16, 13, 14, 0, 6, 8};
  QString headers;
  // The driver stands in for the player at the preferences window. It notes the page shown and its
  // header, which are compared with the table and the captions below.
  SetConfigDriver([&](ConfigForm& form) {
    preferencePages << form.ShownPage();
    headers += form.Header() + "; ";
  });
  for (int k = 0; k < 19; ++k) {
    Choose(QString("menupref(%1)").arg(k));
    EXPECT_EQ(Config.PrefPanel, pages[k]) << ItemCaption(QString("menupref(%1)").arg(k)).toStdString();
  }
  EXPECT_EQ(preferencePages, QList<int>(std::begin(pages), std::end(pages)));
  // Each item's caption is the header of the page it opens.
  QString captions;
  // The ampersands mark access keys in the captions and are not part of the headers.
  for (int k = 0; k < 19; ++k) captions += ItemCaption(QString("menupref(%1)").arg(k)).remove('&') + "; ";
  // This caption writes "CardBack" as one word where the header has two, so it is brought into
  // line before the comparison.
  captions.replace("CardBack Preferences", "Card Back Preferences");
  EXPECT_EQ(headers, captions);
  EXPECT_TRUE(TakeMessages().isEmpty());
  preferencePages.clear();
  Choose("menuolprefpanel");
  EXPECT_EQ(Config.PrefPanel, 15);
  EXPECT_EQ(preferencePages, QList<int>{15});
  // The pop-up menu's item reopens the page shown last.
  preferencePages.clear();
  Choose("menuPopPreferences");
  EXPECT_EQ(preferencePages, QList<int>{15});
}

// Dropping the menu down sets MenuBusy in both directions, true with MustWait set and false once
// it is cleared. The idle drop-down also enables menuUpdater, which is switched off beforehand so
// that the change can be seen.
TEST_F(MenuState, TheAdminMenuComputesTheBusyStateItself) {
  Game.MustWait = true;
  DropDown("menuadmin");
  EXPECT_TRUE(Commands.MenuBusy);
  Game.CutForDealState = 0;
  SetItemEnabled("menuUpdater", false);
  Game.MustWait = false;
  DropDown("menuadmin");
  EXPECT_FALSE(Commands.MenuBusy);
  EXPECT_TRUE(ItemEnabled("menuUpdater"));
}

TEST_F(MenuState, ReinstatingTheSpeechCheckAsksFirst) {
  // The stored 2 has to survive a No, answer 2, and become 0 after a Yes, answer 1. The reads use
  // -1 as their default, which differs from both, so a lost entry cannot pass for either.
  IniWrite("", "CheckSprec", 2, 99);
  SetMenuItemVisible("menuspreccheck", true);
  messageAnswer = 2;
  Choose("menuspreccheck");
  EXPECT_EQ(IniReadInteger("", "CheckSprec", -1), 2) << "No leaves it";
  messageAnswer = 1;
  Choose("menuspreccheck");
  EXPECT_EQ(IniReadInteger("", "CheckSprec", -1), 0);
  // The last message is the notice that follows the Yes; the questions come before it in the list.
  EXPECT_EQ(TakeMessages().last(),
            "Speech System Recognition|Detection is reinstated for when you next run this program.");
}

TEST_F(MenuState, TheDiagnosticFileIsAlwaysTheAdminMenusOwn) {
  // Another file name is put in first to show that the command replaces it and does not keep a
  // name already set.
  App.DiagnosticFile = App.UserFilesFolder + "/lkrdump.txt";
  Choose("menudiag");
  EXPECT_EQ(App.DiagnosticFile, App.UserFilesFolder + "/cribdiag.txt");
}

// The caption doubles as the on and off state that the Online menu's drop-down goes by, so each
// click has to switch it.
TEST_F(MenuState, TheAutoPilotCaptionAlternatesWithEveryClick) {
  Choose("menuAutopilot");
  EXPECT_EQ(ItemCaption("menuAutopilot"), "&AutoPilot Off");
  Choose("menuAutopilot");
  EXPECT_EQ(ItemCaption("menuAutopilot"), "&AutoPilot");
}

// Dropping down the pop-up menu sets LastPromptCode to 0. While MustWait is set the code stays at
// 15.
TEST_F(MenuState, ThePopupMenuTakesAPromptDownUnlessAMoveIsUnderWay) {
  App.LastPromptCode = 15;
  Game.MustWait = true;
  DropDown("menupopup");
  EXPECT_EQ(App.LastPromptCode, 15);
  Game.MustWait = false;
  DropDown("menupopup");
  EXPECT_EQ(App.LastPromptCode, 0);
}

TEST_F(MenuState, ThePopupPlayHoldsTheBusyStateAndEndsIt) {
  Game.MustWait = true;
  Choose("menuDiscard");
  EXPECT_TRUE(messages.isEmpty()) << "refused silently while a move is under way";
  // A refused choice must leave the flag as it found it, because the busy state belongs to the
  // move still under way.
  EXPECT_TRUE(Game.MustWait);
  Game.MustWait = false;
  // In the discard a chosen card is refused with a prompt: its box shows the busy state.
  Game.RoundPhase = kPhaseThrow;
  bool heldDuringPlay = false;
  // The responder is called while the command is still running, which makes it the place to see
  // MustWait held. By the time Choose returns it has been cleared again.
  SetMessageResponder([&](const QString&, const QString&) {
    heldDuringPlay = Game.MustWait;
    return 1;
  });
  Choose("menuDiscard");
  EXPECT_TRUE(heldDuringPlay);
  EXPECT_FALSE(Game.MustWait);
}

// HelpTopicOf gives an item's topic, or 0 where it has none, as for menuHint. Items need not share
// their menu's topic: menuAssist has 1004 and menuAutoPlay 1034.
TEST_F(MenuState, FOneOpensTheTopicOfTheItemOrItsMenu) {
  struct Case {
    const char* item;
    int topic;
  } cases[] = {{"menuGame", 1022},           {"menuDeal", 1022},     {"MenuQuit", 1022},
               {"menuSaveScoreboard", 1022}, {"menuswitch", 1022},   {"menuScorerounds", 1043},
               {"MenuScoreBoard", 1043},     {"menuLeague", 1043},   {"menuHallOfFame", 1043},
               {"menuAssist", 1004},         {"menuAutoPlay", 1034}, {"menuPlayerChange", 1007},
               {"MenuAbout", 1016},          {"menuHelp", 1024},     {"menuHint", 0}};
  for (const Case& c : cases) EXPECT_EQ(HelpTopicOf(MenuItem(c.item)), c.topic) << c.item;

  QMenu* game = MenuOf("menuGame");
  game->setActiveAction(MenuItem("menuRestartgame"));
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers the key before it returns and does not take ownership of the event, so the
  // event can live on the stack and the topic can be read on the next line.
  QCoreApplication::sendEvent(game, &f1);
  EXPECT_EQ(Commands.HelpTopicShown, 1022) << "an item without a topic opens its menu's";
}

}  // namespace

namespace {

TEST_F(MenuState, TheTraysTerminateEndsTheProgramAsAnEndChosenFromTheTray) {
  Options.ExitMode = 1;
  // The end of the program reaches the test as a ProcessEnded exception, so the state the
  // shut-down left behind can still be checked afterwards.
  EXPECT_THROW(Choose("mPopExit"), ProcessEnded);
  EXPECT_EQ(Commands.SwitchGame, -1);
  EXPECT_TRUE(App.ShutdownComplete);
}

}  // namespace
