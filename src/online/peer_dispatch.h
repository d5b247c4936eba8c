#pragma once
// The one place where a message of the peer is acted on: the meeting of host
// and guest with their rules, the first deal, the seeds and deal hand-shakes,
// the peer's actions, score claims and chat, and its leaving. Every data text
// is read into a fresh value and checked first; one that fails is a protocol
// error and ends the link.

#include <QString>
#include <optional>

// Acts on Online.ReceivedCode with Online.ReceivedData (InputBusy is on).
void IPDataReceived();

// The checked readers of the data texts.
// A seed of "DF"/"DN": decimal digits (text up to a first "=" dropped), below 2^53.
std::optional<double> ParseSeed(const QString& data);
// "Y" followed by a whole rule mask.
std::optional<int> ParsePrefsData(const QString& data);
// An identity: "host (address…)" followed by the online name.
struct PeerIdentityText {
  QString identity;  // up to and including the first ")"
  QString name;      // after it
};
std::optional<PeerIdentityText> ParseIdentity(const QString& data);
// Text from the peer shown or spoken: printable characters only, at most
// max UTF-16 units, never half a character.
QString PlainPeerText(const QString& text, int max);
