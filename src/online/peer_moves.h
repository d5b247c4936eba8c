#pragma once
// The peer's moves. Every action message from the peer enters through
// ReceivePeerAction and is checked against the table before the opponent's
// turn applies it: a move the rules do not allow at this moment is a protocol
// error, and the link is dropped.

#include <QString>

#include "online/payloads.h"

// Takes one action message ("PC/372/", "EC/110/340/", "GO/0/", "SH/7/",
// "SC/12/", "MU/0/", "NM/0/") from the link. Returns false, leaving the
// protocol error to the caller, when the text is not a well-formed action.
bool ReceivePeerAction(const QString& message);

// Checks the waiting action against the present table: a card the opponent
// holds that keeps the count within 31 on the opponent's turn in the play;
// one or two held cards (as the rules deal) into a crib share with room; a go
// only without a card that could be laid. Returns false after dropping the
// link when the action is not allowed.
bool CheckPeerAction();

// The deepest nesting of the peer's muggins calls within one turn.
inline constexpr int kMaxPeerTurnDepth = 4;
