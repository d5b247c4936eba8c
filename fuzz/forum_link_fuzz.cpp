// The forum's loopback link and the host entry names it carries: the bytes
// either side of the link receives, in the pieces a socket may hand them
// over, are cut into messages by the link's reader; the game takes each as
// a listed entry name, the forum server as a command. Only names of the
// entry grammar reach the host list, and each one listed reads back as the
// entry it names.

#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "moothall/forum_protocol.h"
#include "moothall/host_entry.h"
#include "online/addresses.h"
#include "online/host_list.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  ResetHostListState();
  Hosts.HostCount = -1;
  const QByteArray bytes = fuzz::Bytes(data, size);
  // The first byte sets the size of the pieces the socket hands over.
  const int piece = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 64;
  forum::MessageReader reader;
  for (qsizetype at = 0; at < bytes.size() && !reader.Overflowed(); at += piece) {
    reader.Append(bytes.mid(at, piece));
    while (const auto message = reader.Next()) {
      fuzz::Require(message->toUtf8().size() <= forum::kMaxMessageBytes, "a message is never longer than allowed");
      const forum::Command command = forum::SplitCommand(*message);
      fuzz::Require(command.code + command.argument == *message, "a command is its code and its argument");
      forum::ParseServerCommandLine({*message});
      HostListAdd(*message);
      IPDecodeFiledAddress(*message);
    }
  }
  fuzz::Require(Hosts.HostCount >= -1 && Hosts.HostCount <= kHostListSlots, "the list holds its slots at most");
  for (int slot = 1; slot <= Hosts.HostCount; ++slot) {
    const HostListEntry& listed = Hosts.HostList[std::size_t(slot)];
    const auto entry = forum::ParseHostEntry(listed.FileName);
    fuzz::Require(entry && !entry->reserved && entry->name == listed.Name, "a listed host is a waiting entry");
    fuzz::Require(IPDecodeFiledAddress(listed.FileName) == entry->address, "the address read is the entry's");
  }
  HostListLines();
  return 0;
}

const fuzz::Target target("forum_link", RunOne);

}  // namespace
