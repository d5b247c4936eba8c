// The game backup's reader: a file is restored whole or refused, and a
// restored one puts a playable table in place.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzz::SessionFromBackup(bytes);
  fuzz::WriteFile(GameBackupPath(1), bytes);
  try {
    ReadBackup(1);
  } catch (int) {
  }
  return 0;
}
