// Whole groups of menu items and tool-bar buttons switched on and off as the
// program changes state between drop-downs: automatic play, the card view on
// the table, the greyed window and the shut-down close everything; a game not
// yet dealt and an online game close the items that would change it.

#include <QAction>
#include <QMenu>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/menu_state.h"
#include "shell/commands/toolbar.h"
#include "shell/window/menus.h"
#include "table/display/display_state.h"

namespace {

// The nine menus of the bar, in the order they are closed and opened.
const char* const kTopMenus[] = {"menuGame",   "menuPlayer",    "menuEdit",    "menuView", "menuadmin",
                                 "menuOnline", "menuAssistant", "menuexplore", "menuHelp"};

void SetTopMenusEnabled(bool enabled) {
  for (const char* name : kTopMenus) SetItemEnabled(name, enabled);
}

void SetAllButtonsEnabled(bool enabled) {
  for (QAction* button : ToolbarEntries()) button->setEnabled(enabled);
}

void SetItems(std::initializer_list<const char*> names, bool enabled) {
  for (const char* name : names) SetItemEnabled(name, enabled);
}

}  // namespace

void DisableMenus() {
  TrapVoid(Loc("Menus:DisableMenus"), [] {
    SetTopMenusEnabled(false);
    SetAllButtonsEnabled(false);
  });
}

void EnableMenus() {
  TrapVoid(Loc("Menus:EnableMenus"), [] {
    if (App.AccessClosed) return;
    // During an online game and while the card view is open the menus keep their state.
    if (!(Online.OnlineGame || Layout.CardsOnTable)) SetTopMenusEnabled(true);
    SetAllButtonsEnabled(true);
    CheckOnlineButtons();
  });
}

void StartMenusEnabled(bool enabled) {
  TrapVoid(Loc("Menus:StartMenusEnabled", enabled ? -1 : 0), [enabled] {
    if (Online.OnlineGame) return;
    // Switching players and watching AutoPlay stay open while the start
    // button waits; only a cut for deal in progress closes them.
    const bool changePlayers = enabled || Game.CutForDealState == 0;
    SetItems({"menuAutoPlay", "menuPlayerChange", "menuPopChangePlayers"}, changePlayers);
    SetItems({"menuReturnTurn", "menuRestartRound", "menuRestartgame", "menuReplicate", "menuDeal", "menuAssist",
              "menuHint", "menuClearScoreboard", "menuSaveScoreboard", "menuScoreTurns", "menuautostep",
              "menudoctorhand", "menuPopChangeSkill", "menupophint", "menupopexplain"},
             enabled);
    if (enabled)
      CheckOnlineMenu();
    else
      SetItems({"menuonlinechat", "menuOnlineSeek", "menuonlinedirecthost", "menuonlinedirectguest",
                "menuonlinedisconnect", "menuonlinestatus", "menuAutopilot", "menuOnlinePrefs", "menuolprefpanel"},
               false);
    CheckStartToolButtons(enabled);
  });
}

void OnlineMenusEnable(bool enabled) {
  TrapVoid(Loc("Menus:OnlineMenusEnable", enabled ? -1 : 0), [enabled] {
    if (Records.PlayerName == "!!!Finishing!!!" || App.AccessClosed) return;
    SetItems({"menuReturnTurn", "menuRestartRound", "menuRestartgame", "menuDeal", "menuReplicate"}, enabled);
    for (int program = 1; program <= 7; ++program) SetItemEnabled(QString("menuSwitchGame(%1)").arg(program), enabled);
    SetItems({"menuPlayer", "menututorial", "menuadmin", "menuPopChangePlayers", "menuPopChangeSkill",
              "menuPopPreferences", "menuexplore", "menuSaveScoreboard", "menuEdit", "menuautostep", "menuAutoPlay"},
             enabled);
    for (QAction* button : ToolbarEntries()) {
      const QString key = ButtonKey(button);
      if (ButtonTip(button).startsWith("Switch ")) button->setEnabled(enabled);
      if (!Layout.AwaitingStart && IsStartButtonKey(key)) button->setEnabled(enabled);
      if (key == "ChangeName" || key.startsWith("Pref")) button->setEnabled(enabled);
    }
    // The start rule over the whole bar, once after the switch rule (see CheckOnlineButtons).
    if (Layout.AwaitingStart) CheckStartToolButtons(false);
    CheckOnlineButtons();
  });
}
