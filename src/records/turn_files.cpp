/*
 * Names the current turn of a round, keeps a copy of the game as the turn starts, and finds,
 * describes and clears the turn files on disk. NoteTurnStart is the entry at a new turn: it backs
 * up to disk when allowed, then fills Records.TurnStart in memory. The other functions work from
 * shared Game state, chiefly PlayedCount, TurnSaved and the game and round numbers. Turn codes are
 * not in playing order, so comparisons of earlier and later go through TurnPlace.
 */
#include "records/turn_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "records/saved_game.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "rules/scoring/scoring_state.h"

bool SavingTurns() {
  return Trap<bool>(Loc("Gamectrl:SavingTurns"), false,
                    [] { return !Scoring.AutoPlayActive && !TheRecordsView().OnlineGame() && !Options.NoTurnSave; });
}

void NoteTurnStart() {
  TrapVoid(Loc("Gamectrl:NoteTurnStart"), [] {
    if (SavingTurns()) WriteBackup(5);
    KeepTurnStart();
    KeepGameSeedWithThePlay();
  });
}

// Looser than SavingTurns: NoTurnSave does not stop the copy in memory, nor does AutoPlay with
// both its mode flags off. When the game is not the player's own, the copy kept before stays as it
// was.
void KeepTurnStart() {
  const bool playersOwnGame =
      !TheRecordsView().OnlineGame() && !(Scoring.AutoPlayActive && (Scoring.AutoPlayMode || Scoring.TutorialMode));
  if (!playersOwnGame) return;
  Records.TurnStart = {Records.PlayerName, Game.GameNumber, Game.RoundNumber, GameBackupText()};
}

// The kept text counts only while player, game and round all still match; otherwise the result is
// empty, so a stale copy cannot be taken for this round's.
QByteArray TurnStartOfThisRound() {
  const RecordsState::KeptTurn& kept = Records.TurnStart;
  const bool ofThisRound =
      kept.player == Records.PlayerName && kept.game == Game.GameNumber && kept.round == Game.RoundNumber;
  return ofThisRound ? kept.text : QByteArray();
}

void ForgetTurnStart() { Records.TurnStart = {}; }

TurnNumberCode KeptTurnNow() {
  // A lead opens a new count: no card is down yet, or the count starts at the next card. With 4
  // cards played and CountStart 5, the turn is the lead after card 4.
  const bool lead = Game.PlayedCount == 0 || Game.CountStart == Game.PlayedCount + 1;
  if (Game.RoundPhase == kPhasePlay && lead) return LeadTurnAfter(Game.PlayedCount);
  return TurnNumber();
}

TurnNumberCode SavedTurnNow() {
  TurnNumberCode turn = KeptTurnNow();
  if (turn == kTurnPlayerHand && RulesInForce().showFirst) turn = kTurnThrow;
  return turn;
}

// Puts leads between card plays on one scale: turn 3 gives 6, the lead after card 3 gives 7, turn
// 4 gives 8.
int TurnPlace(int turn) { return IsLeadTurn(turn) ? 2 * (turn - kTurnFirstLead) + 1 : 2 * turn; }

int MarkedTurn(int marker) {
  if (IsLeadTurn(marker) || marker == kNoTurnSaved) return marker;
  // Markers from 1 up to just below kTurnOpponentHand stand one above their turn, so 4 means turn
  // 3; 0 and the higher codes stand for themselves.
  return marker >= 1 && marker < kTurnOpponentHand ? marker - 1 : marker;
}

bool EarlierTurnMarked() {
  return Game.PreviousTurnSaved > kNoTurnSaved &&
         TurnPlace(MarkedTurn(Game.PreviousTurnSaved)) < TurnPlace(KeptTurnNow());
}

QString DescribeTurnNumber(int turn) {
  return Trap<QString>(Loc("Gamectrl:DescribeTurnNumber", turn), QString(), [&]() -> QString {
    // Must precede the general lead test, which would call it "Lead After Card Play 0".
    if (turn == kTurnFirstLead) return "First Lead";
    if (IsLeadTurn(turn)) return "Lead After Card Play " + QString::number(turn - kTurnFirstLead);
    if (turn == kTurnCrib) return "Show Crib";
    if (turn == kTurnPlayerHand) return "Show Hand";
    if (turn == kTurnThrow) return RulesInForce().showFirst ? "Show Hand" : "Crib Discard";
    return "Card Play " + QString::number(turn);
  });
}

QString DescribeTurnOfGame(int turn) {
  if (turn == kTurnThrow && Game.RoundPhase == kPhasePlay) return "First Lead";
  if (turn == Game.PlayedCount && IsLeadTurn(KeptTurnNow())) return DescribeTurnNumber(KeptTurnNow());
  return DescribeTurnNumber(turn);
}

TurnNumberCode UndoTurn() {
  return Trap<TurnNumberCode>(Loc("Gamectrl:UndoTurn"), kNoTurnSaved, [] {
    const TurnNumberCode marked = Game.TurnSaved;
    if (marked == kNoTurnSaved) return kNoTurnSaved;
    if (IsLeadTurn(marked))
      return FileExists(TurnFilePath(Game.GameNumber, Game.RoundNumber, marked)) ? marked : kNoTurnSaved;
    // Tries the marked turn's file first, then the one before it; a marked lead has no such
    // fallback.
    for (const int turn : {int(marked), marked - 1}) {
      if (turn < 0) continue;
      if (FileExists(TurnFilePath(Game.GameNumber, Game.RoundNumber, turn))) return static_cast<TurnNumberCode>(turn);
    }
    return kNoTurnSaved;
  });
}

bool ParseTurnFileName(const QString& fileName, int* game, int* round, int* turn) {
  static const QRegularExpression grammar("^([A-Za-z0-9]{1,8})~g(\\d{1,5})r(\\d{1,5})t(\\d{1,5})\\.cbt$",
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = grammar.match(fileName);
  // Only the player's own files: "bob" never touches the files of "bobby".
  if (!m.hasMatch() || m.captured(1).compare(Records.PlayerName, Qt::CaseInsensitive) != 0) return false;
  int values[3];
  for (int k = 0; k < 3; ++k) {
    values[k] = m.captured(k + 2).toInt();
    // Larger numbers are refused before any output is written, so on false the caller's values are
    // unchanged.
    if (values[k] > 32767) return false;
  }
  *game = values[0];
  *round = values[1];
  *turn = values[2];
  return true;
}

void CleanupTurnBackups() {
  TrapVoid(Loc("Gamectrl:CleanupTurnBackups"), [] {
    if (!ValidPlayerName(Records.PlayerName)) return;
    const QDir folder(TurnDataFolder());
    if (!folder.exists()) return;  // no folder, no turn files
    const int now = TurnPlace(KeptTurnNow());
    // A finished round goes with its turn files only once the scoreboard
    // that holds it is on disk: until then a crash would resume from them.
    const bool keepOtherRounds = FinishedRoundsAwaitScoreboard();
    for (const QString& name : folder.entryList({"*.cbt"}, QDir::Files, QDir::Name)) {
      int game = 0, round = 0, turn = 0;
      if (!ParseTurnFileName(name, &game, &round, &turn)) continue;
      const bool otherRound = round != Game.RoundNumber || game != Game.GameNumber;
      if (otherRound && keepOtherRounds) continue;
      // In the current round a file goes if no turn is marked as saved or if its turn lies after
      // the present one; the present turn's own file stays.
      if (Game.TurnSaved == kNoTurnSaved || TurnPlace(turn) > now || otherRound) KillFile(folder.filePath(name));
    }
  });
}

void AddTurnFilesToDiag() {
  TrapVoid(Loc("Gamectrl:AddTurnFilesToDiag"), [] {
    if (!ValidPlayerName(Records.PlayerName)) return;
    const QDir folder(TurnDataFolder());
    if (!folder.exists()) return;
    for (const QString& name : folder.entryList({"*.cbt"}, QDir::Files, QDir::Name)) {
      int game = 0, round = 0, turn = 0;
      if (!ParseTurnFileName(name, &game, &round, &turn)) continue;
      if (game == Game.GameNumber && round == Game.RoundNumber) AppendToDiagFile(folder.filePath(name), name);
    }
  });
}

void AppendToDiagFile(const QString& path, const QString& name) {
  TrapVoid(Loc("Gamectrl:AppendToDiagFile", path, name), [&] {
    QByteArray out = "\"========== " + name.toUtf8() + " ==========\"" + kCrLf;
    QByteArray bytes = ReadWholeFile(path, 4 * 1024 * 1024);
    if (bytes.endsWith('\n')) bytes.chop(1);  // the last line's end, not an empty line after it
    // Splitting empty bytes would still yield one empty line, so an empty file adds its heading
    // alone.
    if (!bytes.isEmpty()) {
      for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        out += line + kCrLf;
      }
    }
    AppendToFile(App.DiagnosticFile, out);
  });
}
