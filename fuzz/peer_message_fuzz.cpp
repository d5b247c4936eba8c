#include <algorithm>
// One message of the peer as the receiving side reads it: read into a
// checked frame, and the data of its code read by its own checked reader.
// The stream the messages come in, as the link's reader cuts it, has its
// own target (peer_stream).

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "online/peer_dispatch.h"
#include "online/peer_link.h"

namespace {

// The game keeps a character outside the Basic Multilingual Plane (an emoji)
// whole, as its pair of surrogates: the text is walked by code points, and a
// surrogate without its partner is what must never come through.
void CheckPlain(const QString& text, int max) {
  fuzz::Require(text.size() <= max, "a peer's text is cut to its length");
  const QList<uint> points = text.toUcs4();
  fuzz::Require(QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size()) == text,
                "a peer's text has no lone surrogate");
  for (const char32_t c : points)
    fuzz::Require(QChar::isPrint(c) && c != QChar::ReplacementCharacter, "a peer's text is plain");
}

// The data of one message, as the dispatcher reads it for its code.
void ReadData(const PeerFrame& f) {
  const QString& d = f.data;
  if (f.code == "DF" || f.code == "DN" || f.code == "Rs") {
    if (const auto seed = ParseSeed(d))
      fuzz::Require(*seed >= 1 && *seed < 9007199254740992.0, "a seed is within its range");
  } else if (f.code == "PF") {
    ParsePrefsData(d);
  } else if (f.code == "HC" || f.code == "OK") {
    if (const auto id = ParseIdentity(d)) {
      CheckPlain(id->identity, 200);
      CheckPlain(id->name, 1024);
    }
  } else if (f.code == "OR") {
    if (const auto action = ParsePlayerAction(d))
      fuzz::Require(!action->numbers.isEmpty(), "an action carries its numbers");
  } else if (f.code == "PG") {
    Online.PeerScores = d;
    HoldOnlineOppPeggings();
  } else if (f.code == "CV") {
    CheckPlain(PlainPeerText(UnescapeChat(d), 200), 200);
    fuzz::Require(UnescapeChat(EscapeChat(d)) == d, "chat text is escaped and back the same");
  }
}

}  // namespace

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  Online.ProtocolLevel = 4;
  Online.MessageTerminator = "\r\n";
  const QByteArray text = fuzz::Bytes(data, size);
  PeerFrame f;
  if (!ParsePeerFrame(text, f)) return 0;
  fuzz::Require(f.code.size() == 2 && f.data.size() <= kMaxPeerDataChars, "a frame has its code and its data");
  fuzz::Require(!f.numbered || (f.digit >= 0 && f.digit <= 9), "a digit is one digit");
  // A numbered message read back is the very text that came; a chat line
  // loses its control characters on receipt.
  if (f.numbered && f.code == "CV")
    fuzz::Require(std::none_of(f.data.begin(), f.data.end(), [](QChar c) { return c.unicode() < 0x20; }),
                  "a chat line comes without control characters");
  else if (f.numbered)
    fuzz::Require(FrameMessage(f.code, f.digit, f.data) == text + "\r\n", "a numbered message reads back as it came");
  ReadData(f);
  // A message repeated whole is taken once. The line end ends a message at
  // this level, so no message on the link holds one.
  if (!text.contains("\r\n")) {
    const QByteArray whole = text + "\r\n";
    fuzz::Require(IPDupStrip(whole + whole) == whole, "a message repeated whole is taken once");
  }
  return 0;
}

const fuzz::Target target("peer_message", RunOne);

}  // namespace
