#include "online/session_hooks.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "online/chat.h"
#include "online/first_deal.h"
#include "online/online_state.h"
#include "rules/engine/game_state.h"

void OnlineSessionHooks::DoFirstOnlineDeal() { ::DoFirstOnlineDeal(); }

void OnlineSessionHooks::ChatUpdate(int who, const QString& text) { ::ChatUpdate(who, text); }
void OnlineSessionHooks::ClearChat() { ClearChatHistory(); }

namespace {
constexpr int kUnansweredAsks = 50;
}  // namespace

void OnlineSessionHooks::AgreeGuestPrefs() {
  TrapVoid(Loc("Commcode:AgreeGuestPrefs"), [] {
    PeerRuleMask = Online.PeerPrefs;
    // "Adjust" opens the rule agreement window against the host's rules;
    // the differences are listed anew after it.
    Online.PrefNegMode = 1;
    const LinkMark mark;
    // A box that could not be shown (0) is no answer: it is asked again, a
    // bounded number of times, and then the guest leaves rather than agree
    // to rules it never saw.
    for (int unanswered = 0; unanswered < kUnansweredAsks;) {
      const QString differences = RuleDiscrepancies(Online.PeerPrefs, Online.OnlinePrefs);
      int answer = 0;
      if (!differences.isEmpty()) {
        answer = AskAboutLink(
            "The Host has different online preferences.\r\n\r\nIf you accept, the game will be played as "
            "follows:" +
                differences,
            "Disconnect", "Adjust", "Counter", "Accept", 4, "Duravozo - Guest Preference Agreement");
        if (answer == 1 || answer == 3 || answer == 4) {
          Online.GuestAgreement = answer == 1 ? -1 : answer == 3 ? 0 : 1;
          return;
        }
      } else {
        answer = AskAboutLink("Preferences agree.", "Disconnect", "Adjust", "Accept", "", 3,
                              "Duravozo - Preference Agreement");
        if (answer == 1 || answer == 3) {
          Online.GuestAgreement = answer == 1 ? -1 : 1;
          return;
        }
      }
      if (answer == 2) {
        ShowPrefNeg();
        continue;
      }
      ++unanswered;
      // A host that has gone is asked about no more.
      if (Online.LinkLost || mark.Ended() || App.ShuttingDown) break;
      GoDoEvents();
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
