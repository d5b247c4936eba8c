/*
 * Refreshes the menus from the current game, online and scoring state just before they are used,
 * and keeps the flag that lets a command through or turns it away. The drop-down handlers set
 * enabled states and captions, and nearly all of them also store a fresh MenuBusy. A command run
 * afterwards calls CommandRefused, which reads that stored flag. The last handler to run therefore
 * decides, and Help stores its own, milder reckoning.
 */
#include "shell/commands/menu_state.h"

#include <QAction>
#include <QWidget>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "records/player_list.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/commands/commands_state.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

namespace {

void SetVisible(const char* name, bool visible) { SetMenuItemVisible(name, visible); }

}  // namespace

// Tests the flag as last stored and does not recompute it, so a change of state since the last
// drop-down goes unseen here. Callers must return at once on true, since the bell has already
// answered the user.
bool CommandRefused() {
  if (!Commands.MenuBusy) return false;
  SoundBell();
  return true;
}

void ComputeMenuBusy() { Commands.MenuBusy = App.InDoEvents || Game.MustWait || Scoring.AutoPlayActive; }

void ClickmenuGame() {
  TrapVoid(Loc("Menus:ClickmenuGame"), [] {
    ResetSpeechActions();
    SetItemEnabled("menuRestartRound", !(Online.OnlineGame || Layout.AwaitingStart));
    const QString round = QString::number(Game.RoundNumber);
    const QString game = QString::number(Game.GameNumber);
    // The numbered captions keep an access key each, apart from Terminate's and Exit's.
    SetItemCaption("menuRestartRound",
                   Game.RoundNumber == 1 ? "&Restart Round " + round : QString("&Restart Round..."));
    SetItemCaption("menuRestartgame", "Restart &Game " + game);
    SetItemCaption("menuDeal", "Re&deal Fresh Game " + game);
    // In game 5 this reads "Replicate Game 4 As Game 5". In game 1 it would name a game 0, but
    // CheckGameMenu hides the item then.
    SetItemCaption("menuReplicate", "Re&plicate Game " + QString::number(Game.GameNumber - 1) + " As Game " + game);
    // A missing item counts as a hidden one, so the caption falls back to the plain "Exit".
    const QAction* terminate = MenuItem("menuTerminate");
    SetItemCaption("MenuQuit", terminate && terminate->isVisible() ? "E&xit (Sleep)" : "E&xit");
    ComputeMenuBusy();
  });
}

void CheckGameMenu() {
  TrapVoid(Loc("Menus:CheckGameMenu"), [] {
    const bool deal = RulesInForce().tournamentSequence < 1;
    const bool replicate = Game.GameNumber > 1;
    SetVisible("menuDeal", deal);
    SetVisible("menuReplicate", replicate);
    // Shown as long as one of the two items above is. With tournamentSequence at 1 in game 1 both
    // are hidden, and this one goes with them.
    SetVisible("nonesuch6", deal || replicate);
  });
}

// Opens every item first and then closes those the link's state rules out, so the order of the
// steps matters: a later line overrides an earlier one. StartMenusEnabled also calls this to
// reopen the online items.
void CheckOnlineMenu() {
  TrapVoid(Loc("Menus:CheckOnlineMenu"), [] {
    ResetSpeechActions();
    ComputeMenuBusy();
    // During a cut for deal the items keep the state they have; only the busy flag has been
    // refreshed.
    if (Game.CutForDealState != 0) return;
    for (const char* name : {"menuonlinechat", "menuOnlineSeek", "menuonlinedirecthost", "menuonlinedirectguest",
                             "menuonlinedisconnect", "menuonlinestatus", "menuAutopilot", "menuOnlinePrefs"})
      SetItemEnabled(name, true);
    SetItemEnabled("menuOnlinePrefs", !Online.OnlineGame);
    SetItemEnabled("menuolprefpanel", true);
    if (Online.OnlineGame && (Online.OnlineTransmitting || Online.OnlineReceiving))
      SetItemEnabled("menuAutopilot", false);
    if (Online.OnlineGame) {
      // While the loop does not run it cannot start in the opponent's turn;
      // while it runs it stays enabled so that it can be stopped.
      if (ItemCaption("menuAutopilot") == "&AutoPilot" && Game.PlayStatus == kStatusOpponentActs)
        SetItemEnabled("menuAutopilot", false);
    } else {
      // Without an online game there is nobody to chat with or to disconnect from; a waiting host
      // gets Disconnect back below.
      for (const char* name : {"menuAutopilot", "menuonlinechat", "menuonlinedisconnect"}) SetItemEnabled(name, false);
    }
    // One connection at a time: a host still waiting and a game under way both close the items
    // that would start another.
    if (Online.HostWaiting || Online.OnlineGame) {
      if (Online.HostWaiting) {
        SetItemEnabled("menuonlinechat", false);
      } else {
        SetItemEnabled("menuOnlinePrefs", false);
        SetItemEnabled("menuolprefpanel", false);
      }
      for (const char* name : {"menuonlinedirecthost", "menuonlinedirectguest", "menuOnlineSeek"})
        SetItemEnabled(name, false);
      // Must come after the closing above. For a waiting host without a game Disconnect was just
      // switched off, and this is how the waiting can be ended.
      SetItemEnabled("menuonlinedisconnect", true);
    }
  });
}

void ClickmenuPlayer() {
  TrapVoid(Loc("Menus:ClickmenuPlayer"), [] {
    ResetSpeechActions();
    ComputeMenuBusy();
    // Both conditions are needed: turns are being saved, and an earlier one is marked to go back
    // to.
    SetItemEnabled("menuReturnTurn", SavingTurns() && EarlierTurnMarked());
  });
}

void SetPlayerMenu() {
  TrapVoid(Loc("Menus:SetPlayerMenu"), [] {
    // The players in the order of the player window's slots.
    const QStringList players = ListedPlayers();
    // Each player's item answers to a letter of his name that the menu's
    // own items leave free.
    QString taken;
    for (const char* own :
         {"menuchangename", "menuPlayerChange", "menuSaveScoreboard", "menuClearScoreboard", "menuReturnTurn"})
      if (const QChar letter = AccessLetterOf(ItemCaption(own)); !letter.isNull()) taken += letter;
    int listed = 0;
    // An item's number stays the player's place in the list, and gaps are not closed up. With
    // three players and the second one current, items 1 and 3 show and item 2 is hidden. Places
    // past the end of the list are hidden too, which clears entries left from a longer list.
    for (int i = 0; i < 12; ++i) {
      const QString item = QString("menuplayname(%1)").arg(i + 1);
      if (i >= players.size()) {
        SetMenuItemVisible(item, false);
        continue;
      }
      const QString& display = players[i];
      if (display == Records.PlayerName) {
        SetMenuItemVisible(item, false);
        continue;
      }
      SetItemCaption(item, "Switch To \"" + WithAccessLetter(display, taken) + "\"");
      SetMenuItemVisible(item, true);
      ++listed;
    }
    SetVisible("none123", listed != 0);
    SetItemCaption("menuchangename", "Change &Name for \"" + Records.PlayerName + "\"");
  });
}

void ClickmenuEdit() {
  TrapVoid(Loc("Menus:ClickmenuEdit"), [] {
    ResetSpeechActions();
    ComputeMenuBusy();
  });
}

void ClickmenuView() {
  TrapVoid(Loc("Menus:ClickmenuView"), [] {
    ResetSpeechActions();
    // The caption is more than a label: clickmenuEnableToolbar reads it to decide between hiding
    // and showing, so the wording must stay the same in both places. A bar that does not exist
    // gets the "Show" caption.
    if (Options.EnableToolbar) {
      const QWidget* bar = FindSurface("Toolbar");
      SetItemCaption("menuenabletoolbar", bar && !bar->isHidden() ? "Hide &Toolbar" : "Show &Toolbar");
    }
    SetItemEnabled("menuReviewDiscards", Game.PlayerCribCount != 0);
    ComputeMenuBusy();
  });
}

void ClickmenuAssistant() {
  TrapVoid(Loc("Menus:ClickmenuAssistant"), [] {
    ResetSpeechActions();
    ComputeMenuBusy();
    // The loop wording needs both an online game and an enabled item; otherwise the caption
    // returns to plain AutoPlay, which also clears wording left from an earlier online game.
    QString caption = "&AutoPlay";
    if (ItemEnabled("menuAutoPlay") && Online.OnlineGame)
      caption = Scoring.AutoPlayActive ? "Stop &AutoLoop" : "&AutoLoop";
    SetItemCaption("menuAutoPlay", caption);
  });
}

void CheckExploreMenu() {
  TrapVoid(Loc("Menus:CheckExploreMenu"), [] {
    ResetSpeechActions();
    ComputeMenuBusy();
    SetItemEnabled("menuswitch", !Game.NewGamePending);
  });
}

void clickmenuadmin() {
  TrapVoid(Loc("Menus:clickmenuadmin"), [] {
    // Leaves the item as it was during a cut for deal. Unlike the other drop-downs, this one does
    // not touch MenuBusy, so the value stored earlier stays in force.
    if (Game.CutForDealState != 0) return;
    SetItemEnabled("menuUpdater", true);
  });
}

void ClickmenuHelp() {
  TrapVoid(Loc("Menus:ClickmenuHelp"), [] {
    ResetSpeechActions();
    // AutoStep and the tutorial leave the Help menu as the one way in, so
    // they do not count as busy here; AutoPlay and a move under way do, a
    // pending cut for deal included.
    ComputeHelpMenuBusy();
  });
}

// With MustWait and AutoPlayActive set but AutoPlayMode clear, both halves are false and Help
// commands pass; with AutoPlayMode set as well, the second half refuses them. MustWait alone is
// busy through the first half. The event pump, which the standard rule counts, plays no part here.
void ComputeHelpMenuBusy() {
  Commands.MenuBusy = (Game.MustWait && !Scoring.AutoPlayActive) || (Scoring.AutoPlayMode && Scoring.AutoPlayActive);
}
