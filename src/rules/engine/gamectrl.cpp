#include "rules/engine/gamectrl.h"

#include <QFile>
#include <QStringList>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/rule_prompts.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/scoring_state.h"

// The rule accessors, the turn code and the pack size only read flags and
// counters; nothing in them can fail, so they run on the scoring engine's
// hot path without a trap of their own.

GameRules GameRulesOf(const RuleSet& r) {
  GameRules rules;
  rules.dealSize = r.Deal7 ? 7 : r.Deal6 ? 6 : r.Deal3 ? 3 : 5;
  rules.pointsGoal = r.Game31 ? 31 : r.Game61 ? 61 : r.Game121 ? 121 : r.Game181 ? 181 : 0;
  rules.oneToCrib = r.DealCrib != 0;
  rules.playTo31 = r.Play31 != 0;
  rules.playMuggins = r.PlayMuggins != 0;
  rules.showMuggins = r.SuppressMakeDialogs != 0;
  rules.elderPegs = r.ElderPegs != 0;
  rules.restrictHeels = r.RestrictHeels != 0;
  rules.restrictLast = r.RestrictLast != 0;
  rules.showFirst = r.ShowFirst != 0;
  rules.loserStarts = r.LoserStarts != 0;
  rules.tournamentSequence = r.TournamentSequenceCode;
  rules.scoring.dealSize = rules.dealSize;
  rules.scoring.twentyFive = r.TwentyFive != 0;
  rules.scoring.twoForSeq = r.TwoForSeq != 0;
  rules.scoring.playFlush = r.PlayFlush != 0;
  return rules;
}

int GetDealSize() { return RulesInForce().dealSize; }

int GetPointsGoal() { return RulesInForce().pointsGoal; }

int GetStockSize() { return 52; }

void SetPlayStatus(int code) {
  TrapVoid(Loc("Gamectrl:SetPlayStatus", code), [&] {
    Game.PlayStatus = static_cast<PlayStatusCode>(code);
    if (Scoring.AutoPlayActive) return;
    // A prompt left on the status bar by the move before is withdrawn once the player is asked again.
    if (code == kStatusPlayerThrows) {
      Game.WhoseTurn = kPlayerSide;
      ErrorMessage(kPromptNone);
    } else if (code == kStatusPlayerActs) {
      ErrorMessage(kPromptNone);
      Table().EnableArea(TableArea::kPlayerArea, true);
      const bool marked = Scoring.DiscardHiliteCount != 0 || Scoring.CribHiliteCount != 0 ||
                          Game.PlayerSelectedCount != 0 || Scoring.StarterHilited;
      if (marked)
        Table().ShowStatusDisplay(kLineSelectOrScore);
      else if (Game.RoundPhase == kPhaseShow)
        Table().ShowStatusDisplay(kLineDeclareHand);
      else
        Table().ShowStatusDisplay(kLinePlayACard);
    }
  });
}

TurnNumberCode TurnNumber() {
  if (Game.RoundPhase == kPhasePlay) return Game.PlayedCount;
  if (Game.RoundPhase == kPhaseShow) {
    if (Game.ShowingCrib >= 1) return kTurnCrib;
    if (Game.ShowHandOwner == kPlayerSide) return kTurnPlayerHand;
    if (Game.ShowHandOwner == kOpponentSide) return kTurnOpponentHand;
    return kTurnThrow;
  }
  return kTurnThrow;
}

namespace {

// The session's game record file: one record per finished game.
QString GameRecordFile() { return App.AppDataFolder + "/Duravozo.tmp"; }

// The winner of the last game of the session's record file: the player when
// the player's final score was higher, else the opponent (a tie counts for
// the opponent); nobody when the file holds no game.
SideCode LastGameWinner() {
  QFile file(GameRecordFile());
  // A session that has not finished a game yet has no file: nobody won.
  if (!file.exists()) return kNobody;
  if (!file.open(QIODevice::ReadOnly)) throw ProgramError(75, "Path/File access error");
  QStringList values;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString text = QString::fromLatin1(line).trimmed();
    if (text.isEmpty()) continue;
    for (const QString& v : text.split(',')) values << v.trimmed();
  }
  constexpr int kValuesPerGame = 8;
  SideCode winner = kNobody;
  for (qsizetype at = 0; at < values.size(); at += kValuesPerGame) {
    if (at + kValuesPerGame > values.size()) throw ProgramError(62, "Input past end of file");
    double v[kValuesPerGame];
    for (int k = 0; k < kValuesPerGame; ++k) {
      bool ok = false;
      v[k] = values[at + k].toDouble(&ok);
      if (!ok) throw ProgramError(13, "Type mismatch");
    }
    if (v[0] == -1 && v[1] == -1) break;
    winner = v[4] > v[5] ? kPlayerSide : kOpponentSide;
  }
  return winner;
}

}  // namespace

SideCode WhoStartsGame(int game) {
  return Trap<SideCode>(Loc("Gamectrl:WhoStartsGame", game), kNobody, [&]() -> SideCode {
    SideCode starter;
    if (game > 1 && RulesInForce().loserStarts)
      starter = LastGameWinner() == kPlayerSide ? kOpponentSide : kPlayerSide;
    else
      starter = game % 2 == 1 ? kPlayerSide : kOpponentSide;
    // Both copies of an online game must agree: the guest starts game 1.
    if (Peer().OnlineGame() && Peer().OnlineRole() == 1)
      starter = starter == kOpponentSide ? kPlayerSide : kOpponentSide;
    return starter;
  });
}

SideCode WhoStartsRound(int round) {
  return Trap<SideCode>(Loc("Gamectrl:WhoStartsRound", round), kNobody, [&]() -> SideCode {
    const bool odd = round % 2 != 0;
    // AutoPlay's own first game (and the tutorial's fresh game) starts with
    // the player's side; AutoStep plays the player's own game, whose dealer
    // must not change when AutoStep starts or stops in the middle of a round.
    const bool ownGame = Scoring.AutoPlayMode || Scoring.TutorialMode;
    if (Game.GameNumber == 1 && !Peer().OnlineGame() && Scoring.AutoPlayActive && ownGame) {
      Game.GameStarter = kOpponentSide;
      return odd ? kPlayerSide : kOpponentSide;
    }
    if (round > 1 && RulesInForce().loserStarts) {
      // The previous round's own row decides, tested and read alike: after a
      // replay or an undo the table's last row is not always that round's.
      const int previous = round - 1;
      if (previous > kKeptRoundTableRows) throw ProgramError(9, "Subscript out of range");
      const auto& table = Keeper().RoundTable();
      if (previous <= Game.RoundCount && table[previous][3] != table[previous][4])
        return table[previous][3] > table[previous][4] ? kOpponentSide : kPlayerSide;
    }
    if (Game.GameStarter == kPlayerSide) return odd ? kPlayerSide : kOpponentSide;
    return odd ? kOpponentSide : kPlayerSide;
  });
}

void ClearInGameVariables() {
  TrapVoid(Loc("Gamectrl:ClearInGameVariables"), [] {
    // The play.
    Game.PlayerSaidGo = false;
    Game.OpponentSaidGo = false;
    Game.PlayerGoAt = 0;
    Game.OpponentGoAt = 0;
    Game.GoalReached = false;
    Game.PileByOwner = false;
    Game.CountEnding = false;
    Game.CountRestarting = false;
    Game.CountRestartPending = false;
    Scoring.PlayMugginsOpen = false;
    Scoring.PlayerPeggedAhead = false;
    Scoring.HintPegged = false;
    Game.AutoCardBusy = false;
    Scoring.AnalyseFocusCard = false;
    Game.OnlineActionPending = false;
    Game.ThrowPreset = false;
    // The show.
    Game.PlayerShowDone = false;
    Game.OpponentShowDone = false;
    Game.CribCounted = false;
    Game.ShowHandOwner = kNobody;
    Game.ShowingCrib = kNobody;
    Game.LastPegOffered = false;
    Game.LastCardPegging = false;
    Game.PeerCountAwaited = false;
    Game.PeerMugginsWait = false;
    // The muggins claims.
    Scoring.ClaimingMuggins = false;
    Scoring.MugginsContinues = false;
    Scoring.MugginsEndsRound = false;
    Scoring.MugginsToSend = false;
    // The peer's held items of the present turn.
    Peer().ClearOnlineOppPeggings();
  });
}

void ClearTurnForStartButton() {
  Game.WhoseTurn = kNobody;
  Game.StockIndex = -1;
}

void DisableScoreButs() {
  TrapVoid(Loc("Gamectrl:DisableScoreButs"), [] {
    if (Game.ScoreButtonsLocked++ != 0) return;
    Table().HoldClaimButtons();
  });
}

void EnableScoreButs() {
  TrapVoid(Loc("Gamectrl:EnableScoreButs"), [] {
    if (Game.ScoreButtonsLocked == 1) Table().ReleaseClaimButtons();
    if (Game.ScoreButtonsLocked > 0) --Game.ScoreButtonsLocked;
  });
}

void NoteNewGamePending(bool pending) { Game.NewGamePending = pending; }

void NoteDealGathered() { Game.DealOnTable = false; }

void AwaitNewGame() {
  // The table waits for a new game: no deal held at the start button is made for it.
  ForgetHeldDeal();
  Game.NewGamePending = true;
  Game.RoundPhase = kPhaseDeal;
}

void ApplyPointsGoal() { Game.PointsGoal = static_cast<std::int16_t>(GetPointsGoal()); }

void ForgetLiveCards(SideCode side) {
  if (side == kPlayerSide)
    Game.PlayerLiveCards = 0;
  else
    Game.OpponentLiveCards = 0;
}

void BeginRestart() { Game.RestartInProgress = true; }

void EndRestart() { Game.RestartInProgress = false; }

void ForgetSavedTurns() { Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved; }

void EnterPlayPhase() { Game.RoundPhase = kPhasePlay; }

void ChooseGameStarter() { Game.GameStarter = WhoStartsGame(Game.GameNumber); }

void StartOnlineRecordOfGames() {
  Game.GameNumber = 1;
  Game.RoundNumber = 1;
  Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
  Shell().CheckGameMenu();
  Keeper().ResetGameTotals();
  Keeper().ResetRoundScores();
  Game.PlayerScore = Game.OpponentScore = 0;
  Keeper().RedrawScoresheet();
}

