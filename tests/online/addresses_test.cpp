// The local, public and published addresses; the public one read from a
// page served on 127.0.0.1 by a real HTTP server.

#include "online/addresses.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>

#include "app/app_state.h"
#include "platform/event_pump.h"
#include "settings/options_ini.h"
#include "settings/registry.h"
#include "tests/online/forum_fixtures.h"

namespace {

// Runs a real web server over a folder of the test's own and points the address page setting at
// it, so the download is exercised from end to end.
class PublicAddress : public ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    pages = root() + "/pages";
    QDir().mkpath(pages);
    // Port 0 lets the system pick a free port; the pattern captures the number from the server's
    // start line, and PageUrl needs it. The server must therefore be up before the setting below
    // is written.
    ASSERT_TRUE(http.Start({"-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", pages}, "port (\\d+)"))
        << "the HTTP server did not start";
    RegistryWrite(kAppName, "PublicAddressPage", PageUrl("ip.html"));
  }

  QString PageUrl(const QString& page) const { return QString("http://127.0.0.1:%1/%2").arg(http.port()).arg(page); }
  // Replaces the page in place, so the next download sees the new text without a restart of the
  // server.
  void Serve(const QByteArray& text) { touch(pages + "/ip.html", text); }

  QString pages;
  ChildServer http;
};

TEST(PublicAddressPage, NamesTheAddressBetweenApostrophesAfterTheMarker) {
  const std::pair<QByteArray, QString> cases[] = {
      {"<script>var ip = '203.0.113.9';</script>", "203.0.113.9"},
      {"var ip ='10.1.2.3'", "10.1.2.3"},
      {"var ip = ' 10.1.2.3 '", "10.1.2.3"},
      {"var ip = \"203.0.113.9\";", "X"},
      {"var ip = '203.0.113.9", "X"},
      {"var IP = '203.0.113.9'", "X"},
      {"<html>no address here</html>", "X"},
      {"var ip = '<script>alert(1)</script>'", "X"},
      {"var ip = '999.1.1.1'", "X"},
      {"var ip = '127.0.0.1'", "X"},
      {"var ip = '0.0.0.0'", "X"},
      {"", "X"},
  };
  for (const auto& [page, address] : cases) EXPECT_EQ(PublicAddressFromPage(page), address) << page.toStdString();
}

TEST_F(PublicAddress, IsReadFromThePageAndTheDownloadIsNotKept) {
  Serve("<html><script>var ip = '203.0.113.9';</script></html>");
  EXPECT_EQ(GetPublicIP(), "203.0.113.9");
  EXPECT_FALSE(QFile::exists(App.AppDataFolder + "/ip.txt"));

  Serve("<html>nothing to see</html>");
  EXPECT_EQ(GetPublicIP(), "X");
  // The server has no such page, so its error answer must not be taken for an address.
  RegistryWrite(kAppName, "PublicAddressPage", PageUrl("missing.html"));
  EXPECT_EQ(GetPublicIP(), "X");
  RegistryWrite(kAppName, "PublicAddressPage", "file:///etc/hostname");
  EXPECT_EQ(GetPublicIP(), "X") << "only a web page is read";
}

// Time comes from a clock the test moves by hand, and the LAN check is replaced too, so the
// outcome depends on neither waiting nor the machine's network.
TEST_F(PublicAddress, IsKeptForThreeMinutesAndTheLocalOneIsPublishedWithoutIt) {
  std::uint32_t clock = 1000;
  platform::SetTickSource([&clock] { return clock; });
  SetLanProbe([] { return true; });
  Serve("var ip = '203.0.113.9';");

  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "203.0.113.9");
  EXPECT_FALSE(Addresses.PublicIsLocal);
  EXPECT_EQ(Addresses.PublishedAddress, "203.0.113.9");
  EXPECT_EQ(Addresses.LocalAddress, LocalNetworkAddress());

  Serve("var ip = '198.51.100.1';");
  // Exactly the keeping time later the old address still holds; one millisecond more and the page
  // is read again. From 1000 the new address appears at 1000 + kPublicAddressKeepMs + 1.
  clock += kPublicAddressKeepMs;
  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "203.0.113.9") << "read at most once in three minutes";
  clock += 1;
  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "198.51.100.1");

  // A page that names this computer's own address.
  Serve("var ip = '" + Addresses.LocalAddress.toUtf8() + "';");
  // The extra millisecond makes the kept address expire; without it the new page would not be
  // read.
  clock += kPublicAddressKeepMs + 1;
  GetIPAddresses();
  EXPECT_TRUE(Addresses.PublicIsLocal);
  EXPECT_EQ(Addresses.PublishedAddress, Addresses.LocalAddress);

  // Without a LAN the page is not read at all.
  SetLanProbe([] { return false; });
  // The page offers a valid address, so "X" below shows that it was not read, rather than that it
  // held nothing usable.
  Serve("var ip = '203.0.113.9';");
  clock += kPublicAddressKeepMs + 1;
  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "X");
  EXPECT_TRUE(Addresses.PublicIsLocal);
  EXPECT_EQ(Addresses.PublishedAddress, Addresses.LocalAddress);
}

// A default route has destination and mask zero. Of several, the lowest metric wins, not the first
// row: enp3s0 with 100 beats wlan0 with 600. The flags 0002 lack the lowest bit, which marks a
// route as up, so that row does not count. A row cut short or a table without a default route
// gives "".
TEST(LocalAddresses, TheDefaultRouteIsFoundInTheRoutingTable) {
  const QByteArray head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  const std::pair<QByteArray, QString> cases[] = {
      {head + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
              "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       "eth0"},
      {head + "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
              "enp3s0\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
       "enp3s0"},
      {head + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", ""},
      {head + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", ""},
      {head + "eth0\t00000000\n", ""},
      {head, ""},
      {"", ""},
  };
  for (const auto& [table, face] : cases) EXPECT_EQ(DefaultRouteInterface(table), face) << table.toStdString();
}

// Debian names this computer's host name 127.0.1.1 (or 127.0.0.1): the local
// address comes from the network interfaces instead, and never names this
// computer's loopback.
TEST(LocalAddresses, AreTheNetworksAddressNeverTheLoopback) {
  const QString local = LocalNetworkAddress();
  QStringList usable;
  // Link-local addresses are left out as well as loopback, since a computer gives itself those
  // when no network has assigned one.
  for (const QHostAddress& address : QNetworkInterface::allAddresses())
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
      usable << address.toString();
  // The outcome depends on the machine that runs the test, so both situations are covered. With
  // several interfaces, any of their usable addresses is accepted.
  if (usable.isEmpty()) {
    EXPECT_EQ(local, "") << "a computer off every network has nothing to publish";
  } else {
    EXPECT_TRUE(usable.contains(local)) << local.toStdString() << " is not among " << usable.join(' ').toStdString();
  }
}

// A failed lookup returns kNoAddress, whose 32 bits are all set, and as text that reads
// 255.255.255.255. Callers must compare with kNoAddress before using the result as an address.
TEST(LocalAddresses, ComeFromNamesOrDottedTextAndAFailedLookupReadsAllOnes) {
  EXPECT_EQ(WS_AddrToIP("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(WS_AddrToIP("localhost"), "127.0.0.1");
  EXPECT_EQ(WS_GetHostByNameAlias(""), kNoAddress);
  EXPECT_EQ(WS_GetAscIP(kNoAddress), "255.255.255.255");
  EXPECT_FALSE(WS_GetLocalHostName().isEmpty());
}

}  // namespace
