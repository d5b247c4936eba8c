#pragma once
// The addresses of online play: this computer's local address (that of its
// host name), its public address (read from a web page that names the
// caller's address as "var ip = '…'"), the published address that goes
// into this side's host entry, and the peer's address decoded from a host
// entry name or a typed address.

#include <QString>
#include <cstdint>
#include <functional>

struct AddressState {
  // The address other computers reach this one at (see LocalNetworkAddress);
  // "" when it has none.
  QString LocalAddress;
  // "X" when not found or not on a LAN, "" when due for a refresh.
  QString PublicAddress;
  bool PublicIsLocal = false;
  QString PublishedAddress;
  std::uint32_t PublicAddressTime = 0;  // tick count of the last refresh; 0 before the first
  QString DecodedAddress;
  int PeerPort = 0;
};

extern AddressState Addresses;
void ResetAddressState();

// How long a public address is kept before the page is read again.
inline constexpr std::uint32_t kPublicAddressKeepMs = 180000;
// The address value of a name that could not be resolved (reads 255.255.255.255).
inline constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;

// Decodes the address part of a host entry name or a typed "address:port":
// digits are kept, "." and "d" become ".", and one of ":", "c", "X", "Y",
// "Z" ends the address; when nothing but digits follows, they are the port.
// Any other character before the separator gives "". Sets DecodedAddress
// and, when a port was read, PeerPort.
QString IPDecodeFiledAddress(const QString& text);

// The computer's host name, or "Unknown".
QString WS_GetLocalHostName();
// A dotted address or a host name as an IPv4 address (host byte order), or kNoAddress.
std::uint32_t WS_GetHostByNameAlias(const QString& name);
// An IPv4 address (host byte order) in dotted form.
QString WS_GetAscIP(std::uint32_t address);
// WS_GetAscIP(WS_GetHostByNameAlias(name)).
QString WS_AddrToIP(const QString& name);

// The interface that carries the default route in a routing table in the
// form of /proc/net/route (the one of lowest metric when there are several);
// "" when there is none.
QString DefaultRouteInterface(const QByteArray& routeTable);
// This computer's address on the network: that of the interface carrying the
// default route, else the first IPv4 address of an interface that is up,
// else that of the host name, each only when it is publishable and not
// link-local (169.254.x.x); "" when there is none. Debian resolves the host
// name to a loopback address, so the name is the last resort.
QString LocalNetworkAddress();
// Tests stand in for the computer's interfaces with a probe of their own.
void SetLocalAddressProbe(std::function<QString()> probe);

// True when the computer reaches the network through an interface other
// than the loopback one. Tests replace the probe.
bool ViaLAN();
void SetLanProbe(std::function<bool()> probe);

// The address a guest connects to for a host's address: the address itself.
// Tests that play two games on one computer route the network address the
// host published (see SetLocalAddressProbe) to the loopback with a probe.
QString HostReachedAt(const QString& address);
void SetHostRouteProbe(std::function<QString(const QString&)> probe);

// Refreshes the four address values; the public page is read at most once
// per kPublicAddressKeepMs.
void GetIPAddresses();
// Reads the public-address page: the address it names, or "X".
QString GetPublicIP();
// Stores the document at the address in the file; true when it was stored.
bool DownloadFile(const QString& url, const QString& file);
// The address a public-address page names after "var ip =", between
// apostrophes; "X" when there is none or it is no publishable IPv4 address.
QString PublicAddressFromPage(const QByteArray& page);
// The address of the public-address page (a setting of the program key).
QString PublicAddressPage();
