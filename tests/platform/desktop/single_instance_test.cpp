/*
 * Runs two or more holders of one name inside a single process, as if they were separate copies of
 * a program, and checks who gets the lock and which messages reach the holder. Client calls are
 * queued on the application and run while PumpUntil turns the event loop, which also serves the
 * holder's socket; callbacks count what arrived. Each test uses a name of its own, so a lock left
 * by one cannot disturb another.
 */
#include "platform/desktop/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/core/folders.h"
#include "tests/support/test_support.h"

namespace {

// Running out of time is not reported here; the expectations after the call show whether the
// awaited thing happened.
void PumpUntil(const std::function<bool()>& done, int limitMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(SingleInstance, OnlyOneHolderAtATimeAndReleaseLetsTheNextIn) {
  platform::SingleInstance first("TESTMUTEX1"), second("TESTMUTEX1");
  ASSERT_TRUE(first.acquire());
  EXPECT_FALSE(second.acquire());
  first.release();
  first.release();  // a second release does nothing
  EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, TheWakeMessageReachesTheHolder) {
  platform::SingleInstance holder("TESTMUTEX2");
  ASSERT_TRUE(holder.acquire());
  int woken = 0;
  holder.onWake = [&] { ++woken; };
  platform::SingleInstance other("TESTMUTEX2");
  bool answered = false;
  // The client blocks on its own socket; the holder is served by the pump.
  QMetaObject::invokeMethod(qApp, [&] { answered = other.wakeRunningCopy(); }, Qt::QueuedConnection);
  // The queued call refers to local variables of this test, and it runs inside this pump, while
  // they still exist.
  PumpUntil([&] { return woken > 0; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(woken, 1);
}

TEST(SingleInstance, AnyOtherMessageIsIgnored) {
  platform::SingleInstance holder("TESTMUTEX3");
  ASSERT_TRUE(holder.acquire());
  int woken = 0;
  holder.onWake = [&] { ++woken; };
  QLocalSocket socket;
  // A plain socket takes the place of the client class, so that bytes the class would not send can
  // reach the holder.
  socket.connectToServer(platform::RuntimeFolder() + "/TESTMUTEX3.sock");
  PumpUntil([&] { return socket.state() == QLocalSocket::ConnectedState; });
  socket.write("SHOW ME YOUR SECRETS\n");
  socket.flush();
  // Gives the holder up to 1500 ms to deal with the line; a count of zero taken straight after the
  // write would prove nothing.
  PumpUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 1500);
  EXPECT_EQ(woken, 0);
}

TEST(SingleInstance, TheSocketIsPrivateToTheUser) {
  platform::SingleInstance holder("TESTMUTEX4");
  ASSERT_TRUE(holder.acquire());
  const QFileInfo folder(platform::RuntimeFolder());
  // Group and others may have neither read nor write: mode 0700 passes, 0750 fails on the group's
  // read bit.
  EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

}  // namespace

TEST(SingleInstance, TheCloseMessageReachesTheHolderAndItsProcessIsKnown) {
  platform::SingleInstance holder("TESTMUTEX6");
  ASSERT_TRUE(holder.acquire());
  int closed = 0, woken = 0;
  holder.onClose = [&] { ++closed; };
  holder.onWake = [&] { ++woken; };
  platform::SingleInstance other("TESTMUTEX6");
  bool answers = false, asked = false;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        // Both requests go in one queued call, in this order, so the first is answered before the
        // holder has been asked to close.
        answers = other.runningCopyAnswers();
        asked = other.askRunningCopyToClose();
      },
      Qt::QueuedConnection);
  PumpUntil([&] { return closed > 0; });
  EXPECT_TRUE(answers);
  EXPECT_TRUE(asked);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(woken, 0);
  // Holder and client share this process, so the holder's id is the test's own.
  EXPECT_EQ(other.holderProcessId(), QCoreApplication::applicationPid());
  EXPECT_TRUE(platform::SingleInstance::processAlive(other.holderProcessId()));
  holder.release();
  EXPECT_FALSE(other.runningCopyAnswers());
  EXPECT_EQ(other.holderProcessId(), 0);
}

// The runtime folder on a full disk: the lock file cannot be written, which
// is no sign of another copy. The first copy runs (and says so); a second
// one still finds it on its socket.
TEST(SingleInstance, ALockThatCannotBeWrittenIsNotAnotherCopy) {
  // Kept so that the variable can be put back at the end. The skip below comes before the variable
  // is changed and has nothing to restore.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir home;
  const QString folder = home.path() + "/run";
  QString why;
  if (!SmallDisk::Mount(folder, 64, &why)) GTEST_SKIP() << why.toStdString();
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
  SmallDisk::Fill(folder);
  {
    // The inner block destroys both objects before the disk that holds their runtime folder is
    // unmounted.
    platform::SingleInstance first("TESTMUTEXFULL"), second("TESTMUTEXFULL");
    EXPECT_TRUE(first.acquire()) << "no copy runs";
    EXPECT_TRUE(first.lockUnwritten());
    // With no lock file written, this refusal rests on the first copy's socket alone.
    EXPECT_FALSE(second.acquire()) << "the first copy answers";
    first.release();
    EXPECT_TRUE(second.acquire());
  }
  qputenv("XDG_RUNTIME_DIR", runtime);
  SmallDisk::Unmount(folder);
}
