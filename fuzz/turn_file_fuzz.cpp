// The turn files: their names as found in the folder, their contents as
// "Return To Turn" reads them, and the start that resumes the newest of them
// that can be read, keeping one that cannot aside, whole.

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "shell/app/startup.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  const QByteArray bytes = fuzz::Bytes(data, size);
  int game = 0, round = 0, turn = 0;
  ParseTurnFileName(QString::fromUtf8(bytes.left(256)), &game, &round, &turn);
  fuzz::SessionFromBackup(bytes);
  // Only this input's turn file: none left by the inputs before it.
  QDir(TurnDataFolder()).removeRecursively();
  QDir().mkpath(TurnDataFolder());
  Records.ReturnTurn = 3;
  fuzz::WriteFile(TurnFilePath(Game.GameNumber, Game.RoundNumber, Records.ReturnTurn), bytes);
  try {
    ReadBackup(5);
  } catch (int) {
  }
  fuzz::Run([&] {
    const SavedGameResume outcome = ResumeNewestSave();
    for (const SavedGameResume::TurnNotRead& t : outcome.turnsNotRead)
      fuzz::Require(!t.keptAs.isEmpty() && fuzz::ReadFile(t.keptAs) == bytes,
                    "a turn file that cannot be read is kept aside whole");
    fuzz::Require(!outcome.resumed || outcome.turnsNotRead.isEmpty(), "the only turn file is resumed or kept aside");
  });
  // The line the start logs of a file kept aside: the log of one input only.
  QFile::remove(StartupLogPath());
  return 0;
}

const fuzz::Target target("turn_file", RunOne);

}  // namespace
