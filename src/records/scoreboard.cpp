#include "records/scoreboard.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/save_trouble.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/core/folders.h"
#include "platform/core/process_end.h"
#include "platform/core/safe_write.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/saved_games.h"
#include "rules/engine/session.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"

namespace {

// Larger files than this are not scoreboards (32767 games fill about 1.3 MB).
constexpr qint64 kScoreboardSizeLimit = 4 * 1024 * 1024;
constexpr int kSkunkMargin = 31;
constexpr int kDoubleSkunkMargin = 61;
constexpr std::int32_t kCounterLimit = 32767;

const QDate& DateCodeEpoch() {
  static const QDate epoch(1994, 1, 1);
  return epoch;
}

QByteArray Whole(double value) { return QByteArray::number(static_cast<qint64>(std::nearbyint(value))); }

QByteArray Line(std::initializer_list<QByteArray> values) {
  QByteArray out;
  for (const QByteArray& v : values) {
    if (!out.isEmpty()) out += ',';
    out += v;
  }
  return out + kCrLf;
}

const QByteArray kSeparatorLine = "-1,-1,-1,-1,-1,-1,0,0\r\n";

bool IsSeparator(const GameRecord& g) {
  return g.PlayerScore == -1 && (g.OpponentScore == -1 || g.OpponentScore == -2);
}

struct RoundRecord {
  double Seed = -1;
  std::int32_t Columns[7] = {};  // 1 skill, 2 date, 3 and 4 points, 5 and 6 back pegs
};

// A scoreboard as read, before anything of it reaches the session.
struct ScoreboardImage {
  std::vector<GameRecord> Games;
  SideCode Starter = kPlayerSide;
  // The seed of the game in progress (the separator's second value), -1 none.
  double Seed = -1;
  std::vector<RoundRecord> Rounds;
  std::int32_t GamesWon = 0, GamesLost = 0, SkunksWon = 0, SkunksLost = 0, DoubleSkunksWon = 0, DoubleSkunksLost = 0,
               RoundsWon = 0, RoundsLost = 0, PlayerPoints = 0, OpponentPoints = 0;
};

void CountUp(std::int32_t& counter, std::int32_t by = 1) {
  counter += by;
  if (counter > kCounterLimit || counter < -kCounterLimit - 1) throw ProgramError(6, "Overflow");
}

// Reads the whole file; any failure (a record ending early, a value that is
// not a number or does not fit, a counter past its range, no separator, an
// 81st round) throws.
ScoreboardImage ParseScoreboard(const QByteArray& bytes, int gameNumber, int roundNumber, int playerScore,
                                int opponentScore) {
  ScoreboardImage image;
  ValueStream in(bytes);
  bool separated = false;
  std::int32_t games = gameNumber;
  while (!in.AtEnd()) {
    const GameRecord g = ReadGameRecord(in);
    if (IsSeparator(g)) {
      image.Starter = g.OpponentScore == -1 ? kPlayerSide : kOpponentSide;
      image.Seed = g.Seed;
      separated = true;
      break;
    }
    if (g.PlayerScore > g.OpponentScore) {
      CountUp(image.GamesWon);
      const int margin = g.PlayerScore - g.OpponentScore;
      if (margin >= kDoubleSkunkMargin)
        CountUp(image.DoubleSkunksWon);
      else if (margin >= kSkunkMargin)
        CountUp(image.SkunksWon);
    } else {
      CountUp(image.GamesLost);
      const int margin = g.OpponentScore - g.PlayerScore;
      if (margin >= kDoubleSkunkMargin)
        CountUp(image.DoubleSkunksLost);
      else if (margin >= kSkunkMargin)
        CountUp(image.SkunksLost);
    }
    CountUp(games);
    image.Games.push_back(g);
  }
  if (!separated) throw ProgramError(62, "Input past end of file");

  std::int32_t rounds = roundNumber, player = playerScore, opponent = opponentScore;
  while (!in.AtEnd()) {
    RoundRecord r;
    in.Int16();  // the stock size: not used
    r.Seed = in.Seed();
    r.Columns[1] = in.Int16();
    r.Columns[2] = in.Int32();
    for (int c = 3; c <= 6; ++c) r.Columns[c] = in.Int16();
    if (static_cast<int>(image.Rounds.size()) >= kRoundTableRows) throw ProgramError(9, "Subscript out of range");
    CountUp(r.Columns[3] > r.Columns[4] ? image.RoundsWon : image.RoundsLost);
    CountUp(rounds);
    CountUp(player, r.Columns[3]);
    CountUp(opponent, r.Columns[4]);
    image.Rounds.push_back(r);
  }
  return image;
}

}  // namespace

int CheckScoreboardBytes(const QByteArray& bytes) {
  try {
    return static_cast<int>(
        ParseScoreboard(bytes, Game.GameNumber, Game.RoundNumber, Game.PlayerScore, Game.OpponentScore).Rounds.size());
  } catch (...) {
    return -1;
  }
}

int ScoreboardGameCount(const QString& path) {
  try {
    return static_cast<int>(ParseScoreboard(ReadWholeFile(path, kScoreboardSizeLimit), Game.GameNumber,
                                            Game.RoundNumber, Game.PlayerScore, Game.OpponentScore)
                                .Games.size());
  } catch (...) {
    return -1;
  }
}

namespace {

// Writes the session's game record file; once a write of it has failed,
// the scoreboard is not saved from it until it is written again from all
// the session's games (everything: they are; otherwise one was added).
void KeepGameRecords(const QByteArray& lines, bool everything, const QString& location) {
  const platform::WriteResult written = platform::WriteFileWhole(GameRecordPath(), lines);
  if (!written) {
    Records.GameRecordsIncomplete = written.error;
    // AutoPlay keeps its own games in this file, under its own name: the
    // player's scoreboard is not what failed then.
    TellSaveFailed(Scoring.AutoPlayActive ? "AutoPlay's record of its games" : "your scoreboard", GameRecordPath(),
                   written, location);
    return;
  }
  NoteSaved(lines.size());
  if (everything) {
    Records.GameRecordsIncomplete = 0;
    if (!Scoring.AutoPlayActive) NoteFileSaved("your scoreboard");
  }
}

// The records of the file become the session's.
void ApplyScoreboard(const ScoreboardImage& image) {
  QByteArray lines;
  for (const GameRecord& g : image.Games) lines += GameRecordLine(g);
  KeepGameRecords(lines, true, Loc("Scoring:ReadScoreboard"));

  Records.GamesWon = static_cast<std::int16_t>(image.GamesWon);
  Records.GamesLost = static_cast<std::int16_t>(image.GamesLost);
  Records.SkunksWon = static_cast<std::int16_t>(image.SkunksWon);
  Records.SkunksLost = static_cast<std::int16_t>(image.SkunksLost);
  Records.DoubleSkunksWon = static_cast<std::int16_t>(image.DoubleSkunksWon);
  Records.DoubleSkunksLost = static_cast<std::int16_t>(image.DoubleSkunksLost);
  Records.GamesOnFile = static_cast<std::int16_t>(image.Games.size());
  ContinueAfterGamesOnFile(static_cast<int>(image.Games.size()), image.Starter);
  TheRecordsView().CheckGameMenu();
  if (!TheRecordsView().HoldDisplay()) TheRecordsView().CheckScoremasts(kMastsAndSheet);

  ForgetRecordedRounds();
  Records.RoundTableMerged = false;
  TheRecordsView().ClearScoresheet();
  // A game resumed before any of its rounds was recorded has its seed only
  // on the separator; the round lines carry it after that.
  if (image.Seed != -1) KeepSeedForReplay(image.Seed);
  Records.SeedOnFile = image.Rounds.empty() ? image.Seed : image.Rounds.back().Seed;
  Records.RoundSkill = 0;
  for (const RoundRecord& r : image.Rounds) {
    Records.RoundSkill = static_cast<std::int16_t>(r.Columns[1]);
    ReplayRoundOnFile(r.Seed, r.Columns[3], r.Columns[4], r.Columns[5], r.Columns[6]);
    for (int c = 1; c <= 6; ++c) Records.RoundTable[Game.RoundCount][c] = r.Columns[c];
  }
  NoteRoundsWonAndLost(image.RoundsWon, image.RoundsLost);
  Records.RoundsOnFile = static_cast<std::int16_t>(image.Rounds.size());
  TheRecordsView().RedrawScoresheet();
}

// A new scoreboard in place of one that could not be used: the player's own,
// or the online session's offline copy (mode 4).
void StartScoreboardAfresh(int mode) {
  if (mode == 4)
    SavePlayerFile(OfflineScoreboardPath(), kSeparatorLine);
  else
    NewScoreboard(Records.PlayerName);
  ResetScoreboard(kResetWithCounters);
}

// The scoreboard is damaged: reset it on "Yes", keeping the
// damaged file aside under a new name; otherwise the session ends and the
// file stays as it is, to be offered again. When the file was the online
// session's offline copy, that copy is the one reset: the player's own
// scoreboard was not the file that failed.
void CorruptScoreboard(int mode, const QString& path) {
  TheRecordsView().CloseSplash();
  TheRecordsView().SoundBell();
  TheRecordsView().Logit("Corrupt Scoreboard");
  const QString aside = platform::AsideName(path, "damaged");
  const bool present = QFileInfo::exists(path);
  QString text =
      QString("Do you want to reset this scoreboard?") + "\n" + "(\"Yes\" to reset, \"No\" to exit Duravozo)";
  if (present) text += QString("\n\n") + "A reset keeps the damaged file as\n" + aside;
  // "Yes" is the default (the damaged file is kept aside, so a reset loses
  // nothing): Return, and a box closed otherwise, reset. "No" ends the game,
  // so Escape keeps to the default too.
  App.MessageEscapeButton = 1;
  const int answer = ShowMessage(text, 1, "Yes", "No", "", "", 1, "Corrupt Scoreboard File for " + Records.PlayerName);
  // An end asked for by another program answers the box unseen: nobody chose
  // the reset then, and the file stays as it is.
  if (answer == 1 && !App.EndSignalled) {
    if (present) QFile::rename(path, aside);
    StartScoreboardAfresh(mode);
    return;
  }
  EndSession(kEndAfterRefusedReset);
  if (App.ShutdownComplete) platform::EndProcessNow(0);
}

// Something that is not a file (a folder, a device, a link to one) stands
// where a scoreboard is written: it goes aside, and the player is told what
// and where. False when it cannot be moved.
bool SetScoreboardFolderAside(const QString& path, const QString& player) {
  const QString kind = platform::NotAFileKind(path);
  const QString aside = platform::SetAside(path, "not-a-scoreboard");
  if (aside.isEmpty()) return false;
  TheRecordsView().CloseSplash();
  TheRecordsView().Logit("Scoreboard Set Aside");
  ShowMessage(QString("The scoreboard of ") + player + " is not a file: " + kind + " stands in its place," + "\r\n" +
                  path + "\r\n\r\n" + "It has been moved aside, unchanged, as\r\n" + aside + "\r\n\r\n" +
                  "A new scoreboard has been started.",
              1, "OK", "", "", "", 1, "Scoreboard Set Aside for " + player);
  return true;
}

// The scoreboard read is not a file: it goes aside and the player starts a
// new scoreboard. False when it cannot be moved.
bool ScoreboardNotAFile(int mode, const QString& path) {
  if (!SetScoreboardFolderAside(path, Records.PlayerName)) return false;
  StartScoreboardAfresh(mode);
  return true;
}

// The scoreboard is there but cannot be read (its permissions, the disk): it
// is not damaged, so nothing is offered that would replace it. Retry reads
// it again (also the default, on Return or when the box is closed
// otherwise); Exit ends the session and the file stays as it is.
bool ScoreboardUnreadable(const QString& path, const QString& why) {
  TheRecordsView().CloseSplash();
  TheRecordsView().SoundBell();
  TheRecordsView().Logit("Scoreboard Cannot Be Read");
  const int answer = ShowMessage(
      QString("The scoreboard file") + "\r\n" + path + "\r\n" + "cannot be read: " + why + "." + "\r\n\r\n" +
          "It has not been changed. Make it readable, then choose \"Retry\";" + "\r\n" + "\"Exit\" ends Duravozo.",
      1, "Retry", "Exit", "", "", 1, "Scoreboard Cannot Be Read for " + Records.PlayerName);
  if (answer == 1) return true;
  EndSession(kEndAfterRefusedReset);
  if (App.ShutdownComplete) platform::EndProcessNow(0);
  return false;
}

}  // namespace

GameRecord ReadGameRecord(ValueStream& in) {
  GameRecord g;
  g.StockSize = in.Int16();
  g.Seed = in.Seed();
  g.Skill = in.Int16();
  g.Date = in.Int32();
  g.PlayerScore = in.Int16();
  g.OpponentScore = in.Int16();
  g.PlayerBackPeg = in.Int16();
  g.OpponentBackPeg = in.Int16();
  return g;
}

QByteArray GameRecordLine(const GameRecord& g) {
  return Line({QByteArray::number(g.StockSize), Whole(g.Seed), QByteArray::number(g.Skill), QByteArray::number(g.Date),
               QByteArray::number(g.PlayerScore), QByteArray::number(g.OpponentScore),
               QByteArray::number(g.PlayerBackPeg), QByteArray::number(g.OpponentBackPeg)});
}

void LoadPlayerScoreboard() {
  TrapVoid(Loc("Scoring:LoadPlayerScoreboard"), [] {
    ResetScoreboard(kResetWithCounters);
    // The seed in memory is of the game of the player loaded before: the
    // incoming player's game deals from the seed his scoreboard names, and
    // with none from a fresh one, never from the cards the other one had.
    ForgetSavedSeed();
    // A new player's scoreboard starts with the separator. An empty file is
    // not new: a scoreboard is never written empty, so it is damaged, and
    // the reader asks before anything replaces it.
    const QString path = ScoreboardPath(Records.PlayerName);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) NewScoreboard(Records.PlayerName);
    ReadScoreboard(1);
    IniWrite(kAppName, "LastPlayer", Records.PlayerName, "@");
  });
}

void NewScoreboard(const QString& name) {
  TrapVoid(Loc("Scoring:NewScoreboard", name), [&] {
    const QString path = ScoreboardPath(name);
    if (!platform::NotAFileKind(path).isEmpty()) SetScoreboardFolderAside(path, name);
    SavePlayerFile(path, kSeparatorLine);
  });
}

void ReadScoreboard(int mode) {
  // Why the file was not read: it is damaged, is not a file, or cannot be read.
  enum class Trouble { None, Damaged, NotAFile, Unreadable };
  // A scoreboard made readable meanwhile is read on a retry.
  constexpr int kRetries = 20;
  for (int attempt = 0; attempt <= kRetries; ++attempt) {
    Trouble trouble = Trouble::None;
    QString path, why;
    TrapVoid(Loc("Scoring:ReadScoreboard", mode), [&] {
      Records.ClearGameTallies();
      NoteRoundsWonAndLost(0, 0);
      Records.GamesOnFile = Records.RoundsOnFile = 0;
      ClearWorkFileWay(GameRecordPath());
      SavePlayerFile(GameRecordPath(), {});

      path = mode == 4 ? OfflineScoreboardPath() : ScoreboardPath(Records.PlayerName);
      const QFileInfo info(path);
      const QString kind = platform::NotAFileKind(path);
      if (!kind.isEmpty()) {
        trouble = Trouble::NotAFile;
        why = kind + " stands in its place";
        return;
      }
      QFile file(path);
      if (info.exists() && !file.open(QIODevice::ReadOnly)) {
        trouble = Trouble::Unreadable;
        why = file.errorString().toLower();
        return;
      }
      // The file is open: whatever it holds, the session's records are
      // rebuilt from it or reset, so no earlier change is left to save.
      Records.ScoreboardChanged = false;
      ScoreboardImage image;
      try {
        image = ParseScoreboard(ReadWholeFile(path, kScoreboardSizeLimit), Game.GameNumber, Game.RoundNumber,
                                Game.PlayerScore, Game.OpponentScore);
      } catch (const ProgramError&) {
        trouble = Trouble::Damaged;
        return;
      }
      ApplyScoreboard(image);
    });
    bool again = false;
    TrapVoid(Loc("Scoring:ReadScoreboard", mode), [&] {
      switch (trouble) {
        case Trouble::None:
          break;
        case Trouble::NotAFile:
          if (!ScoreboardNotAFile(mode, path)) again = ScoreboardUnreadable(path, why);
          break;
        case Trouble::Unreadable:
          again = ScoreboardUnreadable(path, why);
          break;
        case Trouble::Damaged:
          CorruptScoreboard(mode, path);
          break;
      }
    });
    if (!again) return;
  }
}

bool SaveScoreboard(int mode) {
  return Trap<bool>(Loc("Scoring:SaveScoreboard", mode), false, [&] {
    TheRecordsView().MouseInhibit(true);
    struct PointerBack {
      ~PointerBack() { TheRecordsView().MouseInhibit(false); }
    } pointerBack;
    Records.GamesOnFile = 0;
    Records.RoundsOnFile = 0;
    // The diagnostic dump (mode 2) only copies the scoreboard: the player's
    // files stay as they are.
    const bool dump = mode == 2;
    if (!dump && PlayerNameRefused()) return true;

    QByteArray out;
    if (mode == 2) out += "\"========== " + Records.PlayerName.toLower().toUtf8() + ".cbs ==========\"" + kCrLf;
    const QString target = mode == 2   ? App.DiagnosticFile
                           : mode == 4 ? OfflineScoreboardPath()
                                       : ScoreboardPath(Records.PlayerName);

    int games = 0;
    const QString recordFile = GameRecordPath();
    if (FileExists(recordFile) && QFileInfo(recordFile).size() > 0) {
      ValueStream in(ReadWholeFile(recordFile, kScoreboardSizeLimit));
      while (!in.AtEnd()) {
        out += GameRecordLine(ReadGameRecord(in));
        ++games;
      }
    }
    // Once the game in progress has its record (its end-of-game box is
    // up), its rounds belong to that record: the next game has none yet.
    const int rounds = games >= Game.GameNumber ? 0 : Game.RoundCount;
    // The game in progress has its seed on its round lines; before its
    // first round is recorded the separator carries it while the game is
    // kept for the next start, so that a game resumed then deals on from
    // its own seed.
    const bool firstRound = !Game.NewGamePending && games < Game.GameNumber && rounds == 0 && Options.AutoRestore;
    out += Line({"-1", Whole(firstRound ? Game.SavedSeed : -1), "-1", "-1", "-1",
                 Game.GameStarter == kPlayerSide ? "-1" : "-2", "0", "0"});
    const double seedOnFile = firstRound || rounds > 0 ? Game.SavedSeed : -1;
    if (rounds < 0 || rounds > kRoundTableRows) throw ProgramError(9, "Subscript out of range");
    for (int r = 1; r <= rounds; ++r) {
      const auto& row = Records.RoundTable[r];
      out += Line({QByteArray::number(Game.StockSize), Whole(Game.SavedSeed), QByteArray::number(row[1]),
                   QByteArray::number(row[2]), QByteArray::number(row[3]), QByteArray::number(row[4]),
                   QByteArray::number(row[5]), QByteArray::number(row[6])});
    }

    if (mode == 2) {
      AppendToFile(target, out);
    } else {
      if (Records.GameRecordsIncomplete != 0) {
        // The session's games could not all be kept: the scoreboard on disk
        // holds more of them than a save would.
        TellSaveFailed("your scoreboard", target, platform::WriteResult{Records.GameRecordsIncomplete},
                       Loc("Scoring:SaveScoreboard", mode));
        return false;
      }
      if (!SavePlayerFile(target, out, Loc("Scoring:SaveScoreboard", mode))) return false;
      Records.ScoreboardChanged = false;
      Records.SeedOnFile = seedOnFile;
      Records.GamesOnFile = static_cast<std::int16_t>(games);
      Records.RoundsOnFile = static_cast<std::int16_t>(rounds);
    }
    // With no game in progress there is nothing to resume.
    if (!dump && mode != 4 && Game.NewGamePending && ValidPlayerName(Records.PlayerName)) KillFile(GameBackupPath(1));
    return true;
  });
}

void ResetScoreboard(int mode) {
  TrapVoid(Loc("Scoring:ResetScoreboard", mode), [&] {
    NumberFirstGame();
    TheRecordsView().CheckGameMenu();
    NumberFirstRound();
    if (!TheRecordsView().AwaitingStart()) {
      if (mode == kResetWithCounters) TheRecordsView().ClearCounters();
      TheRecordsView().DrawButtonDown(kBarCountField);
    }
    Records.ClearGameTallies();
    KillTempFile();
    KeepGameRecords({}, true, Loc("Scoring:ResetScoreboard", mode));
    StartScoresAfresh();
    Records.RoundTableMerged = false;
    TheRecordsView().RepaintStatusBar();
  });
}

void ResetRoundScores() {
  TrapVoid(Loc("Scoring:ResetRoundScores"), [] {
    Records.RoundSkill = 0;
    ForgetRecordedRounds();
    Records.RoundTableMerged = false;
  });
}

bool ScoreSaveOutDated() {
  return Trap<bool>(Loc("Scoring:ScoreSaveOutDated"), false, [] {
    return Records.RoundsOnFile != Game.RoundNumber - 1 || Records.GamesOnFile != Game.GameNumber - 1 ||
           Records.ScoreboardChanged;
  });
}

void WriteGameRec(int playerScore, int opponentScore) {
  TrapVoid(Loc("Scoring:WriteGameRec", playerScore, opponentScore), [&] {
    GameRecord g;
    g.StockSize = Game.StockSize;
    g.Seed = Game.SavedSeed;
    g.Skill = Records.RoundSkill;
    g.Date = DateCode();
    g.PlayerScore = static_cast<std::int16_t>(playerScore);
    g.OpponentScore = static_cast<std::int16_t>(opponentScore);
    g.PlayerBackPeg = Game.PlayerBackPegAtDeal;
    g.OpponentBackPeg = Game.OpponentBackPegAtDeal;
    const QString path = GameRecordPath();
    QByteArray bytes = QFileInfo::exists(path) ? ReadWholeFile(path, kScoreboardSizeLimit) : QByteArray();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += kCrLf;
    KeepGameRecords(bytes + GameRecordLine(g), false, Loc("Scoring:WriteGameRec", playerScore, opponentScore));
  });
}

void KillTempFile() {
  TrapVoid(Loc("Scoring:KillTempFile"), [] {
    ClearWorkFileWay(GameRecordPath());
    KillFile(GameRecordPath());
  });
}

std::int32_t DateCodeOf(const QDate& date) { return static_cast<std::int32_t>(DateCodeEpoch().daysTo(date)); }

std::int32_t DateCode() {
  return Trap<std::int32_t>(Loc("Scoring:DateCode"), 0, [] { return DateCodeOf(QDate::currentDate()); });
}

std::int32_t DateDecode(std::int32_t code) {
  return Trap<std::int32_t>(Loc("Scoring:DateDecode", code), 0, [&] {
    static const std::int32_t epochDay = static_cast<std::int32_t>(QDate(1899, 12, 30).daysTo(DateCodeEpoch()));
    return code + epochDay;
  });
}

QDate DateOfCode(std::int32_t code) { return DateCodeEpoch().addDays(code); }
