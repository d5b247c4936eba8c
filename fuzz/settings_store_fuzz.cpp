// The settings store's reader: whatever the file holds, a read finishes,
// and a file it cannot take is kept aside, never read as half a store.

#include <QDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/registry_store.h"
#include "platform/secrets.h"
#include "settings/registry.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  // A run starts knowing no secret: what one input's store held is no part of the next.
  platform::ForgetSecrets();
  const QString folder = fuzz::WorkFolder() + "/store";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString file = folder + "/registry.txt";
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  auto& store = platform::RegistryStore::instance();
  store.setFile(file);
  store.readValue("Software\\Larkmoor Games\\Duravozo", "LastPlayer");
  for (const QString& key : store.subkeys("Software\\Larkmoor Games")) store.values("Software\\Larkmoor Games\\" + key);
  ExportMakerKey();
  store.writeValue("Software\\Larkmoor Games\\Duravozo", "LastExitOK", "-1");
  return 0;
}

const fuzz::Target target("settings_store", RunOne);

}  // namespace
