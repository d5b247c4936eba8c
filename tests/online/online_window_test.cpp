// The online window in its three modes, driven as the player would, with
// the mouse where the controls are drawn: the direct join's address and
// port (also a port typed after the address), the forum's host list chosen from and joined, Cancel, Withdraw and
// Hide, the chat; and two game processes that meet through the forum on a
// real FTP site and start a game.

#include "shell/window/online_window.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "foundation/app/message_box.h"
#include "foundation/forum/host_entry.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/chat.h"
#include "online/forum_client.h"
#include "online/forum_link.h"
#include "online/host_list.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/app/layer_services.h"
#include "shell/commands/online_commands.h"
#include "tests/online/forum_fixtures.h"
#include "tests/support/clickable_buttons.h"

namespace {

constexpr const char* kForumVariable = "DURAVOZO_TEST_FORUM_LOCATION";
constexpr int kPumpMs = 30000;
// The network address the host's interfaces give it (a documentation address
// that leads nowhere), and the guest's own; the guest reaches the host's on
// the loopback, so nothing leaves this computer.
constexpr const char* kHostAddress = "192.0.2.44";
constexpr const char* kGuestAddress = "192.0.2.45";

class OnlineWindow : public ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    SetLocalAddressProbe([] { return QString(kHostAddress); });
    // The game's own hooks and the window as the forum's view.
    InstallOnlineWindowServices();
    Options.OnlineName = "Hank";
    Records.PlayerName = "Hank";
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return answers.value(title, 0);
    });
  }
  void TearDown() override {
    SetCommFormRunner({});
    CloseCommForm();
    SetOnlineSessionHooks(nullptr);
    ForumTest::TearDown();
  }
  // Opens the window through a command; act works it while it is shown.
  void Run(void (*command)(), const std::function<void(CommForm&)>& act) {
    SetCommFormRunner([&](CommForm& form) {
      ASSERT_TRUE(PumpUntil([&] { return form.Open(); }, 5000)) << "the window was not activated";
      act(form);
    });
    command();
  }
  static void ClickRow(CommForm& form, int row) {
    const int h = form.ConverseHist->LineHeight();
    QTest::mouseClick(form.ConverseHist, Qt::LeftButton, {}, QPoint(30, row * h + h / 2));
  }
  QString FolderForum() {
    const QString folder = root() + "/share/forum";
    QDir().mkpath(folder);
    Options.OnlinePrivate = 1;
    Options.PrivateServer = folder;
    return folder;
  }
  // The one entry name in the list, when it is Hank's entry at the network
  // address found for this computer and the host's port; "" otherwise.
  static QString OwnEntryAmong(const QStringList& names) {
    const auto entry = names.size() == 1 ? forum::ParseHostEntry(names[0]) : std::nullopt;
    if (!entry || entry->name != "Hank" || entry->port != Forum.HostPort || entry->address != kHostAddress)
      return QString();
    return names[0];
  }
  // Gina's join, with a click on Connect, of the one host entry of the forum
  // in force, whose name is no UTF-8: "Jos" and a Latin-1 "é". put writes a
  // forum file under a name of any bytes, files lists the forum's names as
  // bytes. The host is a raw peer on the loopback that follows the link to
  // the letter: it offers the guest's own rules back and takes the guest.
  // The entry is listed under the characters of its bytes, the very file is
  // reserved and it goes once the game has started.
  void JoinTheHostWhoseNameIsNoUtf8(const std::function<void(const QByteArray&)>& put,
                                    const std::function<QList<QByteArray>()>& files) {
    const int port = FreePortPair();
    ASSERT_GT(port, 0);
    const QByteArray base = "192d0d2d44c" + QByteArray::number(port) + "XJos\xe9";
    put(base + ".cbh");
    Records.PlayerName = "Gina";
    Options.OnlineName = "Gina";
    SetLocalAddressProbe([] { return QString(kGuestAddress); });
    SetHostRouteProbe([](const QString& address) { return address == kHostAddress ? QString("127.0.0.1") : address; });

    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, quint16(port)));
    forumFiles = files;
    QObject::connect(&host, &QTcpServer::newConnection, [&] {
      guest = host.nextPendingConnection();
      QObject::connect(guest, &QTcpSocket::readyRead, [&] {
        heard += guest->readAll();
        // The guest offers its rules once it has reserved the entry: the host
        // offers the same, and takes the guest that accepts them.
        const int pf = int(heard.indexOf("~M8/PF="));
        if (pf >= 0 && filesWhenMet.isEmpty() && heard.size() > pf + 8) {
          filesWhenMet = forumFiles();
          guest->write("~M8/xL=4%Hank%~M8/PF=" + heard.mid(pf + 7, heard.indexOf("~M8", pf + 3) - pf - 7));
        }
        if (heard.contains("~M8/HC=") && !heard.contains("<accepted>")) {
          heard += "<accepted>";
          guest->write("~M8/OK=hostbox (" + QByteArray(kHostAddress) + ")Jos\xc3\xa9");
        }
      });
    });
    Run(ClickOnlineFind, [&](CommForm& form) {
      ASSERT_EQ(Hosts.HostCount, 1) << form.ConverseHist->Texts().join(" / ").toStdString();
      EXPECT_EQ(Hosts.HostList[1].Name, QString::fromUtf8("Jos\xc3\xa9"));
      EXPECT_EQ(form.ConverseHist->Texts().value(1), QString::fromUtf8("Jos\xc3\xa9 "));
      ASSERT_EQ(Hosts.SelectedHost, 1);
      ClickWhereDrawn(form.Request);
    });
    EXPECT_TRUE(messages.filter("Host No Longer Available").isEmpty()) << messages.join(" / ").toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Online.OnlineGame || Online.OnlineRole == 0; }, kPumpMs))
        << messages.join(" / ").toStdString() << " / heard: " << heard.toStdString();
    EXPECT_EQ(filesWhenMet, QList<QByteArray>({base + ".cbp"})) << "the guest reserved the host's own file";
    EXPECT_TRUE(PumpUntil([&] { return files().isEmpty(); }, kPumpMs))
        << "the taken host's entry goes: " << files().join(' ').toStdString();
  }
  // The raw host of the join ends the link; the guest's session ends.
  void LeaveTheGuest() {
    ASSERT_NE(guest, nullptr);
    guest->abort();
    ASSERT_TRUE(PumpUntil([] { return Online.OnlineRole == 0; }, kPumpMs));
  }
  QHash<QString, int> answers;
  // The raw host of the join: its end of the guest's link (owned by host),
  // what it has heard, and the forum's files when the guest offered its rules.
  QTcpServer host;
  QTcpSocket* guest = nullptr;
  QByteArray heard;
  QList<QByteArray> filesWhenMet;
  std::function<QList<QByteArray>()> forumFiles;
};

// Some text of the log is drawn in its last pixels on the right: a line cut at the log's edge.
bool TextReachesTheRightEdge(OnlineLog& log) {
  const QImage image = log.grab().toImage();
  const QRgb background = log.palette().color(QPalette::Window).rgb();
  for (int y = 0; y < image.height(); ++y)
    for (int x = image.width() - 3; x < image.width(); ++x)
      if (image.pixel(x, y) != background) return true;
  return false;
}

// A control is shown in the window as laid out for its mode.
bool Shows(const CommForm& form, QWidget* w) { return w->isVisibleTo(const_cast<CommForm*>(&form)); }

}  // namespace

// Direct join: the address and port come from the settings; "Connect" waits
// for an address, and any key typed in the box enables it; Esc cancels.
TEST_F(OnlineWindow, DirectGuestTakesAnAddressAndPortAndEscCancels) {
  Options.OnlineDirectHost = "";
  Options.OnlineIPPort = 54321;
  Run(ClickOnlineDirectGuest, [&](CommForm& form) {
    EXPECT_EQ(form.windowTitle(), "Connect To Duravozo Host (Direct)");
    EXPECT_EQ(form.Mode(), kDirectGuestMode);
    EXPECT_TRUE(Shows(form, form.HostingIP));
    EXPECT_TRUE(Shows(form, form.HostingPort));
    EXPECT_FALSE(Shows(form, form.ChatStream));
    EXPECT_EQ(form.hostlab->text(), "Host's IP Address:");
    EXPECT_EQ(form.HostingPort->text(), "54321");
    EXPECT_EQ(form.StopDiscon->text(), "Cancel");
    EXPECT_FALSE(form.Request->isEnabled());
    // Enter while "Connect" is disabled does nothing.
    QTest::keyClick(form.HostingIP, Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty());
    QTest::keyClick(form.HostingIP, Qt::Key_Shift);
    EXPECT_TRUE(form.Request->isEnabled()) << "any key released enables Connect";
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(LoadedCommForm(), nullptr) << "Cancel unloads the window";
  EXPECT_TRUE(Hosts.ForumCancelled);
  EXPECT_EQ(Online.JoiningMode, 1);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
}

// The window is kept between loads: the direct join after a conversation
// shows its own "Cancel", not the conversation's "Hide".
TEST_F(OnlineWindow, TheDirectJoinAfterAConversationHasItsOwnCancel) {
  Online.OnlineGame = true;
  Online.OnlineRole = 1;
  Run(ClickOnlineChat, [&](CommForm& form) {
    EXPECT_EQ(form.StopDiscon->text(), "Hide");
    ClickWhereDrawn(form.StopDiscon);
  });
  CloseCommForm();
  ResetOnlineState();
  Run(ClickOnlineDirectGuest, [&](CommForm& form) {
    EXPECT_EQ(form.Mode(), kDirectGuestMode);
    EXPECT_EQ(form.StopDiscon->text(), "Cancel");
    QTest::keyClick(&form, Qt::Key_Escape);
  });
}

// The window is kept between loads, but its log is not: the forum window
// opened after a cancelled direct join does not show the direct join's
// "Cancelling" line while its first scan runs.
TEST_F(OnlineWindow, TheForumWindowAfterACancelledDirectJoinOpensWithAnEmptyLog) {
  Options.OnlineDirectHost = "";
  Run(ClickOnlineDirectGuest, [&](CommForm& form) { ClickWhereDrawn(form.StopDiscon); });
  ASSERT_EQ(LoadedCommForm(), nullptr) << "Cancel unloads the window";
  FolderForum();
  QStringList shown;
  SetCommFormRunner([&](CommForm& form) {
    shown = form.ConverseHist->Texts();  // as the window first appears
    ASSERT_TRUE(PumpUntil([&] { return form.Open(); }, 5000));
    ClickWhereDrawn(form.StopDiscon);
  });
  ClickOnlineFind();
  EXPECT_TRUE(shown.isEmpty()) << shown.join(" / ").toStdString();
}

// The typed host is the one joined: nobody listens there, so the player is
// told that it does not respond, and "OK" closes the window.
TEST_F(OnlineWindow, DirectGuestJoinsTheTypedHost) {
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  Options.OnlineDirectHost = "127.0.0.1";
  answers["Connection Timed Out"] = 2;
  Run(ClickOnlineDirectGuest, [&](CommForm& form) {
    EXPECT_EQ(form.HostingIP->text(), "127.0.0.1");
    ASSERT_TRUE(form.Request->isEnabled());
    form.HostingPort->setText(QString::number(port));
    QTest::keyClick(form.HostingIP, Qt::Key_Return);
  });
  EXPECT_EQ(messages, QStringList({"Connection Timed Out|127.0.0.1 is not responding."}));
  EXPECT_EQ(LoadedCommForm(), nullptr);
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_FALSE(Online.OnlineGame);
}

// A port typed after the address is the one joined, before the port box's:
// one that no connection can use is refused with the port named, and no
// connection is tried (a host listens at the port box's port).
TEST_F(OnlineWindow, APortTypedAfterTheAddressIsTheOneJoined) {
  QTcpServer listener;
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, quint16(port)));
  Options.OnlineDirectHost = "127.0.0.1";
  Run(ClickOnlineDirectGuest, [&](CommForm& form) {
    form.HostingPort->setText(QString::number(port));
    for (const char* typed : {"70000", "0", "65535"}) {
      SCOPED_TRACE(typed);
      messages.clear();
      form.HostingIP->clear();
      QTest::keyClicks(form.HostingIP, QString("127.0.0.1:") + typed);
      ASSERT_TRUE(form.Request->isEnabled());
      ClickWhereDrawn(form.Request);
      EXPECT_EQ(messages, QStringList({QString("Cannot Open Port|IP Port ") + typed + " is not a valid port."}));
      EXPECT_FALSE(listener.hasPendingConnections());
      EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
      EXPECT_TRUE(form.isVisible()) << "the window stays for another try";
    }
    ClickWhereDrawn(form.StopDiscon);
  });
  EXPECT_FALSE(listener.hasPendingConnections());
}

// A host entry whose port no connection can use is not listed: the forum's
// list only offers hosts that can be joined at the port their entry names.
TEST_F(OnlineWindow, AHostEntryAtAPortNoConnectionCanUseIsNotListed) {
  StartFtpSite();
  site->Put(kAnne);
  site->Put("127d0d0d1c70000XBob.cbh");
  site->Put("127d0d0d1c0XCy.cbh");
  Options.OnlinePrivate = 1;
  Options.PrivateServer = site->Location();
  Run(ClickOnlineFind, [&](CommForm& form) {
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"Select a partner and press \"Connect\".", "Anne "}));
    EXPECT_EQ(Hosts.HostCount, 1);
    form.close();
  });
}

// A host that drops the link the moment the guest has connected, by a close
// or by a reset, before the guest's game has had time to take the Connect
// window away as a connection does: the window goes with the link, and is
// gone when the player is told that the opponent has gone. (A reset that
// comes before the connection is made is a refusal, which the join asks
// about over its window.)
TEST_F(OnlineWindow, TheConnectWindowGoesWithALinkTheHostDropsAtOnce) {
  Options.OnlineDirectHost = "127.0.0.1";
  answers["Connection Timed Out"] = 2;
  int dropped = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const bool reset = attempt % 2 == 1;
    SCOPED_TRACE(
        QString("attempt %1, the host drops by %2").arg(attempt).arg(reset ? "a reset" : "a close").toStdString());
    const int port = FreePortPair();
    ASSERT_GT(port, 0);
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<quint16>(port));
    const int on = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 1), 0);
    // The host ends the link as soon as the guest's first bytes have come,
    // in a thread of its own, while the guest's game is still greeting it.
    // It waits for the guest a bounded time, so that a guest that never
    // comes fails the test instead of holding it.
    std::thread host([server, reset] {
      pollfd waiting{server, POLLIN, 0};
      const int link = poll(&waiting, 1, 20000) == 1 ? accept(server, nullptr, nullptr) : -1;
      const timeval limit{20, 0};
      if (link >= 0) setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      char first[64];
      if (link >= 0) (void)!recv(link, first, sizeof first, 0);
      if (link >= 0 && reset) {
        const linger now{1, 0};
        setsockopt(link, SOL_SOCKET, SO_LINGER, &now, sizeof now);
      }
      if (link >= 0) close(link);
      close(server);
    });
    messages.clear();
    QStringList windowAtTheBox;
    SetMessageResponder([&](const QString& text, const QString& title) {
      messages << title + "|" + text;
      windowAtTheBox << (CommFormVisible() ? "the Connect window on screen" : "no window");
      return answers.value(title, 0);
    });
    Run(ClickOnlineDirectGuest, [&](CommForm& form) {
      form.HostingPort->setText(QString::number(port));
      ClickWhereDrawn(form.Request);
      PumpUntil([&] { return !messages.isEmpty() && Online.OnlineRole == 0; }, 10000);
    });
    host.join();
    ASSERT_EQ(messages.size(), 1) << messages.join(" / ").toStdString();
    EXPECT_EQ(LoadedCommForm(), nullptr);
    EXPECT_EQ(Online.OnlineRole, 0);
    EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
    if (messages[0].startsWith("Connection Timed Out|")) continue;
    ++dropped;
    EXPECT_TRUE(messages[0].startsWith("Duravozo - Offline|Your opponent has disconnected.") ||
                messages[0].startsWith("Duravozo - Offline|Can no longer communicate with opponent."))
        << messages[0].toStdString();
    EXPECT_EQ(windowAtTheBox, QStringList{"no window"});
  }
  EXPECT_GE(dropped, 8) << "the host dropped a link it had taken";
}

// With the pointer set to go to a dialog's default button, it goes onto the
// window's Cancel as the join starts, while the guest waits for the host.
TEST_F(OnlineWindow, DirectGuestPointsAtCancelWhileConnecting) {
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  Options.OnlineDirectHost = "127.0.0.1";
  Options.AutoDialog = -1;
  answers["Connection Timed Out"] = 2;
  bool onCancel = false;
  Run(ClickOnlineDirectGuest, [&](CommForm& form) {
    QCursor::setPos(form.mapToGlobal(QPoint(2, 2)));
    form.HostingPort->setText(QString::number(port));
    // The first events the join lets run: the connection has been started.
    QTimer::singleShot(
        0, &form, [&] { onCancel = form.StopDiscon->rect().contains(form.StopDiscon->mapFromGlobal(QCursor::pos())); });
    ClickWhereDrawn(form.Request);
  });
  EXPECT_TRUE(onCancel);
  EXPECT_EQ(messages, QStringList({"Connection Timed Out|127.0.0.1 is not responding."}));
}

// The forum list: entries are drawn bold under the heading with the chosen
// one on a bar; a click chooses another, a second click takes the choice
// back; "Connect" joins the chosen host (here one that does not answer, so
// the list comes back); Cancel ends the interaction.
TEST_F(OnlineWindow, ForumListIsChosenFromAndJoinsTheChosenHost) {
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  const QString folder = FolderForum();
  const QString silent = "127d0d0d1c" + QString::number(port) + "XBob.cbh";
  for (const QString& name : {kAnne, silent}) touch(folder + "/" + name);
  answers["Connection Timed Out"] = 1;
  Run(ClickOnlineFind, [&](CommForm& form) {
    EXPECT_EQ(form.windowTitle(), "Duravozo Online Forum");
    EXPECT_EQ(form.ChatStream->title(), "Players Waiting Online As Hosts");
    EXPECT_FALSE(Shows(form, form.HostingIP));
    ASSERT_EQ(Hosts.HostCount, 2);
    QStringList texts = form.ConverseHist->Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "Select a partner and press \"Connect\".");
    EXPECT_TRUE(form.ConverseHist->Lines()[1].bold);
    EXPECT_TRUE(Shows(form, form.Request));
    EXPECT_TRUE(form.Request->isEnabled());
    EXPECT_EQ(form.BeHost->text(), "Be A Host");
    EXPECT_EQ(form.ButtButton->text(), "Refresh");
    EXPECT_TRUE(Shows(form, form.ButtButton));

    EXPECT_EQ(Hosts.SelectedHost, 1) << "the first host is chosen";
    EXPECT_TRUE(form.ConverseHist->Lines()[1].bar);
    ClickRow(form, 2);
    EXPECT_EQ(Hosts.SelectedHost, 2);
    EXPECT_TRUE(form.ConverseHist->Lines()[2].bar);
    EXPECT_FALSE(form.ConverseHist->Lines()[1].bar);
    ClickRow(form, 2);
    EXPECT_EQ(Hosts.SelectedHost, 0) << "a second click takes the choice back";
    EXPECT_FALSE(form.Request->isEnabled());
    ClickRow(form, 5);
    EXPECT_EQ(Hosts.SelectedHost, 0) << "below the list nothing is chosen";
    const int bob = int(texts.indexOf("Bob "));
    ASSERT_GT(bob, 0);
    ClickRow(form, bob);
    ASSERT_TRUE(form.Request->isEnabled());

    ClickWhereDrawn(form.Request);
    EXPECT_EQ(messages, QStringList({"Connection Timed Out|\"Bob\" did not respond."}));
    EXPECT_EQ(Online.JoiningMode, 0);
    EXPECT_TRUE(form.isVisible()) << "the window stays with the list fetched again";
    EXPECT_EQ(Hosts.HostCount, 2);
    EXPECT_EQ(form.ConverseHist->Texts().size(), 3);

    ClickWhereDrawn(form.StopDiscon);
  });
  EXPECT_EQ(LoadedCommForm(), nullptr);
  EXPECT_TRUE(Hosts.ForumCancelled);
  EXPECT_EQ(Hosts.SelectedHost, 0);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "a guest removes nobody's entry";
}

// The FTP forum through the forum server: the list as the server gives it;
// leaving by the close box while not hosting ends the server's session.
TEST_F(OnlineWindow, ClosingTheForumWindowEndsTheForumServer) {
  StartFtpSite();
  site->Put(kAnne);
  site->Put(kCy);
  Options.OnlinePrivate = 1;
  Options.PrivateServer = site->Location();
  QPointer<QProcess> server;
  Run(ClickOnlineFind, [&](CommForm& form) {
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"Select a partner and press \"Connect\".", "Anne "}));
    ASSERT_TRUE(Online.MoothallRunning);
    server = ForumLink.MoothallTask;
    form.close();
  });
  EXPECT_EQ(LoadedCommForm(), nullptr);
  EXPECT_FALSE(Online.MoothallRunning);
  EXPECT_FALSE(Online.ForumOpen);
  EXPECT_TRUE(!server || server->state() == QProcess::NotRunning) << "the forum server is ended";
  EXPECT_EQ(site->ForumFiles(), QStringList({kAnne, kCy})) << "nobody's entry is touched";
}

// Calls a check at each paint of a widget: what the player sees drawn.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::function<void()> check) : check_(std::move(check)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) check_();
    return false;
  }

 private:
  std::function<void()> check_;
};

// The window activated again while its first fetch runs (as a window
// manager activates it a moment after it shows) says once that it scans.
TEST_F(OnlineWindow, TheScanIsAnnouncedOnceWhenTheWindowIsActivatedDuringIt) {
  StartFtpSite(0.5);
  site->Put(kAnne);
  Options.OnlinePrivate = 1;
  Options.PrivateServer = site->Location();
  const QString scanning = "Scanning Online Forum for waiting host partners:";
  int mostDrawn = 0;
  QStringList listed;
  // From the moment the window shows, before its activation's work runs.
  SetCommFormRunner([&](CommForm& form) {
    PaintWatch watch([&] { mostDrawn = std::max(mostDrawn, int(form.ConverseHist->Texts().count(scanning))); });
    form.ConverseHist->installEventFilter(&watch);
    form.activateWindow();
    EXPECT_TRUE(
        PumpUntil([&] { return form.Open() && Hosts.HostCount >= 0 && !form.ConverseHist->Texts().contains(scanning); },
                  kPumpMs));
    form.ConverseHist->removeEventFilter(&watch);
    listed = form.ConverseHist->Texts();
    form.close();
  });
  ClickOnlineFind();
  EXPECT_EQ(mostDrawn, 1);
  EXPECT_EQ(listed, QStringList({"Select a partner and press \"Connect\".", "Anne "}));
}

// A Refresh that fails says what failed, and the line stays: the list is
// not shown over it.
TEST_F(OnlineWindow, AFailedRefreshSaysWhatFailed) {
  StartFtpSite();
  site->Put(kAnne);
  Options.OnlinePrivate = 1;
  Options.PrivateServer = site->Location();
  Run(ClickOnlineFind, [&](CommForm& form) {
    ASSERT_EQ(Hosts.HostCount, 1);
    ASSERT_TRUE(Shows(form, form.ButtButton));
    site->Stop();
    ClickWhereDrawn(form.ButtButton);
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"Error returned from the Forum Server, please try later."}));
    EXPECT_FALSE(form.Request->isEnabled());
    EXPECT_TRUE(form.StopDiscon->isEnabled()) << "the window can still be left";
    ClickWhereDrawn(form.StopDiscon);
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(LoadedCommForm(), nullptr);
}

// An empty forum: no Connect; "Be A Host" publishes this side, the list
// then shows it as its own with "Hide" and "Withdraw"; Withdraw removes the
// entry and stops listening; "Hide" leaves the window while the host waits.
TEST_F(OnlineWindow, BeAHostWithdrawAndHide) {
  const QString folder = FolderForum();
  Forum.HostPort = FreePortPair();
  ASSERT_GT(Forum.HostPort, 0);
  QString own;
  Run(ClickOnlineFind, [&](CommForm& form) {
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"There are no hosts waiting online."}));
    EXPECT_FALSE(Shows(form, form.Request));
    ASSERT_TRUE(form.BeHost->isEnabled());

    ClickWhereDrawn(form.BeHost);
    EXPECT_TRUE(Online.HostWaiting);
    EXPECT_EQ(PeerSocketStateNow(), kSocketListening);
    // The entry names the network address found for this computer, never
    // the loopback that the host name of a Debian computer reads.
    own = OwnEntryAmong(QDir(folder).entryList(QDir::Files));
    ASSERT_FALSE(own.isEmpty()) << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(
        form.ConverseHist->Texts(),
        QStringList({"Host status prepared.", "Press \"Hide\" to continue playing offline while you wait for a guest.",
                     "Hank ( - Self )"}));
    EXPECT_EQ(form.BeHost->text(), "Hide");
    EXPECT_EQ(form.StopDiscon->text(), "Withdraw");
    EXPECT_FALSE(TextReachesTheRightEdge(*form.ConverseHist)) << "the long line goes on below, broken between words";
    EXPECT_FALSE(Shows(form, form.Request));
    EXPECT_FALSE(Shows(form, form.ButtButton));
    ClickRow(form, 2);
    EXPECT_EQ(Hosts.SelectedHost, 0) << "the own entry is never chosen";

    ClickWhereDrawn(form.StopDiscon);
    EXPECT_FALSE(Online.HostWaiting);
    EXPECT_EQ(PeerSocketStateNow(), kSocketClosed) << "a withdrawn host listens no more";
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.BeHost->text(), "Be A Host");
    EXPECT_EQ(form.StopDiscon->text(), "Cancel");

    ClickWhereDrawn(form.BeHost);
    ASSERT_TRUE(Online.HostWaiting);
    ClickWhereDrawn(form.BeHost);  // "Hide"
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(LoadedCommForm(), nullptr);
  EXPECT_TRUE(Online.HostWaiting) << "the host waits on while the player plays offline";
  EXPECT_EQ(PeerSocketStateNow(), kSocketListening);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({own}));
  FTPClose();
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// A withdrawal whose new listing fails (the forum has gone meanwhile) says
// so, and the one button left is Cancel: Esc ends the forum interaction
// rather than withdrawing once more.
TEST_F(OnlineWindow, AWithdrawalWhoseListingFailsLeavesCancel) {
  const QString folder = FolderForum();
  Forum.HostPort = FreePortPair();
  ASSERT_GT(Forum.HostPort, 0);
  Run(ClickOnlineFind, [&](CommForm& form) {
    ClickWhereDrawn(form.BeHost);
    ASSERT_TRUE(Online.HostWaiting);
    ASSERT_EQ(form.StopDiscon->text(), "Withdraw");
    ASSERT_TRUE(QDir(folder).removeRecursively());

    ClickWhereDrawn(form.StopDiscon);
    EXPECT_FALSE(Online.HostWaiting);
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"Could not access the Forum Server, please try later."}));
    EXPECT_EQ(form.StopDiscon->text(), "Cancel");
    EXPECT_TRUE(form.StopDiscon->isEnabled());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(LoadedCommForm(), nullptr) << "Cancel unloads the window";
  EXPECT_TRUE(Hosts.ForumCancelled);
}

// A host that turns the guest away sends its reason and closes the link at
// once, so that the reason and the close reach the guest together.
struct HostFarewell {
  const char* message;  // what the host sends just before it closes
  const char* box;      // "title|text" of the box the guest is shown
};

void PrintTo(const HostFarewell& farewell, std::ostream* os) { *os << farewell.message; }

class HostTurnsTheGuestAway : public OnlineWindow, public ::testing::WithParamInterface<HostFarewell> {};

// The guest joins a raw host on the loopback through the shared folder; the
// host acknowledges the guest's identity and, once its player has decided,
// sends its farewell and closes in one go. The guest is told the host's
// reason, not that the host has gone.
TEST_P(HostTurnsTheGuestAway, AndTheGuestIsToldWhy) {
  const QString folder = FolderForum();
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  PutEntryFileBytes(folder, "192d0d2d44c" + QByteArray::number(port) + "XJo.cbh");
  Records.PlayerName = "Gina";
  Options.OnlineName = "Gina";
  SetLocalAddressProbe([] { return QString(kGuestAddress); });
  SetHostRouteProbe([](const QString& address) { return address == kHostAddress ? QString("127.0.0.1") : address; });
  ASSERT_TRUE(host.listen(QHostAddress::LocalHost, quint16(port)));
  QObject::connect(&host, &QTcpServer::newConnection, [&] {
    guest = host.nextPendingConnection();
    QObject::connect(guest, &QTcpSocket::readyRead, [&] {
      heard += guest->readAll();
      const int pf = int(heard.indexOf("~M8/PF="));
      if (pf >= 0 && !heard.contains("<offered>") && heard.size() > pf + 8) {
        guest->write("~M8/xL=4%Jo%~M8/PF=" + heard.mid(pf + 7, heard.indexOf("~M8", pf + 3) - pf - 7));
        heard += "<offered>";
      }
      if (heard.contains("~M8/HC=") && !heard.contains("<acknowledged>")) {
        guest->write("~M8/AK=OK");
        heard += "<acknowledged>";
      }
    });
  });
  Run(ClickOnlineFind, [&](CommForm& form) {
    ASSERT_EQ(Hosts.SelectedHost, 1) << form.ConverseHist->Texts().join(" / ").toStdString();
    ClickWhereDrawn(form.Request);
  });
  // The host's player thinks it over while the guest has read all it was sent.
  ASSERT_TRUE(PumpUntil(
      [&] {
        return heard.contains("<acknowledged>") && !Online.InputBusy && Online.PartialMessage.isEmpty() &&
               Online.WaitingMessages.isEmpty();
      },
      kPumpMs))
      << "heard: " << heard.toStdString();
  guest->write(GetParam().message);
  guest->flush();
  guest->disconnectFromHost();
  ASSERT_TRUE(PumpUntil([&] { return Online.OnlineRole == 0; }, kPumpMs))
      << messages.join(" / ").toStdString() << " / heard: " << heard.toStdString();
  EXPECT_TRUE(messages.contains(GetParam().box)) << messages.join(" / ").toStdString();
  EXPECT_TRUE(messages.filter("disconnected").isEmpty()) << messages.join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OnlineWindow, HostTurnsTheGuestAway,
    ::testing::Values(HostFarewell{"~M8/DE=OK",
                                   "Duravozo - Offline|The host party has declined.\r\n\r\nYou are not online."},
                      HostFarewell{"~M8/WG=OK",
                                   "Duravozo - Game Mismatch|The host is not waiting for a Duravozo "
                                   "player.\r\n\r\nYou are not online."}));

// The conversation: the history drawn with the partner's prefix, a typed
// line sent by Enter (and kept as not sent without a link), "Hide" keeps the
// window loaded for the next line.
TEST_F(OnlineWindow, ConversationShowsTheChatAndHides) {
  Online.OnlineGame = true;
  Online.OnlineRole = 1;
  ClearChatHistory();
  ChatUpdate(kChatReceived, "hello host");
  Run(ClickOnlineChat, [&](CommForm& form) {
    EXPECT_EQ(form.Mode(), kConversationMode);
    EXPECT_EQ(form.windowTitle(), "Duravozo - Online Conversation ");
    EXPECT_EQ(form.ChatStream->title(), "Message History");
    EXPECT_EQ(form.StopDiscon->text(), "Hide");
    EXPECT_EQ(form.ButtButton->text(), "Send");
    EXPECT_FALSE(Shows(form, form.BeHost));
    EXPECT_TRUE(Shows(form, form.ConverseOut));
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"Guest: \"hello host\""}));
    QTest::keyClick(form.ConverseOut, Qt::Key_Return);
    EXPECT_EQ(ChatHistory().size(), 1) << "an empty line is not sent";
    QTest::keyClicks(form.ConverseOut, "hi there");
    QTest::keyClick(form.ConverseOut, Qt::Key_Return);
    EXPECT_EQ(form.ConverseHist->Texts(), QStringList({"Guest: \"hello host\"", "Not sent: \"hi there\""}));
    EXPECT_TRUE(form.ConverseOut->text().isEmpty());
    ClickWhereDrawn(form.StopDiscon);
    EXPECT_FALSE(form.isVisible());
  });
  ASSERT_NE(LoadedCommForm(), nullptr) << "Hide keeps the window loaded";
  EXPECT_FALSE(CommFormVisible());
  EXPECT_FALSE(Game.MustWait);
  ClearChatHistory();
}

// The conversation's log shows the whole history of twelve lines, each line
// whole, where the twelfth was cut in half at the log's foot; a history of
// more rows than the log holds (a line broken in two) keeps its newest rows
// whole in sight. Every row shows capitals and a descender ("Hg"), so that
// the ink of a whole row is as tall as that of any other.
TEST_F(OnlineWindow, TheConversationShowsEveryLineWhole) {
  Online.OnlineGame = true;
  Online.OnlineRole = 1;
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "the first line broken in two" : "twelve lines of one row");
    ClearChatHistory();
    for (int i = 0; i < 12; ++i)
      ChatUpdate(kChatReceived, broken && i == 0 ? QString("Hg ").repeated(40).trimmed() : QString("Hg Hg"));
    Run(ClickOnlineChat, [&](CommForm& form) {
      const QImage log = form.ConverseHist->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb back = form.ConverseHist->palette().color(QPalette::Window).rgb();
      // The runs of rows with ink, one for each row of text.
      std::vector<int> heights;
      int run = 0;
      for (int y = 0; y <= log.height(); ++y) {
        bool ink = false;
        for (int x = 0; y < log.height() && x < log.width() && !ink; ++x) ink = log.pixel(x, y) != back;
        if (ink) {
          ++run;
        } else if (run > 0) {
          heights.push_back(run);
          run = 0;
        }
      }
      ASSERT_EQ(heights.size(), 12u) << "rows of text in sight";
      for (size_t row = 1; row < heights.size(); ++row)
        EXPECT_EQ(heights[row], heights[0]) << "the ink of row " << row + 1;
      ClickWhereDrawn(form.StopDiscon);
    });
  }
  ClearChatHistory();
}

// The list of the forum's hosts and the conversation's log stand inside
// their frames, on desktops scaled by 1, 1.5 and 2: right above the list,
// over each of its columns, shows the frame's top side, in the colour of
// the frame's left side beside it, where the list hid that side.
TEST_F(OnlineWindow, TheListsStandInsideTheirFramesWithTheFramesTopSideShown) {
  const double scale = AlsoAtDesktopScales();
  const QString folder = FolderForum();
  touch(folder + "/" + kAnne);
  const auto judge = [scale](CommForm& form) {
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.devicePixelRatio(), scale);
    const QRect log(form.ConverseHist->mapTo(&form, QPoint()), form.ConverseHist->size());
    const QRect frame(form.ChatStream->mapTo(&form, QPoint()), form.ChatStream->size());
    // The frame's left side: its darkest grey between the frame's edge and
    // the list, halfway down the list (a scaled desktop smooths the side
    // over two or three screen pixels).
    const int middle = int((log.top() + log.height() / 2) * scale);
    int side = 255;
    for (int x = int(frame.left() * scale); x < int(log.left() * scale); ++x)
      side = std::min(side, qGray(shot.pixel(x, middle)));
    const int face = qGray(shot.pixel(int(frame.left() * scale) + 1, int((frame.bottom() + 2) * scale)));
    ASSERT_LT(side, face - 10) << "the frame's left side is drawn";
    // Over each column of the list, within a few rows above its first, that
    // grey (and not the title's black letters).
    const int top = int(std::ceil(log.top() * scale));
    int shown = 0, columns = 0;
    for (int x = int(std::ceil(log.left() * scale)); x < int(log.right() * scale); ++x, ++columns) {
      bool found = false;
      for (int y = top - 1; y >= top - int(3 * scale) && !found; --y)
        found = std::abs(qGray(shot.pixel(x, y)) - side) <= 6;
      shown += found;
    }
    EXPECT_EQ(shown, columns) << "columns of the list with the frame's top side above them";
    ClickWhereDrawn(form.StopDiscon);
  };
  {
    SCOPED_TRACE("the forum's hosts");
    Run(ClickOnlineFind, [&](CommForm& form) {
      ASSERT_EQ(Hosts.HostCount, 1);
      judge(form);
    });
  }
  {
    SCOPED_TRACE("the conversation");
    Online.OnlineGame = true;
    Online.OnlineRole = 1;
    ChatUpdate(kChatReceived, "Hg Hg");
    Run(ClickOnlineChat, judge);
    ClearChatHistory();
  }
}

// The guest process of the forum meeting: runs only when the host test starts it.
TEST_F(OnlineWindow, ForumGuest) {
  const QString location = qEnvironmentVariable(kForumVariable);
  if (location.isEmpty()) GTEST_SKIP() << "started by the host test only";
  Records.PlayerName = "Gina";
  Options.OnlineName = "Gina";
  SetLocalAddressProbe([] { return QString(kGuestAddress); });
  SetHostRouteProbe([](const QString& address) { return address == kHostAddress ? QString("127.0.0.1") : address; });
  Options.OnlinePrivate = 1;
  Options.PrivateServer = location;
  answers["Duravozo - Preference Agreement"] = 3;
  answers["Duravozo - Online"] = 2;  // "OK": ready for the host's deal
  Run(ClickOnlineFind, [&](CommForm& form) {
    ASSERT_EQ(Hosts.HostCount, 1) << form.ConverseHist->Texts().join(" / ").toStdString();
    EXPECT_EQ(Hosts.HostList[1].Name, "Hank");
    EXPECT_EQ(Hosts.HostList[1].Address, kHostAddress);
    ASSERT_EQ(Hosts.SelectedHost, 1);
    ClickWhereDrawn(form.Request);
  });
  ASSERT_EQ(PeerSocketStateNow(), kSocketConnected) << messages.join(" / ").toStdString();
  EXPECT_EQ(PeerSocketNow().PeerAddress(), "127.0.0.1");
  EXPECT_NE(LoadedCommForm(), nullptr) << "the window is hidden, not unloaded, once the host is reached";
  // Round 1 is dealt from the host's seed, told in its box.
  ASSERT_TRUE(PumpUntil(
      [&] { return Online.OnlineGame && Online.ProtocolLevel == 4 && !messages.filter("Game 1 - Round 1|").isEmpty(); },
      kPumpMs))
      << messages.join(" / ").toStdString();
  std::cout << "SEED=" << QString::number(Game.SavedSeed, 'f', 0).toStdString() << std::endl;
  ASSERT_TRUE(PumpUntil([] { return !Online.MoothallRunning; }, kPumpMs)) << "the forum session ends with the start";
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineRole == 0 && !Online.OnlineGame; }, kPumpMs));
  std::cout << "ENDED" << std::endl;
}

// A host whose entry another program wrote one byte a character (its name
// no UTF-8) is listed under those characters and joined: the guest's
// reservation renames the very file, and the entry is gone once the host
// has taken the guest.
TEST_F(OnlineWindow, AForumHostWhoseNameIsNoUtf8IsListedAndJoined) {
  StartFtpSite();
  Options.OnlinePrivate = 1;
  Options.PrivateServer = site->Location();
  JoinTheHostWhoseNameIsNoUtf8([&](const QByteArray& name) { site->PutBytes(name); },
                               [&] { return site->ForumFileBytes(); });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PumpUntil([] { return !Online.MoothallRunning; }, kPumpMs)) << "the forum session ends with the start";
  LeaveTheGuest();
}

// The same in a shared folder, whose files the game lists, renames and
// deletes itself.
TEST_F(OnlineWindow, ASharedFolderHostWhoseNameIsNoUtf8IsListedAndJoined) {
  const QString folder = FolderForum();
  // What is left when the join fails: the temporary folder's own removal
  // cannot reach a name that is no UTF-8.
  const auto cleanUp = qScopeGuard([&] {
    std::error_code ignored;
    std::filesystem::remove_all(folder.toStdString(), ignored);
  });
  JoinTheHostWhoseNameIsNoUtf8([&](const QByteArray& name) { PutEntryFileBytes(folder, name); },
                               [&] { return FileNameBytes(folder); });
  if (HasFatalFailure()) return;
  LeaveTheGuest();
}

// Two game processes meet through the forum on a real FTP site: the host
// publishes itself from the window and hides it, the guest lists the forum,
// joins the one host and both deal from the host's seed; the entry is gone
// once the game has started.
TEST_F(OnlineWindow, TwoGamesMeetThroughTheForum) {
  StartFtpSite();
  Options.OnlinePrivate = 1;
  Options.PrivateServer = site->Location();
  Forum.HostPort = FreePortPair();
  ASSERT_GT(Forum.HostPort, 0);
  answers["Duravozo - Guest Acceptance"] = 3;
  answers["Duravozo - Online"] = 1;  // the guest is ready: "OK"
  Run(ClickOnlineFind, [&](CommForm& form) {
    ASSERT_EQ(Hosts.HostCount, 0);
    ClickWhereDrawn(form.BeHost);
    ASSERT_EQ(form.BeHost->text(), "Hide") << messages.join(" / ").toStdString();
    ClickWhereDrawn(form.BeHost);
  });
  ASSERT_TRUE(Online.HostWaiting);
  ASSERT_TRUE(Online.MoothallRunning) << "a waiting host keeps its forum session";
  ASSERT_FALSE(OwnEntryAmong(site->ForumFiles()).isEmpty()) << site->ForumFiles().join(' ').toStdString();

  QProcess guest;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kForumVariable, site->Location());
  guest.setProcessEnvironment(env);
  guest.setProcessChannelMode(QProcess::MergedChannels);
  guest.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OnlineWindow.ForumGuest"});
  ASSERT_TRUE(guest.waitForStarted(10000));

  // The host's game goes on in its own waits (for the guest's discard): what
  // it shows once the guest has acknowledged the deal is noted there, and
  // the host then leaves the session.
  struct Seen {
    bool started = false, hostWaiting = true, forumRunning = true, left = false;
    QString peer;
    double seed = 0;
  } seen;
  QString out;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!seen.started && Online.OnlineGame && Online.ProtocolLevel == 4 && Online.DealAcknowledged) {
      seen = {true, Online.HostWaiting, Online.MoothallRunning, false, Online.PeerPlayerName, Game.SavedSeed};
    }
    out += QString::fromUtf8(guest.readAll());
    // The host leaves once the guest has dealt too.
    if (seen.started && !seen.left && site->ForumFiles().isEmpty() && out.contains("SEED=")) {
      seen.left = true;
      IPLinkPrepareDrop(false);
    }
  });
  watch.start();
  ASSERT_TRUE(PumpUntil([&] { return seen.left && Online.OnlineRole != 1 && !Online.OnlineGame; }, kPumpMs))
      << seen.started << messages.join(" / ").toStdString() << out.toStdString();
  watch.stop();
  EXPECT_EQ(seen.peer, "Gina");
  EXPECT_FALSE(seen.hostWaiting);
  EXPECT_FALSE(seen.forumRunning) << "the host's forum session ends with the start";
  const double seed = seen.seed;
  ASSERT_TRUE(guest.waitForFinished(60000));
  out += QString::fromUtf8(guest.readAll());
  EXPECT_EQ(guest.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("SEED=" + QString::number(seed, 'f', 0))) << out.toStdString();
  EXPECT_TRUE(out.contains("ENDED")) << out.toStdString();
}
