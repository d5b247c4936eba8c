/*
 * Works out the addresses under which this machine can be reached and reads a peer's address out
 * of filed text. GetIPAddresses resolves the local host name, asks GetPublicIP for the public
 * address when ViaLAN reports a network, and chooses the one to publish. GetPublicIP fetches a
 * small web page through DownloadFile and cuts the address out of it. Results are kept in the
 * shared Addresses state, where a public address of "X" means that none could be found.
 */
#include "online/addresses.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/waits.h"
#include "moothall/host_entry.h"
#include "platform/event_pump.h"
#include "settings/options_ini.h"
#include "settings/registry.h"

AddressState Addresses;
void ResetAddressState() {
  Addresses = AddressState{};
  SetLanProbe({});
}

namespace {

// The maker's page that names the caller's address; a setting can name another.
constexpr const char* kDefaultPublicAddressPage = "http://www.larkmoorgames.com/myip.php";
constexpr const char* kPublicAddressMarker = "var ip =";
constexpr int kDownloadLimitMs = 15000;
// The page is a line of text: anything much larger is not that page.
constexpr qint64 kMaxPageBytes = 64 * 1024;

// Being a function static, the probe exists before its first use. While it is empty, ViaLAN looks
// at the real network interfaces.
std::function<bool()>& LanProbe() {
  static std::function<bool()> probe;
  return probe;
}

// An interface counts only when it is up, running, not the loopback and has an IPv4 address; IPv6
// alone is not enough.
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

bool IsSeparator(QChar c) { return c == ':' || c == 'c' || c == 'X' || c == 'Y' || c == 'Z'; }

}  // namespace

// Reads digits and dots up to a separator, then a port: "12d7c2000" gives "12.7" and port 2000.
// The number of parts is not checked. Any other character before the separator empties the result.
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
          // One character that is no digit voids the whole port, so "12d7c20a" leaves PeerPort as
          // it was.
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
    bool ok = false;
    const int value = port.toInt(&ok);
    // A missing port or one outside 1 to 65535 keeps the earlier PeerPort, so callers cannot take
    // it as proof that this text named one.
    if (ok && value >= 1 && value <= 65535) Addresses.PeerPort = value;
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
    // Dotted text is converted directly; other names go through fromName, which blocks until the
    // lookup ends.
    if (forum::IsDottedAddress(name)) return QHostAddress(name).toIPv4Address();
    if (name.isEmpty()) return kNoAddress;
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

bool ViaLAN() {
  return Trap<bool>(Loc("Getpublicip:ViaLAN"), false, [] { return LanProbe() ? LanProbe()() : AnyNetworkInterface(); });
}

void SetLanProbe(std::function<bool()> probe) { LanProbe() = std::move(probe); }

void GetIPAddresses() {
  TrapVoid(Loc("Getpublicip:GetIPAddresses"), [] {
    const std::uint32_t now = platform::TickCount();
    // Time 0 means that no lookup was made yet. The unsigned difference stays right when the tick
    // count wraps round.
    if (Addresses.PublicAddressTime == 0 || now - Addresses.PublicAddressTime > kPublicAddressKeepMs) {
      Addresses.PublicAddressTime = now;
      Addresses.PublicAddress.clear();
    }
    Addresses.LocalAddress = WS_AddrToIP(WS_GetLocalHostName());
    // A failed lookup stores "X", which is not empty, so it is not tried again until the keep time
    // has passed.
    if (Addresses.PublicAddress.isEmpty()) Addresses.PublicAddress = ViaLAN() ? GetPublicIP() : QString("X");
    // Without a public address the local one is published, and PublicIsLocal is true as well.
    Addresses.PublicIsLocal = Addresses.LocalAddress == Addresses.PublicAddress || Addresses.PublicAddress == "X";
    Addresses.PublishedAddress = Addresses.PublicIsLocal ? Addresses.LocalAddress : Addresses.PublicAddress;
  });
}

// Takes the text between the first two single quotes after the marker. A missing marker, an
// unclosed quote or text that is no dotted address gives "X".
QString PublicAddressFromPage(const QByteArray& page) {
  const QString text = QString::fromUtf8(page);
  const qsizetype marker = text.indexOf(kPublicAddressMarker);
  if (marker < 0) return "X";
  const qsizetype open = text.indexOf('\'', marker);
  const qsizetype close = open < 0 ? -1 : text.indexOf('\'', open + 1);
  if (close < 0) return "X";
  const QString address = text.mid(open + 1, close - open - 1).trimmed();
  return forum::IsDottedAddress(address) ? address : QString("X");
}

QString PublicAddressPage() {
  return RegistryRead(kAppName, "PublicAddressPage", kDefaultPublicAddressPage).toString();
}

QString GetPublicIP() {
  return Trap<QString>(Loc("Getpublicip:GetPublicIP"), QString("X"), [] {
    const QString file = App.AppDataFolder + "/ip.txt";
    QFile::remove(file);
    if (!DownloadFile(PublicAddressPage(), file)) return QString("X");
    QFile in(file);
    QByteArray page;
    // If the file cannot be opened, page stays empty and the parser below returns "X".
    if (in.open(QIODevice::ReadOnly)) page = in.read(kMaxPageBytes);
    in.close();
    QFile::remove(file);
    return PublicAddressFromPage(page);
  });
}

// Waits for the reply while window events go on, so other handlers can run before this returns.
// The file is written only after a complete download without error.
bool DownloadFile(const QString& url, const QString& file) {
  return Trap<bool>(Loc("Getpublicip:DownloadFile", url, file), false, [&] {
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // The page names the address of the moment: never a stored copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kDownloadLimitMs);
    // The manager owns the reply and deletes it on return. The QPointer turns null if the reply is
    // deleted during event processing, hence the checks in and after the loop.
    QPointer<QNetworkReply> reply = manager.get(request);
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
      body += reply->readAll();
      if (body.size() > kMaxPageBytes) {
        tooLarge = true;
        // Aborting finishes the reply, which ends the wait below; tooLarge then makes the download
        // fail.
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
    // Collects what arrived without a further readyRead being handled.
    body += reply->readAll();
    if (reply->error() != QNetworkReply::NoError || tooLarge) return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(body);
    // The target file appears only on commit, which also fails if the write before it failed.
    return out.commit();
  });
}
