// The forum client: the host list fetched through the real forum server from
// a real FTP server, or from a shared folder; this side's host entry
// published, reserved, reinstated and removed; the forum password kept out
// of every log, dump and export.

#include "online/host_list.h"

#include <QDir>
#include <QFile>

#include "app/app_state.h"
#include "app/errors.h"
#include "moothall/host_entry.h"
#include "online/addresses.h"
#include "online/forum_client.h"
#include "online/forum_link.h"
#include "online/online_state.h"
#include "platform/event_pump.h"
#include "platform/secrets.h"
#include "records/records_state.h"
#include "settings/option_set.h"
#include "settings/options_ini.h"
#include "settings/registry.h"
#include "tests/online/forum_fixtures.h"

namespace {

using ForumClient = ForumTest;

const QString kOwn = "192d0d2d15c54001XDana.cbh";

// With OnlinePrivate at 1 the location in PrivateServer is the one in force; the last test sets 0
// to reach the built-in forum.
void UseForum(const QString& location) {
  Options.OnlinePrivate = 1;
  Options.PrivateServer = location;
}

// This side publishes 192.0.2.15 (its public address, fresh) as "Dana".
void PublishAsDana() {
  Addresses.PublicAddress = "192.0.2.15";
  // The tick count can be 0; the lower bound keeps the recorded time from ever being zero.
  Addresses.PublicAddressTime = std::max<std::uint32_t>(1, platform::TickCount());
  Options.OnlineName = "Dana";
  // FTPAddHost publishes nothing unless a request is active, so a test of a cancelled request
  // clears this after calling here.
  Forum.HostRequestActive = true;
}

QStringList ListedNames() {
  QStringList names;
  // Slots count from 1. A HostCount of 0 or -1 gives an empty list, so callers check the count
  // itself to tell an empty forum from a failed fetch.
  for (int slot = 1; slot <= Hosts.HostCount; ++slot) names << Hosts.HostList[std::size_t(slot)].Name;
  names.sort();
  return names;
}

QStringList LineTexts() {
  QStringList out;
  for (const HostListLine& line : HostListLines()) out << line.text;
  return out;
}

// The first fetch goes through all stages, which the log shows line by line. The rescan must skip
// the connecting and login lines, as the session is still open.
TEST_F(ForumClient, TheHostListComesThroughTheForumServerAndARescanReusesTheSession) {
  StartFtpSite();
  for (const QString& name : {kAnne, kBob, kCy}) site->Put(name);
  UseForum(site->Location());

  FTPGetHostList(false);
  EXPECT_EQ(view.log,
            QStringList({"Establishing Internet connection...", "Connecting to server (typically 10-20 seconds)...",
                         "Accessing server...", "Connecting to online directory...", "Retrieving waiting hosts..."}));
  ASSERT_EQ(Hosts.HostCount, 2) << "reserved hosts are not listed";
  EXPECT_EQ(ListedNames(), QStringList({"Anne", "Bob Smith"}));
  for (int slot = 1; slot <= 2; ++slot) {
    const HostListEntry& entry = Hosts.HostList[std::size_t(slot)];
    // The address comes out of the entry's name: 198d51d100d7 becomes 198.51.100.7.
    EXPECT_EQ(entry.Address, entry.Name == "Anne" ? "192.0.2.15" : "198.51.100.7");
    EXPECT_EQ(entry.Status, kHostListed);
  }
  EXPECT_EQ(Hosts.SelectedHost, 1) << "the first host is chosen";
  EXPECT_EQ(view.listsShown, 1);
  EXPECT_EQ(view.pointers.back(), ForumPointer::Normal);
  EXPECT_EQ(LineTexts().front(), "Select a partner and press \"Connect\".");
  EXPECT_TRUE(Online.ForumOpen);

  // Marks the forum as scanned already, so that the call with true is a rescan of the open
  // session.
  Hosts.ForumScanned = true;
  view.log.clear();
  FTPGetHostList(true);
  EXPECT_EQ(view.log, QStringList({"Accessing server...", "Connecting to online directory...", "Rescanning..."}));
  EXPECT_EQ(Hosts.HostCount, 2);

  QPointer<QProcess> server = ForumLink.MoothallTask;
  FTPClose();
  EXPECT_FALSE(Online.ForumOpen);
  EXPECT_FALSE(Online.MoothallRunning);
  EXPECT_TRUE(!server || server->state() == QProcess::NotRunning) << "the forum server is ended";
}

// Follows one host entry from its upload to its removal. Each step checks the files on the site as
// well as the return value, so a call that only claims success is caught.
TEST_F(ForumClient, AHostPublishesIsReservedReinstatedAndRemovedWhenTheSessionCloses) {
  StartFtpSite();
  UseForum(site->Location());
  FTPGetHostList(false);
  // Zero means that the fetch worked and found nobody; a failed fetch leaves -1.
  EXPECT_EQ(Hosts.HostCount, 0);
  EXPECT_EQ(LineTexts(), QStringList({"There are no hosts waiting online."}));

  PublishAsDana();
  ASSERT_TRUE(FTPAddHost());
  EXPECT_EQ(Forum.OwnHostEntry, kOwn);
  EXPECT_EQ(site->ForumFiles(), QStringList({kOwn}));

  // Marks this side as a waiting host. The list's heading changes with it, and FTPClose takes the
  // entry off the site.
  Online.HostWaiting = true;
  FTPGetHostList(false);
  ASSERT_EQ(Hosts.HostCount, 1);
  EXPECT_EQ(Hosts.HostList[1].Status, kHostOwn);
  // Selection has only this side's own entry to choose from, so it stays at 0, which stands for
  // none.
  EXPECT_EQ(Hosts.SelectedHost, 0) << "this side's own entry is never chosen";
  const QList<HostListLine> lines = HostListLines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].text, "Host status prepared.");
  EXPECT_EQ(lines[1].text, "Press \"Hide\" to continue playing offline while you wait for a guest.");
  EXPECT_EQ(lines[2].text, "Dana ( - Self )");
  EXPECT_EQ(lines[2].kind, HostListLine::OwnEntry);

  EXPECT_TRUE(FTPReserveHost(kOwn));
  EXPECT_EQ(site->ForumFiles(), QStringList({forum::ReservedEntryName(kOwn)}));
  EXPECT_FALSE(FTPReserveHost(kOwn)) << "a second guest is too late";
  EXPECT_TRUE(FTPReInstateHost(kOwn));
  EXPECT_EQ(site->ForumFiles(), QStringList({kOwn}));

  FTPClose();
  EXPECT_EQ(site->ForumFiles(), QStringList()) << "a waiting host's entry goes with the session";
  EXPECT_FALSE(Online.MoothallRunning);
  // The session is closed by now, so the call must fail and not open a new one.
  EXPECT_FALSE(FTPReserveHost(kOwn)) << "without a session nothing is reserved";
}

TEST_F(ForumClient, PublishingIsRefusedForABadAddressOrNameAndReportedWhenTheSiteRefuses) {
  StartFtpSite();
  // The folder does not exist, yet the fetch still succeeds with no hosts. That leaves a session
  // in which the upload further down can be refused.
  UseForum(site->Location("no/such/folder"));
  FTPGetHostList(false);
  EXPECT_EQ(Hosts.HostCount, 0);

  // This computer's loopback, or no address at all, is never published.
  const QString noAddress =
      "Connection Failure|This computer has no network address that other players could reach.\r\n\r\n"
      "Please connect it to a network and try again.";
  for (const QString address : {"127.0.1.1", "255.255.255.255", ""}) {
    PublishAsDana();
    // Set after PublishAsDana, which puts a good address there each time.
    Addresses.PublicAddress = address;
    // The local address has to be just as unusable, or the entry could be published with that one
    // instead.
    SetLocalAddressProbe([address] { return address; });
    view.boxes.clear();
    EXPECT_FALSE(FTPAddHost()) << address.toStdString();
    EXPECT_EQ(view.boxes, QStringList({noAddress})) << address.toStdString();
    EXPECT_TRUE(Forum.OwnHostEntry.isEmpty());
  }
  // Takes the probe away before the later steps, which need another reason for their refusal.
  SetLocalAddressProbe({});

  PublishAsDana();
  // A name that holds parts of a path must be refused before it becomes part of a file name.
  Options.OnlineName = "../Dana";
  view.boxes.clear();
  EXPECT_FALSE(FTPAddHost());
  ASSERT_EQ(view.boxes.size(), 1);
  EXPECT_TRUE(view.boxes[0].startsWith("Online Name|"));

  PublishAsDana();
  view.boxes.clear();
  EXPECT_FALSE(FTPAddHost()) << "the forum folder is missing: the upload is refused";
  EXPECT_EQ(view.boxes, QStringList({"Connection Failure|Unable to add host.  Reason Unknown."}));
  EXPECT_EQ(QDir(site->root()).entryList(QDir::Files), QStringList());

  PublishAsDana();
  // PublishAsDana has just switched the request on, so it is cleared here. Cancelling is no error,
  // which is why no box may appear.
  Forum.HostRequestActive = false;
  view.boxes.clear();
  EXPECT_FALSE(FTPAddHost()) << "a cancelled request publishes nothing";
  EXPECT_TRUE(Forum.OwnHostEntry.isEmpty());
  EXPECT_TRUE(view.boxes.isEmpty());
  FTPClose();
}

// Covers two kinds of failure: a site that goes away during a session, and one that refuses the
// login. Both leave the count at -1, with a different line for the player.
TEST_F(ForumClient, FailuresOfTheSiteEndTheFetchWithAClearLine) {
  StartFtpSite();
  UseForum(site->Location());
  FTPGetHostList(false);
  ASSERT_EQ(Hosts.HostCount, 0);

  // The forum server still holds its session with the site, so the next fetch fails on a
  // connection that used to work.
  site->Stop();
  view.log.clear();
  const int shown = view.listsShown;
  FTPGetHostList(false);
  EXPECT_EQ(view.log, QStringList({"Error returned from the Forum Server, please try later."}));
  EXPECT_EQ(Hosts.HostCount, -1);
  // The earlier successful fetch has already shown a list once, so the count is compared with its
  // value before this fetch.
  EXPECT_EQ(view.listsShown, shown) << "no list is shown";
  EXPECT_TRUE(PumpUntil([] { return !Online.MoothallRunning; }, 2000));

  // A refused login gets no answer: the wait ends at its limit and the server is ended.
  ASSERT_TRUE(site->Start());
  UseForum(site->Location("forum", "player", "wrong"));
  // Shortens the limit that SetUp had put at 10 seconds, since this step waits it out in full.
  ForumLink.ReplyLimitMs = 1500;
  view.log.clear();
  FTPGetHostList(false);
  EXPECT_EQ(view.log.back(), "Could not communicate with the Forum Server, please try later.");
  EXPECT_EQ(Hosts.HostCount, -1);
  EXPECT_FALSE(Online.ForumOpen);
  EXPECT_FALSE(Online.MoothallRunning);
  EXPECT_EQ(ForumLink.MoothallTask, nullptr);
}

TEST_F(ForumClient, AFolderForumIsHandledByTheGameItself) {
  const QString folder = root() + "/share/forum";
  QDir().mkpath(folder);
  for (const QString& name :
       {QString("127d0d0d1c54001XLoop.cbh"), kAnne, kBob, kCy, QString("192d0d2d15c54001Anne.cbh"),
        QString("192d0d2q15c54001XBob.cbh"), QString("readme.txt")})
    touch(folder + "/" + name);
  UseForum(folder);

  FTPGetHostList(false);
  EXPECT_EQ(view.log, QStringList({"Retrieving waiting hosts..."}));
  EXPECT_EQ(ListedNames(), QStringList({"Anne", "Bob Smith", "Loop"})) << "names off the grammar are dropped";
  // It was created first and still takes the last slot, so the place comes from its address and
  // not from the order in the folder.
  EXPECT_EQ(Hosts.HostList[3].Name, "Loop") << "an entry naming a loopback address comes last";
  EXPECT_NE(Hosts.SelectedHost, 3);
  EXPECT_EQ(ForumLink.MoothallTask, nullptr) << "no forum server for a folder";

  PublishAsDana();
  ASSERT_TRUE(FTPAddHost());
  // The game writes this file itself and ends the line with CR LF, while the entry uploaded to the
  // Unix FTP server ends in LF alone.
  EXPECT_EQ(readAll(folder + "/" + kOwn), "\"FN=" + kOwn.toUtf8() + "\"\r\n");
  EXPECT_TRUE(FTPReserveHost(kOwn));
  EXPECT_TRUE(QFile::exists(folder + "/" + forum::ReservedEntryName(kOwn)));
  EXPECT_FALSE(FTPReserveHost(kOwn));
  EXPECT_TRUE(FTPReInstateHost(kOwn));
  // A name with a path before it is refused even though the file it points at would be an entry;
  // an empty name is refused too.
  EXPECT_FALSE(FTPReserveHost("../" + kOwn));
  EXPECT_FALSE(FTPReserveHost(""));

  Online.HostWaiting = true;
  FTPClose();
  EXPECT_FALSE(QFile::exists(folder + "/" + kOwn));
  // A folder needs no session, so removal still works after FTPClose.
  FTPRemoveHost(kAnne);
  EXPECT_FALSE(QFile::exists(folder + "/" + kAnne));
  EXPECT_TRUE(QFile::exists(folder + "/" + kCy)) << "only the named file goes";

  // An entry that cannot be written is not reported as published.
  UseForum(root() + "/share/forum/readme.txt");
  // No fetch has been made from this location, so the active one is set by hand; otherwise the
  // entry would not go to the place under test.
  Forum.ActiveForumLocation = ForumLocationInForce();
  PublishAsDana();
  EXPECT_FALSE(FTPAddHost());
  EXPECT_EQ(view.boxes.back(), "Connection Failure|Unable to add host.  Reason Unknown.");

  UseForum(root() + "/no/such/folder");
  view.log.clear();
  FTPGetHostList(false);
  EXPECT_EQ(view.log, QStringList({"Could not access the Forum Server, please try later."}));
  // A missing folder counts as a failure here, unlike on an FTP site, where it gives an empty list
  // and a count of 0.
  EXPECT_EQ(Hosts.HostCount, -1);
}

// Feeds names straight into the list, with neither a site nor a forum server.
TEST_F(ForumClient, ListedNamesAreParsedChosenAndCountedUpToTheTablesEnd) {
  Forum.OwnHostEntry = kOwn;
  // Starts from the value of a failed fetch: the first name added must still land in slot 1. Three
  // of the six names are valid, so the count ends at 3.
  Hosts.HostCount = -1;
  for (const QString& name :
       {kOwn, kAnne, QString("192d0d2d15c54001Anne.cbh"), kBob, QString("192d0d2q15c54001XBob.cbh"), kCy})
    HostListAdd(name);
  ASSERT_EQ(Hosts.HostCount, 3);
  EXPECT_EQ(Hosts.HostList[1].Status, kHostOwn);
  EXPECT_EQ(Hosts.HostList[2].Name, "Anne");
  EXPECT_EQ(Hosts.HostList[3].Name, "Bob Smith");

  struct Click {
    int row;
    int chosen;
  };
  // The clicks build on one another. Row 0 is the heading and chooses nothing, a second click on
  // row 3 takes the choice back, row 1 is this side's own entry, and row 4 lies past the last
  // host.
  Hosts.SelectedHost = 0;
  for (const Click& click :
       {Click{0, 0}, Click{2, 2}, Click{3, 3}, Click{3, 0}, Click{1, 0}, Click{2, 2}, Click{4, 0}}) {
    HostListSelectRow(click.row);
    EXPECT_EQ(Hosts.SelectedHost, click.chosen) << "row " << click.row;
  }
  HostListSelectRow(2);
  const QList<HostListLine> lines = HostListLines();
  // One heading and three hosts make four lines, so the index of a line equals the slot of its
  // host.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[1].text, "Dana ( - Self )");
  EXPECT_EQ(lines[2].text, "Anne ");
  EXPECT_TRUE(lines[2].chosen);
  EXPECT_FALSE(lines[3].chosen);

  // The numbers run from 2 to 106 and go into both address and name, so every entry is different:
  // the first is 10d0d0d2c54001XP2.cbh. Together with the three hosts above, 108 names are
  // offered.
  for (int i = 1; i <= 105; ++i) HostListAdd(QString("10d0d0d%1c54001XP%1.cbh").arg(i % 250 + 1));
  EXPECT_EQ(Hosts.HostCount, kHostListSlots) << "names past the table's end are left out";
}

// Fetches with the real password and then searches each text the game can produce for it. The
// private forum's password is looked for as well, although that forum is not the one in use.
TEST_F(ForumClient, TheForumPasswordNeverShowsInLogsDumpsOrExports) {
  // The built-in forum, reached on this machine's own FTP server.
  site = std::make_unique<FtpSite>(root() + "/ftp", "lkrforum", "KR3071ZD5");
  // FtpSite only creates its "forum" folder, while the built-in location points to this one.
  QDir().mkpath(site->root() + "/htdocs/lkrforum");
  ASSERT_TRUE(site->Start());
  Options.OnlinePrivate = 0;
  Records.PlayerName = "Andy";
  Options.PrivateServer = "ftp.example.org/forum:andy:Pr1vate-pw";
  // The settings are saved, the secrets held in memory are forgotten and the settings read again,
  // so the fetch below works with what was stored.
  OnlineOptionsSave();
  RegistryWrite(kAppName, "ForumLocation", BuiltInForumLocation());
  platform::ForgetSecrets();
  OnlineOptionsRead();

  FTPGetHostList(false);
  // Zero and not -1: the login with the stored password succeeded, so the searches below are not
  // passing just because the password was lost.
  EXPECT_EQ(Hosts.HostCount, 0) << view.log.join(" / ").toStdString();
  FTPClose();

  App.DiagnosticFile = root() + "/lkrdiag.txt";
  WriteDiagnosticFile();
  // The OPEN message carries the whole location with its password, which makes it the message most
  // likely to leak through an error report.
  const QString report = ReportLines(5, "failed", Loc("Commcode:LocalIPSend", "OPEN" + ForumLocationInForce()), 1);
  for (const QString& text : {QString::fromUtf8(readAll(App.DiagnosticFile)), ExportMakerKey(), report,
                              view.log.join("\n"), view.boxes.join("\n")}) {
    EXPECT_FALSE(text.contains("KR3071ZD5"));
    EXPECT_FALSE(text.contains("Pr1vate-pw"));
  }
  // The address, folder and account must survive in the report; only the password gives way to the
  // asterisks.
  EXPECT_TRUE(report.contains("OPENftp.larkmoorgames.com/htdocs/lkrforum:lkrforum:***"));
}

}  // namespace
