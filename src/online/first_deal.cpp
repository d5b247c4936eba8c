#include "online/first_deal.h"

#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "online/online_state.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/table_view.h"

const char* const kAwaitingConfirmationText =
    "The game will commence when your opponent\r\nacknowledges that they are ready.\r\n\r\n"
    "This message will be removed when\r\nacknowledgement has been received.\r\n\r\n"
    "If you get weary of waiting, you may disconnect.";

namespace {

// A new record of games: no games won or lost, game 1, round 1, nothing scored.
void StartNewRecordOfGames() {
  Records.ClearGameTallies();
  StartOnlineRecordOfGames();
}

// The host has sent its seed: it waits for the guest's acknowledgement in a
// box the dispatcher closes when it comes. False when the player chose to
// disconnect instead, or the guest of that link has gone (its end is told
// by the link's end).
bool AwaitGuestAcknowledgement(int serial) {
  if (Options.OnlineMinDialog) return true;
  if (Online.DealAcknowledged) {
    ShowMessage("Your opponent is ready to start.", 2, "OK", "", "", "", 0, "Confirmation Received");
    return true;
  }
  if (!LinkStands(serial)) return false;
  Online.FirstDealSettled = false;
  // The box closes when the guest answers, leaves or breaks the protocol.
  const int answer = AskAboutLink(kAwaitingConfirmationText, "Disconnect", "", "", "", 0, "Awaiting Confirmation");
  // Closed by the guest's readiness: the player is told, now that the box is gone.
  if (answer == 0 && Online.FirstDealSettled && Online.DealAcknowledged && LinkStands(serial))
    ShowMessage("The opponent is ready for you to deal.", 2, "OK", "", "", "", 1, "Duravozo - Online");
  // A box that could not be shown (another one is open) is no answer:
  // the acknowledgement is then awaited without it.
  while (answer == 0 && !Online.FirstDealSettled && !Online.DealAcknowledged && Online.OnlineGame &&
         LinkStands(serial) && !App.ShuttingDown) {
    GoDoEvents();
    platform::YieldBriefly();
  }
  if (answer == 0 && Online.DealAcknowledged) Online.FirstDealSettled = true;
  const bool settled = Online.FirstDealSettled;
  Online.FirstDealSettled = false;
  return settled;
}

}  // namespace

void DoFirstOnlineDeal() {
  TrapVoid(Loc("Commcode:DoFirstOnlineDeal"), [] {
    // A session that has ended, or that this side is leaving, before its
    // first deal began deals nothing and sets nothing of the player's aside.
    if (Online.SessionEnding || Online.LinkLost || Online.DropPending != 0) return;
    OnlineSessionHooks& hooks = OnlineSession();
    Online.FirstDealMade = true;
    hooks.SetOfflineGameAside();
    OnlinePrefsDecode(Online.AgreedPrefs);
    if (!Online.OnlineGame) return;
    hooks.ShowRules();
    StartNewRecordOfGames();

    const bool host = Online.OnlineRole == 1;
    Online.FirstOnlineDeal = host ? 1 : 2;
    Shuffle(false);
    if (host) {
      Online.DealAcknowledged = false;
      const int serial = Online.LinkSerial;
      const bool acknowledged =
          IPSend(kMsgFirstDeal.code, QString::number(Game.SavedSeed, 'f', 0)) && AwaitGuestAcknowledgement(serial);
      if (!acknowledged) {
        // The player chose to disconnect; a link that ended is told and torn
        // down by its own end, and nothing is dealt on it.
        if (Online.OnlineGame && !Online.LinkLost && LinkStands(serial)) IPLinkPrepareDrop(true);
        return;
      }
    }
    if (!Online.OnlineGame || Online.LinkLost) return;

    Table().SetButtonPositions();
    Table().RedrawStatusBar(true);
    ChooseGameStarter();
    Online.ProtocolLevel = std::min(std::max(Online.PeerLevel, 1), 4);
    if (Online.ProtocolLevel > 2) {
      Online.MessageTerminator = "\r\n";
      Online.LevelSwitching = true;
    }
    InitiateRedeal(true);
    Online.LevelSwitching = false;
  });
}
