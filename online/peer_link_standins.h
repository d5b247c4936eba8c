#pragma once
// STAND-IN: the sending side of the player's actions and the "MA" notice in
// their least form: they go straight to IPSend. The peer link replaces this.

#include <QString>

// Sends the player's pending action (OnlineAction with its cards) to the peer.
void TransmitPlayerActions();
// Tells the peer whether this side now waits for its move ("MA").
void IPSendMCA(const QString& waiting);
