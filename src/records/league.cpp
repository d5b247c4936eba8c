/*
 * Turns the scoreboard files into a league table ranked by average score and a hall of fame of
 * extreme scores and margins. Both take their files from ScoreboardFileNames and read them with
 * ReadCompletedGames, which gives (player, opponent) pairs in file order. ComputeLeague folds the
 * pairs into one row per file and passes the rows through RankLeague, which sets the places
 * LeagueRankOf looks up. HallOfFameText keeps the extremes and builds the text ShowHOF displays.
 */
#include "records/league.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "records/player_files.h"
#include "records/player_list.h"
#include "records/records_view.h"
#include "records/scoreboard.h"

namespace {

constexpr qint64 kScoreboardLimit = 4 * 1024 * 1024;

// Set tells a real record from the start value in Value, which serves only the first comparison.
struct FameRecord {
  int Value = 0;
  QString Name;
  int GameNumber = 0;
  bool Set = false;
};

void Take(FameRecord& record, int value, const QString& name, int game) {
  record.Value = value;
  record.Name = name;
  record.GameNumber = game;
  record.Set = true;
}

}  // namespace

// The commas of the first line choose the layout for the whole file: a first line "121,95" has
// one, so values are taken in pairs. After that the file is one stream and line ends no longer
// matter. An empty file gives an empty list; an unreadable one throws.
std::vector<std::pair<int, int>> ReadCompletedGames(const QString& path) {
  const QByteArray bytes = ReadWholeFile(path, kScoreboardLimit);
  const qsizetype lineEnd = bytes.indexOf('\n');
  const int commas = static_cast<int>(bytes.left(lineEnd < 0 ? bytes.size() : lineEnd).count(','));
  ValueStream in(bytes);
  std::vector<std::pair<int, int>> games;
  while (!in.AtEnd()) {
    int player = 0, opponent = 0;
    if (commas == 1) {
      player = in.Int16();
      opponent = in.Int16();
    } else if (commas == 3) {
      // These two values are not needed, but must be taken so that the scores come next in the
      // stream.
      in.Int16();
      in.Int32();
      player = in.Int16();
      opponent = in.Int16();
    } else {
      const GameRecord g = ReadGameRecord(in);
      player = g.PlayerScore;
      opponent = g.OpponentScore;
    }
    // Such a pair is an end mark, not a game: nothing after it is read.
    if (player == -1 && (opponent == -1 || opponent == -2)) break;
    games.emplace_back(player, opponent);
  }
  return games;
}

std::vector<LeagueRow> RankLeague(std::vector<LeagueRow> rows) {
  // The ranking list's text: the average in five digits, a comma, a blank
  // and the file number; the greatest text ranks first.
  auto key = [](const LeagueRow& r) { return QString("%1, %2").arg(r.Average, 5, 10, QChar('0')).arg(r.FileNumber); };
  // The zeros make text order follow the number: 121 gives "00121" and ranks above "00095". Equal
  // averages fall to the file number, also as text, so file 9 comes before file 10.
  std::stable_sort(rows.begin(), rows.end(), [&](const LeagueRow& a, const LeagueRow& b) { return key(a) > key(b); });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Place = static_cast<int>(i) + 1;
  return rows;
}

std::vector<LeagueRow> ComputeLeague() {
  std::vector<LeagueRow> rows;
  TrapVoid(Loc("Leagueta:Form_Load"), [&] {
    const QStringList files = ScoreboardFileNames();
    // k counts from 1 because it becomes the file number; files past kMaxPlayers get no row.
    for (int k = 1; k <= files.size() && k <= kMaxPlayers; ++k) {
      LeagueRow row;
      row.FileNumber = k;
      row.Name = DisplayNameOf(files[k - 1]);
      const auto games = ReadCompletedGames(App.UserFilesFolder + "/" + files[k - 1]);
      for (const auto& [player, opponent] : games) {
        // A tie counts as lost.
        if (player > opponent)
          ++row.Won;
        else
          ++row.Lost;
        row.For += player;
        row.Against += opponent;
      }
      // A half goes to the even number in the default rounding mode: 241 points in 2 games give
      // 120, 243 give 122. Without games the division is skipped.
      if (!games.empty()) row.Average = static_cast<int>(std::nearbyint(double(row.For) / double(games.size())));
      rows.push_back(row);
    }
  });
  return RankLeague(std::move(rows));
}

// The name must match exactly, case included; 0 means not found, since places start at 1.
int LeagueRankOf(const std::vector<LeagueRow>& rows, const QString& player) {
  for (const LeagueRow& r : rows)
    if (r.Name == player) return r.Place;
  return 0;
}

// True with an empty text means that no game has been completed; false is the result of a failure.
bool HallOfFameText(QString* text) {
  return Trap<bool>(Loc("Scoring:ShowHOF"), false, [&] {
    FameRecord highPlayer, lowPlayer, wideWin, narrowWin, highOpponent, lowOpponent, wideLoss, narrowLoss;
    // Starts that the first game beats: even a score of 0 is above -1, and ordinary scores and
    // margins are below 9999.
    highPlayer.Value = highOpponent.Value = wideWin.Value = wideLoss.Value = -1;
    lowPlayer.Value = lowOpponent.Value = narrowWin.Value = narrowLoss.Value = 9999;
    for (const QString& file : ScoreboardFileNames()) {
      const QString name = DisplayNameOf(file);
      int game = 1;
      for (const auto& [p, o] : ReadCompletedGames(App.UserFilesFolder + "/" + file)) {
        // The strict comparisons leave a record with its first holder. After 121-90, a game of
        // 121-100 keeps the first highPlayer, but lowers narrowWin from 31 to 21 and raises
        // highOpponent to 100. A tie touches no margin.
        if (p > highPlayer.Value) Take(highPlayer, p, name, game);
        if (p < lowPlayer.Value) Take(lowPlayer, p, name, game);
        if (p > o && p - o > wideWin.Value) Take(wideWin, p - o, name, game);
        if (p > o && p - o < narrowWin.Value) Take(narrowWin, p - o, name, game);
        if (o > highOpponent.Value) Take(highOpponent, o, name, game);
        if (o < lowOpponent.Value) Take(lowOpponent, o, name, game);
        if (o > p && o - p > wideLoss.Value) Take(wideLoss, o - p, name, game);
        if (o > p && o - p < narrowLoss.Value) Take(narrowLoss, o - p, name, game);
        ++game;
      }
    }
    text->clear();
    if (!lowPlayer.Set) return true;
    auto n = [](int v) { return QString::number(v); };
    QStringList lines;
    lines << "Highest Scores:"
          << "    Player: " + n(highPlayer.Value) + " points scored by " + highPlayer.Name + " in game " +
                 n(highPlayer.GameNumber)
          << "    Opponent: " + n(highOpponent.Value) + " points scored against " + highOpponent.Name + " in game " +
                 n(highOpponent.GameNumber)
          << ""
          << "Lowest Scores:"
          << "    Player: " + n(lowPlayer.Value) + " points scored by " + lowPlayer.Name + " in game " +
                 n(lowPlayer.GameNumber)
          << "    Opponent: " + n(lowOpponent.Value) + " points scored against " + lowOpponent.Name + " in game " +
                 n(lowOpponent.GameNumber);
    auto margin = [&](const char* label, const FameRecord& r, const char* verb) {
      return QString("    ") + label + ": " + r.Name + " " + verb + " by " + n(r.Value) + " points in game " +
             n(r.GameNumber);
    };
    // The first win sets both the widest and the narrowest, so one test serves both lines; after a
    // single win they name the same game.
    if (wideWin.Set)
      lines << ""
            << "Winning Margins:" << margin("Widest", wideWin, "won") << margin("Narrowest", narrowWin, "won");
    if (wideLoss.Set)
      lines << ""
            << "Losing Margins:" << margin("Widest", wideLoss, "lost") << margin("Narrowest", narrowLoss, "lost");
    *text = lines.join("\r\n");
    return true;
  });
}

void ShowHOF() {
  TrapVoid(Loc("Scoring:ShowHOF"), [] {
    QString text;
    if (!HallOfFameText(&text)) return;
    if (text.isEmpty()) {
      TheRecordsView().SpeakOut(0, "There is no hall of fame.");
      ShowMessage("No games have been completed yet.", 1, "OK", "", "", "", 1, "Hall Of Fame");
      return;
    }
    TheRecordsView().SpeakOut(0, "Hall of fame.");
    ShowMessage(text, 1, "OK", "", "", "", 1, "Hall Of Fame");
  });
}
