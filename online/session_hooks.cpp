#include "online/session_hooks.h"

#include "app/errors.h"
#include "app/message_box.h"
#include "engine/game_state.h"
#include "engine/shuffle.h"
#include "online/chat.h"
#include "online/online_state.h"
#include "settings/option_set.h"
#include "settings/rule_mask.h"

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

void OnlineSessionHooks::ChatUpdate(int who, const QString& text) { ::ChatUpdate(who, text); }
void OnlineSessionHooks::ClearChat() { ClearChatHistory(); }

namespace {
constexpr int kAgreementAsks = 50;
}  // namespace

void OnlineSessionHooks::AgreeGuestPrefs() {
  TrapVoid(Loc("Commcode:AgreeGuestPrefs"), [] {
    PeerRuleMask = Online.PeerPrefs;
    // A box that could not be shown (0) is no answer: it is asked again, a
    // bounded number of times, and then the guest leaves rather than agree
    // to rules it never saw.
    for (int asked = 0; asked < kAgreementAsks; ++asked) {
      Online.OnlinePrefs = Options.OnlinePrefs;
      const QString differences = RuleDiscrepancies(Online.PeerPrefs, Online.OnlinePrefs);
      if (!differences.isEmpty()) {
        const int answer = ShowMessage(
            "The Host has different online preferences.\r\n\r\nIf you accept, the game will be played as "
            "follows:" +
                differences,
            2, "Disconnect", "Adjust", "Counter", "Accept", 4, "Duravozo - Guest Preference Agreement");
        if (answer == 1 || answer == 3 || answer == 4) {
          Online.GuestAgreement = answer == 1 ? -1 : answer == 3 ? 0 : 1;
          return;
        }
      } else {
        const int answer = ShowMessage("Preferences agree.", 2, "Disconnect", "Adjust", "Accept", "", 3,
                                       "Duravozo - Preference Agreement");
        if (answer == 1 || answer == 3) {
          Online.GuestAgreement = answer == 1 ? -1 : 1;
          return;
        }
      }
    }
    Online.GuestAgreement = -1;
  });
}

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
