// The messages of the peer as the receiving side reads them: the held input
// with its repeats stripped and cut into messages, each message read into a
// checked frame, and the data of each code read by its own checked reader.
// No socket is opened: the readers are fed directly.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "online/peer_dispatch.h"
#include "online/peer_link.h"

namespace {

// A reader that breaks its own promise is a finding.
void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckPlain(const QString& text, int max) {
  Require(text.size() <= max);
  for (const QChar c : text) Require(c.isPrint());
}

// The data of one message, as the dispatcher reads it for its code.
void ReadData(const PeerFrame& f) {
  const QString& d = f.data;
  if (f.code == "DF" || f.code == "DN" || f.code == "Rs") {
    if (const auto seed = ParseSeed(d)) Require(*seed >= 1 && *seed < 9007199254740992.0);
  } else if (f.code == "PF") {
    ParsePrefsData(d);
  } else if (f.code == "HC" || f.code == "OK") {
    if (const auto id = ParseIdentity(d)) {
      CheckPlain(id->identity, 200);
      CheckPlain(id->name, 1024);
    }
  } else if (f.code == "OR") {
    if (const auto action = ParsePlayerAction(d)) Require(!action->numbers.isEmpty());
  } else if (f.code == "PG") {
    Online.PeerScores = d;
    HoldOnlineOppPeggings();
  } else if (f.code == "CV") {
    CheckPlain(PlainPeerText(UnescapeChat(d), 200), 200);
    Require(UnescapeChat(EscapeChat(d)) == d);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  Online.ProtocolLevel = 4;
  Online.MessageTerminator = "\r\n";
  const QByteArray marker = "~M8";
  QByteArray held = IPDupStrip(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  // Cut as the reader cuts: at a line end or at the next marker, the last
  // message taken whole as when the input has gone quiet.
  while (held.startsWith(marker)) {
    const int next = held.indexOf(marker, 3);
    const int t = held.indexOf("\r\n");
    int end = held.size(), used = held.size();
    if (t >= 0 && (next < 0 || t < next)) {
      end = t;
      used = t + 2;
    } else if (next >= 0) {
      end = used = next;
    }
    const QByteArray text = held.left(end);
    held.remove(0, used);
    PeerFrame f;
    if (!ParsePeerFrame(text, f)) break;
    Require(f.code.size() == 2 && f.data.size() <= kMaxPeerDataChars);
    Require(!f.numbered || (f.digit >= 0 && f.digit <= 9));
    // A numbered message read back is the very text that came.
    if (f.numbered) Require(FrameMessage(f.code, f.digit, f.data) == text + "\r\n");
    ReadData(f);
  }
  return 0;
}
