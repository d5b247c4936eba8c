// The real forum server driven over the loopback link by the game's side,
// against a real FTP server on 127.0.0.1.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/forum/forum_protocol.h"
#include "online/forum_link.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "tests/online/forum_fixtures.h"

namespace {

using ForumServer = ForumTest;

const QString kNew = "10d0d0d5c54001XNew Guy.cbh";

// Pumps events for a while; true when no reply arrived meanwhile.
bool StaysSilent(int ms) {
  // The last reply is dropped here, so a test must compare it before it calls this.
  ForumLink.ForumReply.clear();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    platform::ProcessPendingEvents();
    if (!ForumLink.ForumReply.isEmpty()) return false;
  }
  return true;
}

// Starts the program directly, without the game's side. The cases cover no argument, the prefix in
// small letters, a missing port, a port that is no number, 0, 70000 (past the highest port,
// 65535), one argument too many and a wrong prefix. Where a port is given correctly it is that of
// a real listener, so a server that connected despite the bad line would show up as a pending
// connection.
TEST_F(ForumServer, ABadCommandLineEndsItAtOnceWithoutConnecting) {
  QTcpServer game;
  ASSERT_TRUE(game.listen(QHostAddress::LocalHost));
  const QString port = QString::number(game.serverPort());
  const QString program = QString(DURAVOZO_BIN_DIR) + "/online/moothall";
  const QList<QStringList> cases = {
      {}, {"cb" + port}, {"CB"}, {"CBport"}, {"CB0"}, {"CB70000"}, {"CB" + port, "extra"}, {"XY" + port},
  };
  for (const QStringList& args : cases) {
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The token is present in these cases, so the command line alone is what can make the server
    // refuse.
    env.insert(forum::kTokenVariable, "token");
    server.setProcessEnvironment(env);
    server.start(program, args);
    ASSERT_TRUE(server.waitForFinished(3000)) << args.join(' ').toStdString();
    EXPECT_NE(server.exitCode(), 0) << args.join(' ').toStdString();
    // The listener learns of a connection through the event loop, so events must run before the
    // check means something.
    platform::ProcessPendingEvents();
    EXPECT_FALSE(game.hasPendingConnections()) << args.join(' ').toStdString();
  }
  // Without a token there is nothing to prove itself with: it does not link either.
  QProcess server;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removed explicitly, because the environment the tests run in is copied and might already hold
  // the variable.
  env.remove(forum::kTokenVariable);
  server.setProcessEnvironment(env);
  server.start(program, {"CB" + port});
  ASSERT_TRUE(server.waitForFinished(3000));
  EXPECT_NE(server.exitCode(), 0);
  EXPECT_FALSE(game.hasPendingConnections());
}

// Two strangers connect before the real server does: one sends a wrong token, the other sends
// nothing. Neither may take the server's place or keep OpenLink from succeeding.
TEST_F(ForumServer, OnlyTheStartedServerIsLetInAndTheListenerThenCloses) {
  QTcpSocket impostor;
  QTcpSocket silent;
  // Strangers knock while the game waits for its server to link back.
  QTimer::singleShot(0, [&] {
    impostor.connectToHost(QHostAddress::LocalHost, quint16(ForumLink.ListeningPort));
    impostor.write("TOKNguessed-token\n");
    silent.connectToHost(QHostAddress::LocalHost, quint16(ForumLink.ListeningPort));
  });
  ASSERT_TRUE(OpenLink());
  QElapsedTimer clock;
  clock.start();
  // The impostor's socket learns that it was dropped only while it is polled, hence the loop with
  // short waits instead of a single look.
  while (impostor.state() != QAbstractSocket::UnconnectedState && clock.elapsed() < 3000) {
    platform::ProcessPendingEvents();
    impostor.waitForDisconnected(10);
  }
  EXPECT_EQ(impostor.state(), QAbstractSocket::UnconnectedState) << "a wrong token is turned away";

  QTcpSocket late;
  // ListeningPort is read again after the link is up; the number may still be there, but nothing
  // must be listening on it.
  late.connectToHost(QHostAddress::LocalHost, quint16(ForumLink.ListeningPort));
  EXPECT_FALSE(late.waitForConnected(1000)) << "nobody is let in once the server has linked";

  EXPECT_EQ(Exchange("SHUT"), "ACK");
  EXPECT_GE(WaitForServerEnd(3000), 0);
}

// One session from OPEN to SHUT. The entry commands build on each other: each expects the folder
// as the step before left it, so they cannot be reordered or dropped singly.
TEST_F(ForumServer, AWholeSessionAnswersEveryCommandInOrder) {
  StartFtpSite();
  site->Put(kAnne);
  site->Put(kBob);
  site->Put(kCy);
  site->Put("notes.txt");
  // A carriage return here and a line feed in the next name: in a listing that is read line by
  // line, such a name could pass for two entries. Both must be missing from the replies.
  site->Put("1d2d3d4c5XEvil\r.cbh");
  site->Put("1d2d3d4c5XA\nLIST.cbh");
  ASSERT_TRUE(OpenLink());

  QStringList replies;
  // Eight messages bring eight replies: OPEN gives ICON, two ACKs give SERV and ACCS, CONN gives
  // SCAN, ACK gives RETR, LIST gives the first host, and two more ACKs give the second host and
  // the end marker. The entry of kCy ends in .cbp, so it counts as reserved and is left out.
  for (const QString& message : {"OPEN" + site->Location(), QString("ACK"), QString("ACK"), QString("CONN"),
                                 QString("ACK"), QString("LIST"), QString("ACK"), QString("ACK")})
    replies << Exchange(message);
  // Sorting both sides drops the order of the stages too; EachReplyWaitsForTheGamesNextMessage
  // checks that order.
  replies.sort(Qt::CaseSensitive);  // the listing comes in the server's order
  QStringList expected = {"ICON", "SERV", "ACCS", "SCAN", "RETR", kAnne, kBob, "<end filelist>"};
  expected.sort(Qt::CaseSensitive);
  EXPECT_EQ(replies, expected) << "only well-formed waiting entries are listed";
  EXPECT_TRUE(Exchange("ACK", 300) == "<none>") << "the list's end gets no reply";

  EXPECT_EQ(Exchange("ADDH" + kNew), "DONE");
  QFile added(site->forum() + "/" + kNew);
  ASSERT_TRUE(added.open(QIODevice::ReadOnly));
  // The ASCII upload gives the line this Unix server's own line end: LF
  // alone, never a CR the server would keep.
  EXPECT_EQ(added.readAll(), "\"FN=" + kNew.toUtf8() + "\"\n");
  added.close();

  // RESV renames the entry from .cbh to .cbp and REIN renames it back. The second RESV fails
  // because the .cbh name no longer exists.
  EXPECT_EQ(Exchange("RESV" + kNew), "DONE");
  EXPECT_TRUE(site->ForumFiles().contains("10d0d0d5c54001XNew Guy.cbp"));
  EXPECT_EQ(Exchange("RESV" + kNew), "FAIL") << "a second guest finds it reserved";
  EXPECT_EQ(Exchange("REIN" + kNew), "DONE");
  EXPECT_TRUE(site->ForumFiles().contains(kNew));
  EXPECT_EQ(Exchange("REMH" + kNew), "DONE") << "a plain entry is removed and said so";
  EXPECT_FALSE(site->ForumFiles().contains(kNew));
  EXPECT_EQ(Exchange("REMH" + kNew), "FAIL") << "nothing left to remove";

  // Adds and reserves the entry again, so that REMH is given the .cbh name while only the .cbp
  // file exists.
  EXPECT_EQ(Exchange("ADDH" + kNew), "DONE");
  EXPECT_EQ(Exchange("RESV" + kNew), "DONE");
  EXPECT_EQ(Exchange("REMH" + kNew), "DONE") << "a reserved entry goes by its waiting name";
  const QStringList before = {kAnne, kBob, kCy, "notes.txt", "1d2d3d4c5XEvil\r.cbh", "1d2d3d4c5XA\nLIST.cbh"};
  const QStringList after = site->ForumFiles();
  // Compared as sets, since only the presence of each file matters and the two lists are in
  // different orders.
  EXPECT_EQ(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.begin(), before.end()))
      << "the session left the folder as it found it";

  EXPECT_EQ(Exchange("RESV../../etc/passwd.cbh"), "FAIL") << "a name off the grammar never reaches the site";
  EXPECT_EQ(Exchange("REMH"), "FAIL");
  EXPECT_EQ(Exchange("SHUT"), "ACK");
  EXPECT_GE(WaitForServerEnd(3000), 0) << "the server ends after SHUT";
}

// Checks that the server sends one reply for one message and never runs ahead. Each silent stretch
// follows a reply for which the server already has a next step.
TEST_F(ForumServer, EachReplyWaitsForTheGamesNextMessage) {
  StartFtpSite();
  site->Put(kAnne);
  site->Put(kBob);
  ASSERT_TRUE(OpenLink());
  EXPECT_EQ(Exchange("OPEN" + site->Location()), "ICON");
  EXPECT_TRUE(StaysSilent(400)) << "SERV is held back until the game answers ICON";
  EXPECT_EQ(Exchange("ACK"), "SERV");
  EXPECT_EQ(Exchange("ACK"), "ACCS");
  // CONN itself counts as the message that follows ACCS; no separate ACK is sent for that reply.
  EXPECT_EQ(Exchange("CONN"), "SCAN");
  EXPECT_TRUE(StaysSilent(400));
  EXPECT_EQ(Exchange("ACK"), "RETR");
  const QString first = Exchange("LIST");
  // The FTP server decides the order of its listing, so either host may come first.
  EXPECT_TRUE(first == kAnne || first == kBob);
  EXPECT_TRUE(StaysSilent(400)) << "the second name waits for the first one's ACK";
  // "SHUT" in the middle of the listing is carried out at once.
  EXPECT_EQ(Exchange("SHUT"), "ACK");
  EXPECT_GE(WaitForServerEnd(3000), 0);
}

// "Connecting to server" is what the player reads during the login: the
// server says so before the login, which a slow site makes last seconds.
TEST_F(ForumServer, SERVComesBeforeTheLoginAndACCSAfterIt) {
  // The site holds back its greeting for three seconds, which leaves time to see SERV arrive while
  // the login is still under way.
  StartFtpSite(3.0);
  ASSERT_TRUE(OpenLink());
  EXPECT_EQ(Exchange("OPEN" + site->Location()), "ICON");
  EXPECT_EQ(Exchange("ACK"), "SERV");
  // Logins counts the "LOGIN " lines the FTP server has printed. Zero at this point proves that
  // SERV did not wait for the login.
  EXPECT_EQ(site->Logins(), 0) << "SERV came only once the login had ended";
  // The limit has to exceed the greeting delay, or the slow login would be taken for a missing
  // reply.
  EXPECT_EQ(Exchange("ACK", 20000), "ACCS");
  EXPECT_EQ(site->Logins(), 1);
  EXPECT_EQ(Exchange("SHUT"), "ACK");
  EXPECT_GE(WaitForServerEnd(3000), 0);
}

// A folder that anyone filled with tens of thousands of files (a listing of
// well over a megabyte) still lists its hosts, and a host whose entry names
// a loopback address comes after the others.
TEST_F(ForumServer, AFloodedForumFolderStillListsItsHosts) {
  StartFtpSite();
  const QString junk = "a-file-that-is-not-a-host-entry-at-all-number-%1.dat";
  // Each name is about 55 bytes long, so the names alone come to over 2 MB. The files stay empty:
  // each temporary QFile creates its file and closes it at once.
  for (int i = 0; i < 40000; ++i) QFile(site->forum() + "/" + junk.arg(i)).open(QIODevice::WriteOnly);
  const QString loopback = "127d0d0d1c54001XLoop.cbh";
  for (const QString& name : {loopback, kAnne, kBob}) site->Put(name);
  ASSERT_TRUE(OpenLink());
  for (const QString& message : {"OPEN" + site->Location(), QString("ACK"), QString("ACK"), QString("CONN")})
    Exchange(message, 20000);
  EXPECT_EQ(Exchange("ACK", 20000), "RETR");
  QStringList listed{Exchange("LIST", 30000)};
  // Stops at the end marker, at a missing reply or at ten entries, so a faulty listing fails the
  // size check below instead of looping on.
  while (listed.size() < 10 && listed.last() != "<end filelist>" && listed.last() != "<none>")
    listed << Exchange("ACK", 10000);
  // Three hosts and the end marker make four; a junk name that slipped through would raise the
  // count.
  ASSERT_EQ(listed.size(), 4) << listed.join(" / ").toStdString();
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.begin() + 2), QSet<QString>({kAnne, kBob}));
  EXPECT_EQ(listed[2], loopback) << "an entry naming a loopback address is listed last";
  EXPECT_EQ(listed[3], "<end filelist>");
  EXPECT_EQ(Exchange("SHUT"), "ACK");
}

// The game gets no message about a refused login, only silence. The server must stay reachable all
// the same, so that SHUT can still end it in the orderly way.
TEST_F(ForumServer, ARefusedLoginGetsNoReplyAfterSERVAndTheServerWaitsForSHUT) {
  StartFtpSite();
  ASSERT_TRUE(OpenLink());
  EXPECT_EQ(Exchange("OPEN" + site->Location("forum", "player", "wrong")), "ICON");
  EXPECT_EQ(Exchange("ACK"), "SERV");
  // Silence is the expected result, so the wait is kept short; the full default would only slow
  // the test.
  EXPECT_EQ(Exchange("ACK", 1500), "<none>");
  EXPECT_TRUE(LocalIPConnected()) << "the server stays linked and idle";
  EXPECT_EQ(Exchange("SHUT"), "ACK");
  EXPECT_GE(WaitForServerEnd(3000), 0);
}

// A location that names no account, or an account without its password
// part, logs in as the site's anonymous user and works the forum as any.
TEST_F(ForumServer, ALocationWithoutAnAccountLogsInAnonymously) {
  StartAnonymousFtpSite();
  site->Put(kAnne);
  // The first location stops after the folder; the second names an account but has no password
  // part. Both must lead to the anonymous login.
  for (const QString& location : {QString("ftp.forum.test/forum"), QString("ftp.forum.test/forum:player")}) {
    SCOPED_TRACE(location.toStdString());
    // Both rounds use the same site and its login count keeps growing, so each round compares with
    // the count at its own start.
    const int logins = site->Logins();
    ASSERT_TRUE(OpenLink());
    EXPECT_EQ(Exchange("OPEN" + location), "ICON");
    EXPECT_EQ(Exchange("ACK"), "SERV");
    EXPECT_EQ(Exchange("ACK"), "ACCS");
    EXPECT_EQ(site->Logins(), logins + 1);
    EXPECT_EQ(Exchange("CONN"), "SCAN");
    EXPECT_EQ(Exchange("ACK"), "RETR");
    EXPECT_EQ(Exchange("LIST"), kAnne);
    EXPECT_EQ(Exchange("ACK"), "<end filelist>");
    EXPECT_EQ(Exchange("SHUT"), "ACK");
    EXPECT_GE(WaitForServerEnd(3000), 0);
  }
}

// The server goes on through a folder change that the site refuses: the listing is simply empty.
// An upload must then fail, as it would otherwise land in the folder the login started in.
TEST_F(ForumServer, AMissingForumFolderListsNothingAndTakesNoEntry) {
  StartFtpSite();
  ASSERT_TRUE(OpenLink());
  EXPECT_EQ(Exchange("OPEN" + site->Location("no/such/folder")), "ICON");
  EXPECT_EQ(Exchange("ACK"), "SERV");
  EXPECT_EQ(Exchange("ACK"), "ACCS");
  EXPECT_EQ(Exchange("CONN"), "SCAN");
  EXPECT_EQ(Exchange("ACK"), "RETR") << "a refused folder change is no failure of the site";
  EXPECT_EQ(Exchange("LIST"), "<end filelist>");
  EXPECT_EQ(Exchange("ADDH" + kNew), "FAIL");
  // Only plain files are looked at; the "forum" directory that FtpSite creates does not count.
  EXPECT_EQ(QDir(site->root()).entryList(QDir::Files), QStringList()) << "nothing lands in the login folder";
  EXPECT_EQ(Exchange("SHUT"), "ACK");
}

TEST_F(ForumServer, AStoppedFtpServerGivesFTPFAILAndTheServerEnds) {
  StartFtpSite();
  ASSERT_TRUE(OpenLink());
  // The site holds no entries, so the reply to LIST is the end marker itself and the session is
  // left idle with its login done.
  for (const QString& message :
       {"OPEN" + site->Location(), QString("ACK"), QString("ACK"), QString("CONN"), QString("ACK"), QString("LIST")})
    Exchange(message);
  EXPECT_EQ(ForumLink.ForumReply, "<end filelist>");
  // Kills the FTP server while the forum server still holds its session with it.
  site->Stop();
  // SCAN still comes, since it announces the step; the failure shows only in the reply after it.
  EXPECT_EQ(Exchange("CONN"), "SCAN");
  EXPECT_EQ(Exchange("ACK"), "FTPFAIL");
  EXPECT_GE(WaitForServerEnd(3000), 0);
  // The flag is cleared when the game's side handles the end of the process, which takes events,
  // so it is pumped for and not read at once.
  EXPECT_TRUE(PumpUntil([] { return !Online.MoothallRunning; }, 2000)) << "the link is closed when the server goes";
}

TEST_F(ForumServer, ClosingTheLinkEndsTheServerPromptlyEvenInTheMiddleOfAListing) {
  StartFtpSite();
  site->Put(kAnne);
  site->Put(kBob);
  // The first round closes a link that was never used, the second one while a listed name still
  // waits for its ACK.
  for (const bool midListing : {false, true}) {
    ASSERT_TRUE(OpenLink());
    if (midListing) {
      for (const QString& message : {"OPEN" + site->Location(), QString("ACK"), QString("ACK"), QString("CONN"),
                                     QString("ACK"), QString("LIST")})
        Exchange(message);
      ASSERT_TRUE(ForumLink.ForumReply == kAnne || ForumLink.ForumReply == kBob);
    }
    LocalIPClose();
    // The wait is longer than the allowed time, so a slow end is reported with its real length and
    // not just as -1. The limit of 1000 ms leaves room for five looks of the link watch.
    const int took = WaitForServerEnd(2000);
    EXPECT_GE(took, 0) << "mid-listing: " << midListing;
    EXPECT_LE(took, 1000) << "the link watch looks every 200 ms";
  }
}

TEST_F(ForumServer, ANewLinkReplacesTheOldOneAndItsServer) {
  ASSERT_TRUE(OpenLink());
  // A QPointer turns null when the process object is deleted, so the check below holds whether the
  // old server was deleted or only ended.
  QPointer<QProcess> first = ForumLink.MoothallTask;
  ASSERT_TRUE(OpenLink());
  EXPECT_TRUE(!first || first->state() == QProcess::NotRunning) << "the earlier server is ended first";
  EXPECT_NE(ForumLink.MoothallTask, first);
  EXPECT_EQ(Exchange("SHUT"), "ACK");
}

// The flags are set by hand with no link behind them, as if a connection had vanished unnoticed.
// Sending must then clear all three, window or not.
TEST_F(ForumServer, SendingOverNoLinkClearsTheFlagsAndSaysSoOnlyInAnOpenWindow) {
  for (const bool windowOpen : {true, false}) {
    view.logOpen = windowOpen;
    view.log = QStringList{"earlier line"};
    Online.ForumOpen = Online.MoothallRunning = Online.AwaitingReply = true;
    LocalIPSend("ACK");
    EXPECT_FALSE(Online.ForumOpen);
    EXPECT_FALSE(Online.MoothallRunning);
    EXPECT_FALSE(Online.AwaitingReply);
    // With the window open the log holds the new line alone, so the earlier one was cleared; with
    // it closed the log is left untouched.
    EXPECT_EQ(view.log, windowOpen ? QStringList{"Lost connection with the Forum Server, please try later."}
                                   : QStringList{"earlier line"});
  }
  // Without the program there is no server to link: nothing waits for one.
  App.ProgramFolder = root();
  EXPECT_FALSE(LocalIPOpen());
  EXPECT_FALSE(Online.MoothallRunning);
}

}  // namespace
