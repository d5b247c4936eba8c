// A copy of the test process puts sockets of its own in place of those it
// shares with the original, and it does so where the fork found it: often
// inside a socket's notice, in a pass of the event pump of one of the game's
// waits. That pass may already have found another of those sockets readable,
// with bytes that were the original's; that socket then reads what is now
// under it, where nothing has come yet. The copy must go on from there: the
// pass returns, and what comes later on the new connection is read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTcpSocket>

#include "tests/session_ends/session_end_checks.h"

namespace {

// A copy not ended by then has hung; the case takes a few passes of the pump.
constexpr int kCopyStopSeconds = 30;

enum class PutUnder { kOwnConnection, kSilence };

// The copy's side: two connections, each with a byte waiting before the
// pump's pass begins, so that the pass finds both readable; the notice of
// whichever comes first puts a socket of the copy's in place of the other.
// Ends with 0 once the pass is over and, on a connection of its own, a byte
// sent on it has been read.
[[noreturn]] void PutASocketInPlaceInsideAPass(PutUnder what) {
  int nearEnd[2] = {-1, -1}, farEnd[2] = {-1, -1};
  QTcpSocket sockets[2];
  for (int i : {0, 1})
    if (!LoopbackPair(nearEnd[i], farEnd[i]) || !sockets[i].setSocketDescriptor(nearEnd[i])) _exit(2);
  int other = -1, newFar = -1;
  QByteArray afterwards;
  for (int i : {0, 1}) {
    QObject::connect(&sockets[i], &QTcpSocket::readyRead, [&, i] {
      const QByteArray bytes = sockets[i].readAll();
      if (other >= 0) {
        if (i == other) afterwards += bytes;
        return;
      }
      other = 1 - i;
      const int fd = static_cast<int>(sockets[other].socketDescriptor());
      if (what == PutUnder::kOwnConnection)
        newFar = ConnectionUnder(fd);
      else if (!SilenceUnder(fd))
        _exit(2);
    });
  }
  for (int i : {0, 1})
    if (::write(farEnd[i], "o", 1) != 1) _exit(2);
  while (other < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (what == PutUnder::kSilence) _exit(sockets[other].state() == QAbstractSocket::ConnectedState ? 0 : 3);
  if (newFar < 0 || ::write(newFar, "n", 1) != 1) _exit(2);
  while (afterwards.isEmpty()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  _exit(afterwards == "n" ? 0 : 4);
}

class ACopysOwnSockets : public ::testing::TestWithParam<PutUnder> {};

TEST_P(ACopysOwnSockets, PutInPlaceInsideAPassOfThePumpLetTheCopyGoOn) {
  const pid_t pid = ForkAlone();
  ASSERT_GE(pid, 0);
  if (pid == 0) PutASocketInPlaceInsideAPass(GetParam());
  CopiesUnderWay copies{{pid, CopyUnderWay("the copy")}};
  QStringList faults;
  ReapCopies(copies, true, faults, kCopyStopSeconds);
  EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(WhatIsPutInPlace, ACopysOwnSockets,
                         ::testing::Values(PutUnder::kOwnConnection, PutUnder::kSilence), [](const auto& info) {
                           return info.param == PutUnder::kOwnConnection ? "AConnectionOfItsOwn" : "ASilentOne";
                         });

}  // namespace
