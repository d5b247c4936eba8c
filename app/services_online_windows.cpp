// The game's side of what the online layer asks of the windows during a
// session: the online buttons of the tool bar and status bar, the host's
// waiting timer and the menus that change the game.
#include <QTimer>

#include "app/layer_services.h"
#include "commands/commands_state.h"
#include "display/icons_form.h"
#include "display/status_bar.h"
#include "display/status_layout.h"
#include "online/session_hooks.h"

namespace {

class GameSessionHooks final : public OnlineSessionHooks {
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
};

}  // namespace

void InstallOnlineWindowServices() { SetOnlineSessionHooks(std::make_unique<GameSessionHooks>()); }
