// The peer's byte stream as the link's own reader takes it: a host of an
// online game listens on the loopback interface and a socket of this target
// connects as its guest, so that replies, receipts and drops of the link go
// over a real connection; the input's bytes are then handed to the reader in
// the pieces a socket may deliver, and read once more after the input has
// gone quiet. The reader cuts, checks and acts on every message of it; the
// first two bytes choose the protocol level and the size of the pieces. The
// guest receipts and confirms what the host sends and acknowledges its first
// deal, as a peer does, and leaves after a quarter of a second.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "online/online_state.h"
#include "online/peer_link.h"
#include "platform/core/event_pump.h"

namespace {

std::unique_ptr<QTcpSocket> gGuest;
QByteArray gHeard;  // what the guest has received and not yet answered
std::uint32_t gTick = 1000;

// The guest answers like a game that received the host's messages: a
// receipt for each numbered data message, a confirmation for each receipt,
// and its word on the host's first deal, so that the host's waits for them
// end as they would in play.
void AnswerTheHost() {
  gHeard += gGuest->readAll();
  static const QByteArray marker = "~M8/";
  const QByteArray end = Online.ProtocolLevel >= 3 ? "\r\n" : "";
  const auto send = [&](const QByteArray& code, const QByteArray& data, char digit) {
    gGuest->write(marker + (digit ? QByteArray(1, digit) + "%" : QByteArray()) + code + "=" + data + end);
  };
  qsizetype at = 0;
  while ((at = gHeard.indexOf(marker, at)) >= 0 && at + 9 <= gHeard.size()) {
    const bool numbered = gHeard[at + 5] == '%';
    const char digit = numbered ? gHeard[at + 4] : 0;
    const QByteArray code = gHeard.mid(at + (numbered ? 6 : 4), 2);
    if (numbered && digit >= '0' && digit <= '9' && code != "xZ")
      send(code == "xR" ? "xZ" : "xR", QByteArray(1, digit), digit);
    if (code == "DF") {
      const char next = Online.ProtocolLevel >= 2 ? char('0' + IPNextPacketSeq(Online.ReceivedSeq)) : 0;
      send("AK", "DEAL", next);
    }
    at += 4;
  }
  gHeard.remove(0, std::max<qsizetype>(0, gHeard.size() - 8));
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The link stands: the host listens and this target's guest connects, once,
// and again after an input has dropped the link.
void Link() {
  if (gGuest && gGuest->state() == QAbstractSocket::ConnectedState && PeerSocketStateNow() == kSocketConnected) return;
  gGuest.reset();
  ResetOnlineState();
  int port = 0;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  IPListen(port);
  gGuest = std::make_unique<QTcpSocket>();
  gHeard.clear();
  QObject::connect(gGuest.get(), &QTcpSocket::readyRead, [] { AnswerTheHost(); });
  gGuest->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  PumpUntil(
      [] { return gGuest->state() == QAbstractSocket::ConnectedState && PeerSocketStateNow() == kSocketConnected; },
      5000);
}

}  // namespace

namespace {

void Prepare() {
  // Every wait of the link (receipts, resends, the silent minute) runs out
  // after a few passes: the clock moves on two seconds at each reading.
  platform::SetTickSource([] { return gTick += 2000; });
}

int RunOne(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzz::ResetState();
  Link();
  if (PeerSocketStateNow() != kSocketConnected) return 0;
  // A fresh online game on the standing link.
  const int listenPort = Online.ListenPort;
  Online = OnlineState{};
  Online.OnlineGame = true;
  Online.OnlineRole = 1;
  Online.ListenPort = listenPort;
  Online.ProtocolLevel = data[0] % 5;
  if (Online.ProtocolLevel >= 3) Online.MessageTerminator = "\r\n";
  const int piece = 1 + data[1] % 32;
  const QByteArray stream = fuzz::Bytes(data + 2, size - 2);
  // A game that waits for the peer's move waits as long as the peer stays:
  // this peer leaves once a quarter of a second has passed.
  QTimer leave;
  leave.setSingleShot(true);
  QObject::connect(&leave, &QTimer::timeout, [] { gGuest->abort(); });
  leave.start(250);
  fuzz::Run([&] {
    for (qsizetype at = 0; at < stream.size() && !Online.LinkLost; at += piece) {
      Winsock_DataArrival(stream.mid(at, piece));
      // The reader runs once the socket's handler has returned.
      QCoreApplication::sendPostedEvents();
    }
    if (!Online.LinkLost) ProcessHeldInput();
    fuzz::Require(Online.LinkLost || Online.PartialMessage.size() <= kMaxHeldBytes,
                  "the held input stays within its bound");
  });
  fuzz::Settle();
  return 0;
}

const fuzz::Target target("peer_stream", RunOne, Prepare);

}  // namespace
