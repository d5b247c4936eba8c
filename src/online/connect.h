#pragma once
// Opening the peer link: this side waits for a guest as host (directly on
// its own port, or on the forum port after publishing its entry), or joins
// a host as guest (by typed address and port, or by a forum entry name).
// Both return once the waiting has begun or the connection is made; the
// link's events and the dispatcher carry the meeting on from there.

#include <QString>
#include <cstdint>

struct ConnectState {
  QString RemoteAddress;  // the host a guest connects to
  int RemotePort = 0;
};

extern ConnectState Connection;
void ResetConnectState();

// How long a guest waits for the host to answer before asking.
inline constexpr int kGuestConnectWaitMs = 10000;

// Starts waiting for a guest in the way Online.HostingMode says (1 direct on
// the OnlineIPPort setting, 2 forum on the forum port with a host entry).
void ConnectAsHost();
// Connects to a host: address is a dotted address, a host name or a forum
// entry name; port is the port as typed (ignored unless it is a number).
void ConnectAsGuest(const QString& address, const QString& port);
// Whether this computer has a way to the address (IPv4, host order) at all
// (false when it is offline); the guest asks before it connects to any host
// but its own.
bool InternetAttemptConnect(std::uint32_t ip);

// One tick of the host's waiting timer: listens again when the socket has
// closed. False (after telling the player and ending the session) when it
// can no longer listen.
bool HostWaitingTick();
