#pragma once
// The Online menu's commands that host directly and report the link's
// state.

// Online > Direct Host: waits for a guest on the player's own port.
void ClickOnlineDirectConnect();
// Online > Show Status: the "Online Status" report, with the packet trace
// behind "Detail" in developer mode.
void ClickOnlineStatus();
// An online name of "UNDEFINED" or none becomes the computer's host name,
// saved at once as the player's.
void OnlineNameFallback();
