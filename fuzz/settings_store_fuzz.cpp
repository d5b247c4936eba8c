// The settings store's reader: whatever the file holds, a read finishes,
// and a file it cannot take is kept aside, never read as half a store.

#include <QDir>
#include <cstddef>
#include <cstdint>

#include "foundation/settings/registry.h"
#include "fuzz/fuzz_support.h"
#include "platform/core/registry_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString folder = fuzz::WorkFolder() + "/store";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString file = folder + "/registry.txt";
  fuzz::WriteFile(file, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  auto& store = platform::RegistryStore::instance();
  store.setFile(file);
  store.readValue("Software\\Larkmoor Games\\Duravozo", "LastPlayer");
  for (const QString& key : store.subkeys("Software\\Larkmoor Games")) store.values("Software\\Larkmoor Games\\" + key);
  ExportMakerKey();
  store.writeValue("Software\\Larkmoor Games\\Duravozo", "LastExitOK", "-1");
  return 0;
}
