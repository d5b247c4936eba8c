// The local, public and published addresses; the public one read from a
// page served on 127.0.0.1 by a real HTTP server.

#include "online/addresses.h"

#include <QDir>
#include <QFile>

#include "app/app_state.h"
#include "platform/event_pump.h"
#include "settings/options_ini.h"
#include "settings/registry.h"
#include "tests/online/forum_fixtures.h"

namespace {

class PublicAddress : public ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    pages = root() + "/pages";
    QDir().mkpath(pages);
    ASSERT_TRUE(http.Start({"-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", pages}, "port (\\d+)"))
        << "the HTTP server did not start";
    RegistryWrite(kAppName, "PublicAddressPage", PageUrl("ip.html"));
  }

  QString PageUrl(const QString& page) const { return QString("http://127.0.0.1:%1/%2").arg(http.port()).arg(page); }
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
  RegistryWrite(kAppName, "PublicAddressPage", PageUrl("missing.html"));
  EXPECT_EQ(GetPublicIP(), "X");
  RegistryWrite(kAppName, "PublicAddressPage", "file:///etc/hostname");
  EXPECT_EQ(GetPublicIP(), "X") << "only a web page is read";
}

TEST_F(PublicAddress, IsKeptForThreeMinutesAndTheLocalOneIsPublishedWithoutIt) {
  std::uint32_t clock = 1000;
  platform::SetTickSource([&clock] { return clock; });
  SetLanProbe([] { return true; });
  Serve("var ip = '203.0.113.9';");

  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "203.0.113.9");
  EXPECT_FALSE(Addresses.PublicIsLocal);
  EXPECT_EQ(Addresses.PublishedAddress, "203.0.113.9");
  EXPECT_EQ(Addresses.LocalAddress, WS_AddrToIP(WS_GetLocalHostName()));

  Serve("var ip = '198.51.100.1';");
  clock += kPublicAddressKeepMs;
  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "203.0.113.9") << "read at most once in three minutes";
  clock += 1;
  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "198.51.100.1");

  // A page that names this computer's own address.
  Serve("var ip = '" + Addresses.LocalAddress.toUtf8() + "';");
  clock += kPublicAddressKeepMs + 1;
  GetIPAddresses();
  EXPECT_TRUE(Addresses.PublicIsLocal);
  EXPECT_EQ(Addresses.PublishedAddress, Addresses.LocalAddress);

  // Without a LAN the page is not read at all.
  SetLanProbe([] { return false; });
  Serve("var ip = '203.0.113.9';");
  clock += kPublicAddressKeepMs + 1;
  GetIPAddresses();
  EXPECT_EQ(Addresses.PublicAddress, "X");
  EXPECT_TRUE(Addresses.PublicIsLocal);
  EXPECT_EQ(Addresses.PublishedAddress, Addresses.LocalAddress);
}

TEST(LocalAddresses, ComeFromNamesOrDottedTextAndAFailedLookupReadsAllOnes) {
  EXPECT_EQ(WS_AddrToIP("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(WS_AddrToIP("localhost"), "127.0.0.1");
  EXPECT_EQ(WS_GetHostByNameAlias(""), kNoAddress);
  EXPECT_EQ(WS_GetAscIP(kNoAddress), "255.255.255.255");
  EXPECT_FALSE(WS_GetLocalHostName().isEmpty());
}

}  // namespace
