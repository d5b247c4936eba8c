// The league table and the hall of fame, computed from every player's
// scoreboard: the input gives three players' files (cut at "=====" lines).
// Whatever they hold, a table of at most one row a player comes out, and a
// file that cannot be read ends it with a report, never a crash.

#include <QDir>
#include <cstddef>
#include <cstdint>

#include "app/app_state.h"
#include "fuzz/fuzz_support.h"
#include "records/league.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  const QList<QByteArray> files = fuzz::Parts(fuzz::Bytes(data, size), 3);
  const char* names[] = {"anna.cbs", "bob.cbs", "cy.cbs"};
  QDir folder(App.UserFilesFolder);
  for (const QString& old : folder.entryList({"*.cbs"}, QDir::Files)) folder.remove(old);
  for (int k = 0; k < files.size(); ++k) fuzz::WriteFile(folder.filePath(names[k]), files[k]);
  fuzz::Run([&] {
    const std::vector<LeagueRow> rows = ComputeLeague();
    fuzz::Require(rows.size() <= std::size_t(files.size()), "one row a player at most");
    for (const LeagueRow& row : rows) fuzz::Require(row.Won >= 0 && row.Lost >= 0, "counts are never negative");
  });
  fuzz::Run([] {
    QString text;
    HallOfFameText(&text);
  });
  return 0;
}

const fuzz::Target target("league", RunOne);

}  // namespace
