/*
 * Finds the IPv4 addresses an online game needs and converts between names, numbers and dotted
 * text, sharing its results through the global Addresses. GetIPAddresses drives a refresh:
 * LocalNetworkAddress gives the local side, GetPublicIP fetches a page through DownloadFile and
 * has PublicAddressFromPage read it, and one of the two results becomes the published address.
 * IPDecodeFiledAddress stands apart from that path and fills DecodedAddress and PeerPort from
 * text. Three replaceable probes can answer in place of the network interfaces and the route to a
 * host.
 */
#include "online/addresses.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPointer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/forum/host_entry.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "platform/core/event_pump.h"
#include "platform/core/safe_write.h"

AddressState Addresses;
// Clears the probes too, so one set earlier does not outlive the reset. The zero PublicAddressTime
// makes the next GetIPAddresses fetch the public address again.
void ResetAddressState() {
  Addresses = AddressState{};
  SetLanProbe({});
  SetLocalAddressProbe({});
  SetHostRouteProbe({});
}

namespace {

// The maker's page that names the caller's address; a setting can name another.
constexpr const char* kDefaultPublicAddressPage = "http://www.larkmoorgames.com/myip.php";
constexpr const char* kPublicAddressMarker = "var ip =";
// Used twice by DownloadFile: as the request's inactivity timeout and as the bound on the whole
// wait.
constexpr int kDownloadLimitMs = 15000;
// The page is a line of text: anything much larger is not that page.
constexpr qint64 kMaxPageBytes = 64 * 1024;

// A static inside the function is built at first use, so the setter works however early it is
// called. An empty function means that no probe is set.
std::function<bool()>& LanProbe() {
  static std::function<bool()> probe;
  return probe;
}

std::function<QString()>& LocalAddressProbe() {
  static std::function<QString()> probe;
  return probe;
}

std::function<QString(const QString&)>& HostRouteProbe() {
  static std::function<QString(const QString&)> probe;
  return probe;
}

// A link-local address counts here, though FirstUsableAddress refuses one. True means an interface
// is ready, not that the Internet answers.
bool AnyNetworkInterface() {
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    const auto flags = face.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : face.addressEntries())
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return true;
  }
  return false;
}

// The kernel's routing table; a few lines on any desktop.
constexpr const char* kRouteTable = "/proc/net/route";
// A row cut off by this bound before its mask is complete fails the field tests in
// DefaultRouteInterface and is skipped.
constexpr qint64 kMaxRouteTableBytes = 256 * 1024;
constexpr unsigned kRouteUp = 0x1;

bool IsLinkLocal(const QString& dotted) { return dotted.startsWith("169.254."); }

// An address that can go into this side's host entry.
bool UsableLocal(const QString& dotted) { return forum::IsPublishableAddress(dotted) && !IsLinkLocal(dotted); }

// Does not ask for IsRunning: LocalNetworkAddress adds that test in its scan of all interfaces,
// but takes the default route's interface without it. An unknown interface name arrives here as an
// invalid interface and gives "".
QString FirstUsableAddress(const QNetworkInterface& face) {
  const auto flags = face.flags();
  if (!face.isValid() || !flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
    return QString();
  for (const QNetworkAddressEntry& entry : face.addressEntries()) {
    if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
    const QString dotted = entry.ip().toString();
    if (UsableLocal(dotted)) return dotted;
  }
  return QString();
}

bool IsSeparator(QChar c) { return c == ':' || c == 'c' || c == 'X' || c == 'Y' || c == 'Z'; }

}  // namespace

QString IPDecodeFiledAddress(const QString& text) {
  return Trap<QString>(Loc("Commcode:IPDecodeFiledAddress", text), QString(), [&] {
    Addresses.DecodedAddress.clear();
    QString port;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c >= '0' && c <= '9') {
        Addresses.DecodedAddress += c;
      } else if (c == '.' || c == 'd') {
        Addresses.DecodedAddress += '.';
      } else if (IsSeparator(c)) {
        for (qsizetype j = i + 1; j < text.size(); ++j) {
          if (text[j] < '0' || text[j] > '9') {
            port.clear();
            break;
          }
          port += text[j];
        }
        break;
      } else {
        Addresses.DecodedAddress.clear();
        break;
      }
    }
    // The port is taken as written: whether a connection can use it is told
    // where the connection is made. Digits too many for any number are no
    // port at all.
    bool ok = false;
    // An empty port fails the conversion as well, so text without a separator leaves PeerPort
    // alone.
    const int value = port.toInt(&ok);
    if (ok) Addresses.PeerPort = value;
    return Addresses.DecodedAddress;
  });
}

QString WS_GetLocalHostName() {
  return Trap<QString>(Loc("Commcode:WS_GetLocalHostName"), QString("Unknown"), [] {
    const QString name = QHostInfo::localHostName();
    return name.isEmpty() ? QString("Unknown") : name;
  });
}

std::uint32_t WS_GetHostByNameAlias(const QString& name) {
  return Trap<std::uint32_t>(Loc("Commcode:WS_GetHostByNameAlias", name), kNoAddress, [&] {
    if (forum::IsDottedAddress(name)) return QHostAddress(name).toIPv4Address();
    if (name.isEmpty()) return kNoAddress;
    // The lookup blocks until it is answered. IPv6 results are passed over because the return
    // value holds 32 bits.
    for (const QHostAddress& address : QHostInfo::fromName(name).addresses())
      if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toIPv4Address();
    return kNoAddress;
  });
}

QString WS_GetAscIP(std::uint32_t address) {
  return Trap<QString>(Loc("Commcode:WS_GetAscIP", address), QString(),
                       [&] { return QHostAddress(quint32(address)).toString(); });
}

QString WS_AddrToIP(const QString& name) {
  return Trap<QString>(Loc("Commcode:WS_AddrToIP", name), QString(),
                       [&] { return WS_GetAscIP(WS_GetHostByNameAlias(name)); });
}

// A default route has both destination and mask zero. With eth0 at metric 100 and wlan0 at 600 the
// answer is eth0; on equal metrics the earlier row stays.
QString DefaultRouteInterface(const QByteArray& routeTable) {
  QString best;
  qlonglong bestMetric = -1;
  const QList<QByteArray> lines = routeTable.split('\n');
  // The first line names the columns.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    // The columns are padded with tabs and spaces; simplified() makes each gap one space so that
    // the field indexes hold. The size test must come before f[7] is read, and it also drops the
    // blank last line.
    const QList<QByteArray> f = lines[i].simplified().split(' ');
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    if (f.size() < 8 || f[1] != "00000000" || f[7] != "00000000") continue;
    bool flagsOk = false, metricOk = false;
    // Flags are hexadecimal while the metric is decimal. A value of 0003 has the up bit set, since
    // 3 & 1 is 1.
    const unsigned flags = f[3].toUInt(&flagsOk, 16);
    const qlonglong metric = f[6].toLongLong(&metricOk);
    if (!flagsOk || !metricOk || !(flags & kRouteUp) || f[0].isEmpty()) continue;
    if (bestMetric < 0 || metric < bestMetric) {
      best = QString::fromLatin1(f[0]);
      bestMetric = metric;
    }
  }
  return best;
}

QString LocalNetworkAddress() {
  return Trap<QString>(Loc("Commcode:LocalNetworkAddress"), QString(), [] {
    // A probe's answer is returned as it is, without the UsableLocal test.
    if (LocalAddressProbe()) return LocalAddressProbe()();
    QFile routes(kRouteTable);
    if (routes.open(QIODevice::ReadOnly)) {
      const QString face = DefaultRouteInterface(routes.read(kMaxRouteTableBytes));
      if (!face.isEmpty()) {
        const QString dotted = FirstUsableAddress(QNetworkInterface::interfaceFromName(face));
        if (!dotted.isEmpty()) return dotted;
      }
    }
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
      if (!face.flags().testFlag(QNetworkInterface::IsRunning)) continue;
      const QString dotted = FirstUsableAddress(face);
      if (!dotted.isEmpty()) return dotted;
    }
    // A name that does not resolve comes back as the text of kNoAddress, not as "", so the result
    // has to pass UsableLocal.
    const QString named = WS_AddrToIP(WS_GetLocalHostName());
    return UsableLocal(named) ? named : QString();
  });
}

void SetLocalAddressProbe(std::function<QString()> probe) { LocalAddressProbe() = std::move(probe); }

bool ViaLAN() {
  return Trap<bool>(Loc("Getpublicip:ViaLAN"), false, [] { return LanProbe() ? LanProbe()() : AnyNetworkInterface(); });
}

void SetLanProbe(std::function<bool()> probe) { LanProbe() = std::move(probe); }

QString HostReachedAt(const QString& address) { return HostRouteProbe() ? HostRouteProbe()(address) : address; }

void SetHostRouteProbe(std::function<QString(const QString&)> probe) { HostRouteProbe() = std::move(probe); }

void GetIPAddresses() {
  TrapVoid(Loc("Getpublicip:GetIPAddresses"), [] {
    const std::uint32_t now = platform::TickCount();
    // The unsigned difference stays right when the tick count wraps: from 4294967000 to 704 is
    // 1000 ms. The time is stamped before the page is read, so a failed attempt also counts as a
    // refresh.
    if (Addresses.PublicAddressTime == 0 || now - Addresses.PublicAddressTime > kPublicAddressKeepMs) {
      Addresses.PublicAddressTime = now;
      Addresses.PublicAddress.clear();
    }
    Addresses.LocalAddress = LocalNetworkAddress();
    // "X" is not empty, so a failure is kept for the whole period instead of being retried at each
    // call.
    if (Addresses.PublicAddress.isEmpty()) Addresses.PublicAddress = ViaLAN() ? GetPublicIP() : QString("X");
    Addresses.PublicIsLocal = Addresses.LocalAddress == Addresses.PublicAddress || Addresses.PublicAddress == "X";
    Addresses.PublishedAddress = Addresses.PublicIsLocal ? Addresses.LocalAddress : Addresses.PublicAddress;
  });
}

// In "var ip = 'ab'" the apostrophes are at 9 and 12, so two characters are taken from position
// 10.
QString PublicAddressFromPage(const QByteArray& page) {
  const QString text = QString::fromUtf8(page);
  const qsizetype marker = text.indexOf(kPublicAddressMarker);
  if (marker < 0) return "X";
  const qsizetype open = text.indexOf('\'', marker);
  // Without the test on open, the search would restart at 0 and could accept an apostrophe that
  // stands before the marker.
  const qsizetype close = open < 0 ? -1 : text.indexOf('\'', open + 1);
  if (close < 0) return "X";
  const QString address = text.mid(open + 1, close - open - 1).trimmed();
  // A page that names a loopback or no address names nothing this side could publish.
  return forum::IsPublishableAddress(address) ? address : QString("X");
}

QString PublicAddressPage() {
  return RegistryRead(kAppName, "PublicAddressPage", kDefaultPublicAddressPage).toString();
}

QString GetPublicIP() {
  return Trap<QString>(Loc("Getpublicip:GetPublicIP"), QString("X"), [] {
    const QString file = App.AppDataFolder + "/ip.txt";
    // Removed first so that an earlier download cannot be taken for this one. If the new file
    // cannot be opened, the page stays empty and reads as "X".
    QFile::remove(file);
    if (!DownloadFile(PublicAddressPage(), file)) return QString("X");
    QFile in(file);
    QByteArray page;
    if (in.open(QIODevice::ReadOnly)) page = in.read(kMaxPageBytes);
    in.close();
    QFile::remove(file);
    return PublicAddressFromPage(page);
  });
}

// Blocks its caller but keeps handling events, so other handlers can run before it returns. The
// body is gathered in memory and written after success, so a failed download does not touch the
// file.
bool DownloadFile(const QString& url, const QString& file) {
  return Trap<bool>(Loc("Getpublicip:DownloadFile", url, file), false, [&] {
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // The page names the address of the moment: never a stored copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kDownloadLimitMs);
    // The pointer turns null if the reply is deleted while events run, hence the tests of it
    // during and after the wait.
    QPointer<QNetworkReply> reply = manager.get(request);
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
      body += reply->readAll();
      // Aborting finishes the reply with an error, which also ends the wait below.
      if (body.size() > kMaxPageBytes) {
        tooLarge = true;
        reply->abort();
      }
    });
    const std::uint32_t start = platform::TickCount();
    while (reply && !reply->isFinished() && platform::TickCount() - start <= std::uint32_t(kDownloadLimitMs)) {
      GoDoEvents();
      platform::YieldBriefly();
    }
    if (!reply || !reply->isFinished()) {
      if (reply) reply->abort();
      return false;
    }
    // Takes the bytes that no readyRead call has collected yet.
    body += reply->readAll();
    if (reply->error() != QNetworkReply::NoError || tooLarge) return false;
    return static_cast<bool>(platform::WriteFileWhole(file, body));
  });
}
