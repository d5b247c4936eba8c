#include "rules/engine/saved_games.h"

#include "rules/engine/gamectrl.h"
#include "rules/engine/record_keeper.h"

void TakeOverSavedGame(const GameState& saved, const ScoringState& savedScoring, bool turnsKept) {
  Game = saved;
  Scoring = savedScoring;
  // The game comes back at a moment the player is about to act. The hint
  // pegs his card before laying it and keeps that marked until the move
  // that laid it has wound up, the computer's answer included, so a turn
  // kept in the meantime holds the marks of a move long done: taken over,
  // they would skip the pegging of his next card.
  Scoring.PlayerPeggedAhead = Scoring.PlayerAheadPegDone = false;
  if (!turnsKept) Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
  if (Game.PlayedCount % 2 == 1) Game.WhoseTurn = kPlayerSide;
  Game.DealOnTable = false;
}

void CountLiveCardsOfSavedGame(bool fromTurnFile) {
  Game.OpponentLiveCards = static_cast<std::int16_t>(Game.OpponentHandCount - Game.OpponentCardsUsed);
  Game.PlayerLiveCards = static_cast<std::int16_t>(Game.PlayerHandCount - Game.PlayerCardsUsed);
  if (fromTurnFile && Game.PlayStatus == kStatusOpponentActs) Game.PlayStatus = kStatusRestoredOpponentTurn;
}

bool TakeTurnSave(TurnNumberCode turn) {
  if (IsLeadTurn(turn) || Game.RoundPhase == kPhasePlay) {
    // In the play every call writes; a lead of a count is marked by its own
    // number, a card of the play one past it. A second save of the same
    // turn leaves the turn before it marked, so that it can still be undone.
    const auto marker = static_cast<TurnNumberCode>(IsLeadTurn(turn) ? turn : turn + 1);
    if (Game.TurnSaved != marker) Game.PreviousTurnSaved = Game.TurnSaved;
    Game.TurnSaved = marker;
    return true;
  }
  // A turn restored a moment ago is not overwritten by the save that follows it.
  if (Game.TurnSaved == turn) return false;
  Game.PreviousTurnSaved = Game.TurnSaved;
  Game.TurnSaved = turn;
  return true;
}

void PutBackTurnMarkers(TurnNumberCode turnSaved, TurnNumberCode previousTurnSaved) {
  Game.TurnSaved = turnSaved;
  Game.PreviousTurnSaved = previousTurnSaved;
}

void ForgetRecordedRounds() { Game.RoundCount = 0; }

void NoteRoundRecorded() { ++Game.RoundCount; }

void ForgetLastRecordedRound() { --Game.RoundCount; }

void BackPegsFromRecord(int playerPeg, int opponentPeg) {
  Game.PlayerBackPegAtDeal = static_cast<std::int16_t>(playerPeg);
  Game.OpponentBackPegAtDeal = static_cast<std::int16_t>(opponentPeg);
  Game.PlayerBackPeg = Game.PlayerBackPegAtDeal;
  Game.OpponentBackPeg = Game.OpponentBackPegAtDeal;
}

void ContinueAfterGamesOnFile(int gamesOnFile, SideCode starter) {
  Game.GameNumber = static_cast<std::int16_t>(Game.GameNumber + gamesOnFile);
  Game.GameStarter = starter;
}

void ReplayRoundOnFile(double seed, int playerPoints, int opponentPoints, int playerPegAtDeal, int opponentPegAtDeal) {
  Game.SavedSeed = seed;
  ++Game.RoundCount;
  ++Game.RoundNumber;
  Game.PlayerScore = static_cast<std::int16_t>(Game.PlayerScore + playerPoints);
  Game.OpponentScore = static_cast<std::int16_t>(Game.OpponentScore + opponentPoints);
  Game.PlayerBackPegAtDeal = static_cast<std::int16_t>(playerPegAtDeal);
  Game.OpponentBackPegAtDeal = static_cast<std::int16_t>(opponentPegAtDeal);
}

void NoteRoundsWonAndLost(int won, int lost) {
  Game.RoundsWon = static_cast<std::int16_t>(won);
  Game.RoundsLost = static_cast<std::int16_t>(lost);
}

void NumberFirstGame() { Game.GameNumber = 1; }

void NumberFirstRound() {
  Game.RoundNumber = 1;
  Game.TurnSaved = kNoTurnSaved;
  Game.PreviousTurnSaved = kNoTurnSaved;
}

void StartScoresAfresh() {
  Game.RoundCount = 0;
  ClearRoundPoints();
  Game.PlayerScore = Game.OpponentScore = 0;
  // A scoreboard read after this puts them where its last round began; one
  // without a round leaves them at the start, not where another game's stood.
  Game.PlayerBackPegAtDeal = Game.OpponentBackPegAtDeal = 0;
  Game.PointsGoal = static_cast<std::int16_t>(GetPointsGoal());
}

void RewindToRound(int round) {
  const auto table = Keeper().RoundTable();
  for (int r = round; r <= Game.RoundCount && r <= kKeptRoundTableRows; ++r) {
    const auto& row = table[r];
    if (row[3] > row[4] && Game.RoundsWon > 0) --Game.RoundsWon;
    if (row[3] < row[4] && Game.RoundsLost > 0) --Game.RoundsLost;
  }
  Game.RoundNumber = static_cast<std::int16_t>(round);
  Game.RoundCount = static_cast<std::int16_t>(round - 1);
  const auto& last = table[Game.RoundCount];
  Game.PlayerBackPeg = static_cast<std::int16_t>(last[5]);
  Game.OpponentBackPeg = static_cast<std::int16_t>(last[6]);
  std::int32_t player = 0, opponent = 0;
  for (int r = 1; r <= Game.RoundCount; ++r) {
    player += table[r][3];
    opponent += table[r][4];
  }
  Game.PlayerScore = Game.PlayerFrontPeg = static_cast<std::int16_t>(player);
  Game.OpponentScore = Game.OpponentFrontPeg = static_cast<std::int16_t>(opponent);
  Game.GameOverFlag = false;
}
