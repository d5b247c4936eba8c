#include "online/session_hooks.h"

#include "engine/game_state.h"
#include "engine/shuffle.h"
#include "online/online_state.h"

void OnlineSessionHooks::DoFirstOnlineDeal() {
  // Without the game flow above, only the link's share of the first deal:
  // the host's seed goes out and both sides take the agreed level.
  Online.FirstOnlineDeal = Online.OnlineRole == 1 ? 1 : 2;
  if (Online.OnlineRole == 1) {
    Game.DealSeed = FreshSeed(10'000'000'000ULL);
    if (Game.DealSeed == 0) Game.DealSeed = 1;
    Game.OnlineSeed = Game.DealSeed;
    IPSend("DF", QString::number(Game.OnlineSeed, 'f', 0));
  }
  Online.ProtocolLevel = std::min(4, std::max(Online.PeerLevel, 1));
  if (Online.ProtocolLevel >= 3) Online.MessageTerminator = "\r\n";
}

void OnlineSessionHooks::AgreeGuestPrefs() { Online.GuestAgreement = 1; }

namespace {
std::unique_ptr<OnlineSessionHooks>& Installed() {
  static std::unique_ptr<OnlineSessionHooks> hooks = std::make_unique<OnlineSessionHooks>();
  return hooks;
}
}  // namespace

OnlineSessionHooks& OnlineSession() { return *Installed(); }

void SetOnlineSessionHooks(std::unique_ptr<OnlineSessionHooks> hooks) {
  Installed() = hooks ? std::move(hooks) : std::make_unique<OnlineSessionHooks>();
}
