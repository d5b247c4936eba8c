// A guest on a computer that is not on any network: the test starts its own
// program again in a network namespace of its own, which holds nothing but
// the loopback, and joins a host there as the player would. The connecting
// steps tell the player that there is no connection, instead of waiting for
// a host that cannot be reached and calling it "not responding".

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <iostream>

#include "foundation/app/message_box.h"
#include "online/connect.h"
#include "online/online_state.h"
#include "online/session_hooks.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kOfflineVariable = "DURAVOZO_TEST_OFFLINE_GUEST";

// The direct join's window stands open while the guest connects.
class DirectJoinHooks : public LinkOnlyHooks {
 public:
  bool OnlineWindowVisible() override { return open; }
  void CloseOnlineWindow() override { open = false; }
  bool open = true;
};

class OfflineGuest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto hooks = std::make_unique<DirectJoinHooks>();
    window = hooks.get();
    SetOnlineSessionHooks(std::move(hooks));
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return 2;  // "OK" (and no "Wait") to any box
    });
  }
  void TearDown() override {
    ResetPeerLink();
    SetOnlineSessionHooks(nullptr);
    GameTest::TearDown();
  }
  DirectJoinHooks* window = nullptr;
};

}  // namespace

// Runs only inside the namespace the outer test makes.
TEST_F(OfflineGuest, Inner) {
  if (qEnvironmentVariableIsEmpty(kOfflineVariable)) GTEST_SKIP() << "started by the outer test only";
  Online.JoiningMode = 1;
  ConnectAsGuest("192.0.2.77", "54001");
  for (const QString& m : messages) std::cout << "BOX=" << m.toStdString() << std::endl;
  std::cout << "WINDOW=" << (window->open ? "open" : "closed") << std::endl;
  std::cout << "SOCKET=" << PeerSocketStateNow() << std::endl;
}

TEST_F(OfflineGuest, AGuestWithoutANetworkIsToldItCannotConnect) {
  const QString unshare = QStandardPaths::findExecutable("unshare");
  if (unshare.isEmpty()) GTEST_SKIP() << "no unshare to make a computer without a network";
  QProcess probe;
  probe.start(unshare, {"-rn", "true"});
  if (!probe.waitForFinished(10000) || probe.exitCode() != 0) GTEST_SKIP() << "network namespaces are not allowed here";

  QProcess guest;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kOfflineVariable, "1");
  guest.setProcessEnvironment(env);
  guest.start(unshare, {"-rn", QCoreApplication::applicationFilePath(), "--gtest_filter=OfflineGuest.Inner"});
  ASSERT_TRUE(guest.waitForFinished(60000));
  const QString out = QString::fromUtf8(guest.readAllStandardOutput());
  EXPECT_EQ(guest.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("BOX=Connection Failure|Cannot connect to the Internet.\n")) << out.toStdString();
  EXPECT_FALSE(out.contains("not responding")) << out.toStdString();
  EXPECT_TRUE(out.contains("WINDOW=closed")) << "the direct join's window is unloaded";
  EXPECT_TRUE(out.contains("SOCKET=0")) << out.toStdString();
}
