// The game's side of what the online layer asks of the windows during a
// session: the online buttons of the tool bar and status bar, the host's
// waiting timer and the menus that change the game.
#include <QTimer>

#include "foundation/settings/rule_mask.h"
#include "online/forum_client.h"
#include "online/host_list.h"
#include "online/online_state.h"
#include "online/session_hooks.h"
#include "shell/app/layer_services.h"
#include "shell/app/offline_game.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/window/menus.h"
#include "shell/window/online_window.h"
#include "table/display/icons_form.h"
#include "table/display/rules_panel.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"

namespace {

class GameSessionHooks : public OnlineSessionHooks {
 public:
  void RefreshOnlineButtons() override {
    CheckOnlineButtons();
    SetButtonPositions();
    RedrawStatusBar(true);
  }
  void StopHostWaiting() override {
    if (IconsForm* icons = TheIcons(); icons && icons->HostWaitingTimer) icons->HostWaitingTimer->stop();
    CheckOnlineButtons();
  }
  void OnlineMenusEnable(bool enable) override { ::OnlineMenusEnable(enable); }
  void ResetAutoPilotItem() override { SetItemCaption("menuAutopilot", "&AutoPilot"); }
  // The offline game goes aside before the agreed rules replace the
  // player's own, and comes back after the session.
  void SetOfflineGameAside() override { OfflineGameState(kSetGameAside, kAsideForStandardGame); }
  void ShowRules() override { ::ShowRules(); }
  bool RestoreOfflineGame() override { return OfflineGameState(kPutGameBack, kNoReason); }

  // The online window.
  bool OnlineWindowVisible() override { return CommFormVisible(); }
  void EnableHostingButtons(bool enable) override {
    if (CommForm* form = LoadedCommForm()) form->EnableHostingButtons(enable);
  }
  void CloseOnlineWindow() override { CloseCommForm(); }
  void HideOnlineWindow() override { HideCommForm(); }
  void PointAtCancel() override {
    if (CommForm* form = LoadedCommForm()) form->PointAtCancel();
  }
  void OpenChatWindow() override { OpenConversation(); }
  void ChatShow() override {
    if (CommForm* form = LoadedCommForm()) form->ChatShow();
  }
  // A guest that joins from the forum list (still connecting or not)
  // reserves the chosen host's entry, so that no second guest takes it.
  bool ReserveChosenHost() override {
    if (Online.JoiningMode != 2 && Online.JoiningMode != 3) return true;
    return FTPReserveHost(ChosenHostEntry());
  }
  QString ChosenHostEntry() override {
    const int slot = Hosts.SelectedHost;
    if (slot < 1 || slot > Hosts.HostCount) return {};
    return Hosts.HostList[std::size_t(slot)].FileName;
  }
  void RelistHosts() override { FTPGetHostList(false); }
};

}  // namespace

void InstallOnlineWindowServices() {
  SetOnlineSessionHooks(std::make_unique<GameSessionHooks>());
  InstallOnlineWindowView();
}
