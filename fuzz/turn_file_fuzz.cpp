// The turn files: their names as found in the folder, and their contents as
// "Return To Turn" reads them.

#include <cstddef>
#include <cstdint>

#include "engine/game_state.h"
#include "fuzz/fuzz_support.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/turn_files.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  const QByteArray bytes = fuzz::Bytes(data, size);
  int game = 0, round = 0, turn = 0;
  ParseTurnFileName(QString::fromUtf8(bytes.left(256)), &game, &round, &turn);
  fuzz::SessionFromBackup(bytes);
  Records.ReturnTurn = 3;
  fuzz::WriteFile(TurnFilePath(Game.GameNumber, Game.RoundNumber, Records.ReturnTurn), bytes);
  try {
    ReadBackup(5);
  } catch (int) {
  }
  return 0;
}

const fuzz::Target target("turn_file", RunOne);

}  // namespace
