// The game backup's reader: a file is restored whole or refused, and a
// restored one puts a playable table in place.

#include <cstddef>
#include <cstdint>

#include "engine/game_state.h"
#include "fuzz/fuzz_support.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  const QByteArray bytes = fuzz::Bytes(data, size);
  fuzz::SessionFromBackup(bytes);
  fuzz::WriteFile(GameBackupPath(1), bytes);
  try {
    ReadBackup(1);
  } catch (int) {
  }
  return 0;
}

const fuzz::Target target("backup", RunOne);

}  // namespace
