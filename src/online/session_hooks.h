#pragma once
// What the peer link asks of the windows and the game flow of an online
// session that live above it (the online window, the chat, the rule
// agreement, the first online deal, keeping the offline game aside). The
// layer above installs its own implementation at start-up; until then, and
// in headless programs and tests, a quiet default answers.

#include <QString>
#include <memory>

class OnlineSessionHooks {
 public:
  virtual ~OnlineSessionHooks() = default;

  // The first online deal (first_deal.h): applies AgreedPrefs, starts a new
  // record of games, shuffles from the host's seed, takes the level and
  // the terminator and deals round 1.
  virtual void DoFirstOnlineDeal();
  // Its steps on the table above: the offline game goes aside (it comes back
  // with RestoreOfflineGame), and the rules panel shows the agreed rules.
  virtual void SetOfflineGameAside() {}
  virtual void ShowRules() {}
  // On the guest, when the host's rules differ from its own: sets
  // Online.GuestAgreement (-1 disconnect, 0 counter-proposal in
  // Online.OnlinePrefs, 1 accept). Asks in the program's message box, whose
  // "Adjust" opens the rule agreement window and asks again.
  virtual void AgreeGuestPrefs();
  // Puts the offline game kept aside back on the table after a session.
  // True when its notice of the game given back stands in for the end's
  // "You are no longer online."; false when there was no game to give back.
  virtual bool RestoreOfflineGame() { return false; }
  // The chat: one line from the peer (who 2) and the chat window.
  // The default keeps the line in the chat history (chat.h).
  virtual void ChatUpdate(int who, const QString& text);
  virtual void ChatShow() {}
  // Empties the chat history (a session has ended).
  virtual void ClearChat();
  virtual bool OnlineWindowVisible() { return false; }
  // The online window's buttons for connecting, refreshing and hosting.
  virtual void EnableHostingButtons(bool /*enable*/) {}
  virtual void OpenChatWindow() {}
  // Closes (unloads) or hides the online window when it is open.
  virtual void CloseOnlineWindow() {}
  virtual void HideOnlineWindow() {}
  // Puts the pointer on the online window's Cancel while a guest connects
  // (when the player wants the pointer on a dialog's default button).
  virtual void PointAtCancel() {}
  // A guest that joined from the forum list reserves the host's entry first;
  // false when another guest was quicker.
  virtual bool ReserveChosenHost() { return true; }
  // The forum entry name of the host a guest chose (for its removal).
  virtual QString ChosenHostEntry() { return {}; }
  // Lists the forum's hosts again after a reservation failed.
  virtual void RelistHosts() {}
  // Stops the host-waiting timer and refreshes the online buttons.
  virtual void StopHostWaiting() {}
  // The online buttons of the tool bar and status bar after a change.
  virtual void RefreshOnlineButtons() {}
  // Enables or disables the menus that change the game.
  virtual void OnlineMenusEnable(bool /*enable*/) {}
  // The AutoPilot menu item offers to start it again (the link's reset has
  // stopped it).
  virtual void ResetAutoPilotItem() {}
};

OnlineSessionHooks& OnlineSession();
// Installs the implementation of the layer above; nullptr puts the default back.
void SetOnlineSessionHooks(std::unique_ptr<OnlineSessionHooks> hooks);
