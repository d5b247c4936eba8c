#pragma once
// What this side tells the peer about its moves and points, and the reading
// of the peer's reports: the action of "OR" ("EC/110/340/", "PC/372/",
// "GO/0/", "SH/7/", "SC/12/", "MU/0/", "NM/0/") and the score claims of "PG"
// (records "sF/99/2/0/2/50/230&", one per item).

#include <QList>
#include <QString>
#include <optional>

// Sends the player's pending action (Online.OnlineAction), after the unsent
// score items of the turn; returns once the peer has it where the level asks.
void TransmitPlayerActions();
// Sends the player's unsent items of this turn with this muggins mark as one claim.
void TransmitPlayerScore(int turn, bool muggins);
// Sends a pegged muggins claim's items and "MU"; in the show moves the count on.
void TransmitMugginsData();

// Reads Online.PeerScores into Online.OnlineOppPeggings and adds the points
// to PegScores. False, with nothing changed, when a record breaks the grammar
// or a field is out of range.
bool HoldOnlineOppPeggings();

// The numbers of a card list "/110/340/" (a leading "/" optional); stops at
// the first piece that is not a number. At most 15.
QList<int> ParseOLCardStr(const QString& text);

// One action of the peer, read and checked for form: the code and its numbers.
struct PeerActionText {
  QString code;
  QList<int> numbers;
};
std::optional<PeerActionText> ParsePlayerAction(const QString& text);
// A card code as the peer sends it: identity 1..52 and a tag digit.
bool ValidPeerCardCode(int code);
