#pragma once
// STAND-INS: the least forms of the online link's senders that the pegging
// and the claims call. The online play replaces them; delete this file and
// its .cpp then. Each call is noted in OnlineSendCalls.

#include <QString>
#include <QStringList>

extern QStringList OnlineSendCalls;
// The player's pending online action ("SH" his hand counted, "SC" his crib ...).
extern QString OnlineAction;
void ResetOnlineStandins();

// Sends the player's pending action.
void TransmitPlayerActions();
// Sends the player's pegged muggins items and "MU".
void TransmitMugginsData();
