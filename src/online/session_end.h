#pragma once
// The end of an online session, from either side. A session never ends
// inside a move: asked for while the program is busy, the end is recorded in
// DropPending and carried out when the busy state ends (ClearMustWait).

#include <QString>

// This side ends the session; showMessage: tell "You are no longer online."
// at the end when no game was in progress.
void IPLinkPrepareDrop(bool showMessage);
// The peer has left or refused: "WG" another game's host, "DE" the host
// declined, anything else the peer left.
void IPLinkDroppedByThem(const QString& code);
// The common tear-down: socket, forum entry and session closed, the offline
// game put back.
void IPLinkDisconnect(bool showMessage);
