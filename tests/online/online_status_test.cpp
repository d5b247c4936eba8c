// The Online Status report and the packet trace behind its "Detail".

#include "online/online_status.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "tests/support/test_support.h"

namespace {

// Checks the title and text of the online status report, and the text rendered from the packet
// trace. Both read state that outlives a single test, so the fixture sets the name and empties the
// trace before each one. The report test writes the Online, Game and App globals directly and
// compares whole strings. The trace tests push entries through AddToCommStack and compare what
// CommStackString(30) makes of them.
class OnlineStatus : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Options.OnlineName = "Hank";
    ClearTrace();
  }
  static void ClearTrace() {
    ClearCommStackCodes();
    // A cleared trace is refilled from the front; 31 distinct entries push every old one out.
    for (int i = 0; i < 31; ++i) AddToCommStack("In:", 0, "", QString::number(i));
    // Drops the 31 fillers as well, so a test's expected text holds only the entries it adds
    // itself.
    ClearCommStackCodes();
  }
};

}  // namespace

TEST_F(OnlineStatus, ReportsTheLinkInEachState) {
  struct Case {
    const char* what;
    std::function<void()> set;
    QString title, text;
  };
  const QString name = "Your online name is \"Hank\"\r\n";
  const std::vector<Case> cases = {
      {"offline", [] {}, "Online Status", name + "\r\nOnline Status: Not Connected\r\n\r\nStatus: Ready"},
      {"computer's turn", [] { Game.PlayStatus = 5; }, "Online Status",
       name + "\r\nOnline Status: Not Connected\r\n\r\nStatus: Waiting for opponent"},
      {"waiting host",
       [] {
         Online.HostWaiting = true;
         Online.ListenPort = 54001;
       },
       "Online Status",
       name + "\r\nOnline Status: Waiting As Host\r\n\r\nListening on port: 54001\r\n\r\nStatus: Ready"},
      {"guest, receipt awaited",
       [] {
         Online.OnlineGame = true;
         Online.OnlineRole = 2;
         Online.PeerOnlineName = "Gina";
         Online.ListenPort = 54001;
         Online.ProtocolLevel = 4;
         Online.AwaitingReceipt = true;
       },
       "Guest Online Status",
       name + "\r\nYour host is \"Gina\"\r\nHost IP Address: \r\n\r\nConnected on port: 54001\r\nProtocol level: "
              "4\r\n\r\nStatus: Waiting for read receipt"},
      {"host, developer",
       [] {
         App.DeveloperMode = true;
         Online.OnlineGame = true;
         Online.OnlineRole = 1;
         Online.PeerOnlineName = "Gina";
         Online.ListenPort = 5000;
         Online.ProtocolLevel = 4;
         // Only the 12 is set here; the -1 in the expected "12/-1" is the value left by the reset.
         // The guest case above runs without developer mode and expects no timing after its
         // protocol level.
         Online.RoundTripTime = 12;
         Online.PeerDealReady = true;
       },
       "Host Online Status",
       name + "\r\nYour guest is \"Gina\"\r\nGuest IP Address: \r\n\r\nConnected on port: 5000\r\nProtocol level: 4 "
              "at 12/-1 millisecs\r\n\r\nStatus: Waiting to deal"},
  };
  for (const Case& c : cases) {
    // The cases share globals and each sets only what it needs, so the resets must come before
    // c.set(). The "offline" case sets nothing and relies on them entirely.
    ResetOnlineState();
    Game.PlayStatus = 0;
    App.DeveloperMode = false;
    c.set();
    EXPECT_EQ(OnlineStatusTitle(), c.title) << c.what;
    EXPECT_EQ(OnlineStatusText("Unknown"), c.text) << c.what;
  }
}

// Six entries become two messages: the receipt and confirmation for 3 fold into an indented line
// under the move, and the repeated chat becomes one line with "(x2)". The incoming confirmation
// with data "0" reads as "Assumed confirmation".
TEST_F(OnlineStatus, TraceShowsMessagesWithReceiptsAndRepeats) {
  AddToCommStack("Out:", 3, kMsgMove.code, "EC/110/340/");
  AddToCommStack("In:", 3, kMsgReceipt.code, "3");
  AddToCommStack("Out:", 3, kMsgConfirm.code, "3");
  AddToCommStack("In:", 4, kMsgChat.code, "hello");
  AddToCommStack("In:", 4, kMsgChat.code, "hello");
  AddToCommStack("In:", 4, kMsgConfirm.code, "0");
  EXPECT_EQ(CommStackString(30),
            "Out:(3):OR=EC/110/340/\r\n       Received receipt for 3.  Sent confirmation\r\nIn:(4):CV=hello "
            "(x2).  Assumed confirmation");
  ClearCommStackCodes();
  EXPECT_EQ(CommStackString(30), "");
}

TEST_F(OnlineStatus, LongDataBreaksBeforeAHash) {
  QString data(100, 'a');
  data[29] = '#';
  data[44] = '#';
  data[89] = '#';
  AddToCommStack("Out:", 1, kMsgScoreClaim.code, data);
  const QString pad = "\r\n" + QString(18, ' ');
  // The 100 characters split into pieces of 44, 45 and 11. The hashes at 44 and 89 each open a new
  // line, while the one at 29 stays inside the first.
  EXPECT_EQ(CommStackString(30), "Out:(1):PG=" + data.left(44) + pad + data.mid(44, 45) + pad + data.mid(89));
}

TEST_F(OnlineStatus, AFullTraceKeepsTheNewestThirtyAndStartsAtAMessage) {
  for (int i = 1; i <= 31; ++i) AddToCommStack("In:", 1, kMsgMove.code, QString::number(i));
  QString text = CommStackString(30);
  // Of 31 entries the first has been pushed out. The line end after the 2 keeps 20 to 29 from
  // matching.
  EXPECT_TRUE(text.startsWith("In:(1):OR=2\r\n")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("In:(1):OR=31"));
  // The oldest shown entries are receipts: the text starts after them.
  for (int i = 1; i <= 28; ++i) AddToCommStack("Out:", 1, kMsgMove.code, "m" + QString::number(i));
  AddToCommStack("In:", 1, kMsgMove.code, "last");
  text = CommStackString(30);
  // These 29 additions leave one earlier entry in the window: 31, then m1 to m28, then "last",
  // which makes 30.
  EXPECT_TRUE(text.startsWith("In:(1):OR=31\r\nOut:(1):OR=m1")) << text.left(40).toStdString();
  for (int i = 0; i < 2; ++i) AddToCommStack("In:", 1, kMsgReceipt.code, QString::number(i));
  text = CommStackString(30);
  // The two receipts take places of their own and push out 31 and m1, so m2 is now the oldest.
  EXPECT_TRUE(text.startsWith("Out:(1):OR=m2")) << text.left(40).toStdString();
}
