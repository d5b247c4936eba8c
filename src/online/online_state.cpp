/*
 * Puts the online layer back to its starting values and moves the player's online options between
 * the ini file and the program's state. Reading also sets up what depends on those options: the
 * forum's built-in location, the rules offered and the AutoPilot menu item. Both directions pick
 * the online rows of the option table by their owner.
 */
#include "online/online_state.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "online/addresses.h"
#include "online/forum_client.h"
#include "online/forum_link.h"
#include "online/host_list.h"
#include "online/main_loop_steps.h"
#include "online/session_view.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"


OnlineState Online;
// The parts are reset before Online is overwritten, so anything they leave in it is replaced too,
// and steps handed over earlier cannot run against the fresh state.
void ResetOnlineState() {
  ResetForumLinkState();
  ResetForumSessionState();
  ResetHostListState();
  ResetAddressState();
  ResetPeerLink();
  DropMainLoopSteps();
  Online = OnlineState{};
}

bool ShowPrefNeg() { return TheSessionView().ShowPrefNeg(); }

void OnlineOptionsRead() {
  TrapVoid(Loc("Commcode:OnlineOptionsRead"), [] {
    for (const OptionEntry& e : OptionTable())
      if (e.owner == OptionOwner::Online) ReadOption(e);
    // The forums' passwords are masked in every export and diagnostic file from here on.
    NoteForumAccount(Options.PrivateServer);
    BuiltInForumLocation();
    // The rules offered online start as the stored ones.
    Online.OnlinePrefs = Options.OnlinePrefs;
    TheSessionView().SetMenuItemVisible("menuAutoPilot", Options.OnlineAutoPilotEnable != 0);
  });
}

void OnlineOptionsSave() {
  TrapVoid(Loc("Commcode:OnlineOptionsSave"), [] {
    const QString section = Records.PlayerName;
    NoteForumAccount(Options.PrivateServer);
    // The three texts are always stored: a skip value they never equal.
    for (const QString* text : {&Options.PrivateServer, &Options.OnlineName, &Options.OnlineDirectHost}) {
      // The pointers are compared, not the texts, so two options with the same content still go to
      // their own keys.
      const char* name = text == &Options.PrivateServer ? "PrivateServer"
                         : text == &Options.OnlineName  ? "OnlineName"
                                                        : "OnlineDirectHost";
      IniWriteString(section, name, *text, *text + "X");
    }
    for (const OptionEntry& e : OptionTable())
      if (e.owner == OptionOwner::Online && e.type != OptionType::Text) WriteOption(e);
  });
}
