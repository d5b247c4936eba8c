#include "shell/commands/online_commands.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "online/addresses.h"
#include "online/connect.h"
#include "online/forum_client.h"
#include "online/host_list.h"
#include "online/online_state.h"
#include "online/online_status.h"
#include "records/records_state.h"
#include "shell/commands/player_commands.h"
#include "shell/preferences/config_state.h"
#include "shell/window/online_window.h"
#include "table/audio/audio_state.h"

void OnlineNameFallback() {
  if (Options.OnlineName != "UNDEFINED" && !Options.OnlineName.isEmpty()) return;
  Options.OnlineName = WS_GetLocalHostName();
  IniWriteString(Records.PlayerName, "OnlineName", Options.OnlineName, Options.OnlineName + "X");
}

void ClickOnlineDirectConnect() {
  TrapVoid(Loc("Commcode:ClickOnlineDirectConnect"), [] {
    Online.HostingMode = 1;
    OnlineNameFallback();
    SpeakOut(0, "Online host connection");
    ConnectAsHost();
  });
}

namespace {

// Joining needs a name the partner can see: without one the player is sent
// to the Online page of the preferences.
bool OnlineNameDefined() {
  OnlineNameFallback();
  if (!Options.OnlineName.isEmpty()) return true;
  ShowMessage("Your online name is not defined.", 2, "OK", "", "", "", 1, "Online Configuration Error");
  Config.PrefPanel = 15;
  Config.PrefPanelNode = Config.PrefPanelNodes[15];
  ClickmenuConfigure();
  return false;
}

}  // namespace

void ClickOnlineDirectGuest() {
  TrapVoid(Loc("Commcode:ClickOnlineDirectGuest"), [] {
    Online.JoiningMode = 1;
    if (!OnlineNameDefined()) return;
    CommFormSetup(kDirectGuestMode);
    ShowCommForm();
    if (Hosts.ForumCancelled || Online.GuestAgreement == -1) {
      Hosts.SelectedHost = 0;
      SetMousePointer(kPointerNormal);
    }
  });
}

void ClickOnlineFind() {
  TrapVoid(Loc("Commcode:ClickOnlineFind"), [] {
    if (!OnlineNameDefined()) return;
    Hosts.ForumScanned = false;
    for (HostListEntry& entry : Hosts.HostList) entry.Status = kHostEmpty;
    CommFormSetup(kForumMode);
    ShowCommForm();
    // Hidden, not unloaded: a connection to a host was made and the forum session stays.
    if (!Hosts.ForumCancelled) return;
    if (Online.MoothallRunning && !Online.HostWaiting) {
      Online.AwaitingReply = false;
      FTPClose();
      GoDoEvents();
    }
    Hosts.SelectedHost = 0;
    SetMousePointer(kPointerNormal);
  });
}

void ClickOnlinePrefs() {
  TrapVoid(Loc("Commcode:ClickOnlinePrefs"), [] {
    Online.PrefNegMode = 2;
    ShowPrefNeg();
    // Stored whether or not the window changed it.
    Options.OnlinePrefs = Online.OnlinePrefs;
    IniWrite(Records.PlayerName, "OnlinePrefs", Options.OnlinePrefs, -1);
  });
}

void ClickOnlineStatus() {
  TrapVoid(Loc("Commcode:ClickOnlineStatus"), [] {
    const QString title = OnlineStatusTitle();
    SpeakOut(0, title);
    const QString report = OnlineStatusText(WS_GetLocalHostName());
    const QString trace = CommStackString(30);
    QString shown = report;
    App.ShiftClick = false;
    if (App.DeveloperMode && !trace.isEmpty()) {
      if (ShowMessage(report, 2, "OK", "Detail", "", "", 1, title) == 2) {
        shown = trace;
        App.ShiftClick = false;
        ShowMessage(trace, 2, "OK", "", "", "", 1, title);
      }
    } else {
      ShowMessage(report, 2, "OK", "", "", "", 1, title);
    }
    // Shift on the box's button shows the trace once more, in developer mode
    // for the moment only: the player's own setting of it is kept.
    if (!trace.isEmpty() && App.ShiftClick) {
      const bool wasDeveloper = App.DeveloperMode;
      App.DeveloperMode = true;
      ShowMessage(shown, 2, "OK", "Detail", "", "", 1, title);
      App.DeveloperMode = wasDeveloper;
    }
  });
}
