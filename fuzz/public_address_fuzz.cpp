// The public-address page's answer, as a web server on the loopback
// interface gives it (status line, header and page are the input): the
// address read is a dotted IPv4 address or "X", whatever the answer was.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "moothall/host_entry.h"
#include "online/addresses.h"
#include "settings/options_ini.h"
#include "settings/registry.h"

namespace {
QByteArray gAnswer;
}  // namespace

namespace {

void Prepare() {
  static fuzz::LoopbackWebServer server([](const QByteArray&) { return gAnswer; });
  RegistryWrite(kAppName, "PublicAddressPage", server.Address() + "/myip.php");
}

int RunOne(const std::uint8_t* data, std::size_t size) {
  gAnswer = fuzz::Bytes(data, size);
  const auto plainAddress = [](const QString& address) { return address == "X" || forum::IsDottedAddress(address); };
  fuzz::Run([&] { fuzz::Require(plainAddress(GetPublicIP()), "the public address is dotted or unknown"); });
  fuzz::Require(plainAddress(PublicAddressFromPage(gAnswer)), "a page names a dotted address or none");
  fuzz::Settle();
  return 0;
}

const fuzz::Target target("public_address", RunOne, Prepare);

}  // namespace
