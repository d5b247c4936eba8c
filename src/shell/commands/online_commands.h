#pragma once
// The Online menu's commands that host or join directly, find a partner in
// the forum, set the rules offered online and report the link's state.

// Online > Direct Host: waits for a guest on the player's own port.
void ClickOnlineDirectConnect();
// Online > Direct Guest: the online window for a host's address and port.
void ClickOnlineDirectGuest();
// Online > Find A Partner: the online window's forum list; the forum
// session ends with the window unless this side waits as host or has joined.
void ClickOnlineFind();
// Online > Preference Alignment: the player sets the rules to offer online
// in the rule agreement window; they are stored at once.
void ClickOnlinePrefs();
// Online > Show Status: the "Online Status" report, with the packet trace
// behind "Detail" in developer mode.
void ClickOnlineStatus();
// An online name of "UNDEFINED" or none becomes the computer's host name,
// saved at once as the player's.
void OnlineNameFallback();
