// While the player's move goes to the peer the status bar is greyed, so that
// its buttons show they cannot be used, and afterwards it is as it was: the
// peer's bytes arrive on a real socket while this side waits for them.

#include <QTimer>

#include "foundation/app/message_box.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "online/session_hooks.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

class PlayerSends : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QuickPlay();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 600);
    SetOnlineSessionHooks(std::make_unique<LinkOnlyHooks>());
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return 0;
    });
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 1;
    Online.OnlineGame = true;
    Online.ProtocolLevel = 3;
    Online.MessageTerminator = "\r\n";
  }
  void TearDown() override {
    peer.reset();
    SetOnlineSessionHooks(nullptr);
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }

  std::unique_ptr<MainForm> form;
  std::unique_ptr<LoopbackPeer> peer;
};

}  // namespace

TEST_F(PlayerSends, TheStatusBarIsGreyedWhileAMoveWaitsForThePeer) {
  struct Case {
    const char* name;
    bool enabledBefore;
  } cases[] = {{"the bar in use", true}, {"the bar already greyed", false}};
  int digit = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->picStatusBar->setEnabled(c.enabledBefore);
    Online.PeerWaiting = false;
    Online.ActionDelivered = false;
    Online.OnlineAction = kMoveGo.code;
    peer->ClearReceived();
    // The peer says it waits for this side's move only once the send has begun.
    bool greyedWhileWaiting = false;
    QTimer::singleShot(0, [&] {
      greyedWhileWaiting = !form->picStatusBar->isEnabled();
      peer->Send(WireMessage(kMsgAwaitingMove, ++digit % 10, "TRUE"));
    });
    TransmitPlayerActions();
    EXPECT_TRUE(greyedWhileWaiting);
    ASSERT_TRUE(peer->PumpUntil([&] { return peer->Received().contains("OR=GO/0/"); }))
        << peer->Received().toStdString();
    EXPECT_EQ(form->picStatusBar->isEnabled(), c.enabledBefore);
    EXPECT_FALSE(Game.MustWait);
  }
}
