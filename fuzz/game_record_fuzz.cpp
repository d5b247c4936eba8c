// The session's game record file "Duravozo.tmp": read for the previous
// game's seed and its winner, listed in the scoreboard window, copied into the scoreboard
// when it is saved, and added to. Whatever it holds, the scoreboard saved
// from it is one the next start reads back.

#include <QFile>
#include <cstddef>
#include <cstdint>

#include "engine/gamectrl.h"
#include "fuzz/fuzz_support.h"
#include "records/accounting.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "records/scoreboard_form.h"
#include "settings/option_set.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  Records.PlayerName = "Player";
  const QString scoreboard = ScoreboardPath(Records.PlayerName);
  QFile::remove(scoreboard);
  fuzz::WriteFile(GameRecordPath(), fuzz::Bytes(data, size));
  fuzz::Run([] {
    GetPreviousSeed();
    GetPreviousPack();
    // With the loser starting, the next game's starter comes from the file's last game.
    Options.LoserStarts = -1;
    WhoStartsGame(2);
  });
  fuzz::Run([] {
    // The game record window lists the file (the form is made once: its
    // making is not the reading).
    Records.ScoreboardMode = 1;
    static ScoreboardForm* form = new ScoreboardForm;
    form->LoadScores(true);
  });
  fuzz::Run([&] {
    SaveScoreboard(1);
    if (QFile::exists(scoreboard))
      fuzz::Require(CheckScoreboardBytes(fuzz::ReadFile(scoreboard)) >= 0, "a saved scoreboard reads back");
  });
  fuzz::Run([] { WriteGameRec(121, 97); });
  return 0;
}

const fuzz::Target target("game_record", RunOne);

}  // namespace
