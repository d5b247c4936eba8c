#pragma once
// What the tests of a session that puts the player's own game aside share: a
// game of the player's in the middle of its play, and the deal's own values
// to compare before and after the session.

#include <QByteArray>

#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"

// A game of the player's in the middle of its second round's play.
inline void LayAGameInPlay() {
  Game.NewGamePending = false;
  Game.GameNumber = 1;
  Game.RoundNumber = 2;
  Game.GameStarter = kOpponentSide;
  Game.RoundStarter = kPlayerSide;
  for (int i = 1; i <= 52; ++i) Game.Stock[i] = static_cast<CardCode>(((i * 11) % 52 + 1) * 10);
  Game.StockIndex = 13;
  Game.PlayerHandCount = 4;
  const CardCode player[] = {MakeCard(1, 2), MakeCard(2, 5), MakeCard(3, 9), MakeCard(4, 13)};
  for (int i = 0; i < 4; ++i) Game.PlayerHand[i + 1] = player[i];
  Game.PlayerLiveCards = 4;
  Game.OpponentHandCount = 4;
  const CardCode opponent[] = {MakeCard(1, 1), MakeCard(2, 7), MakeCard(4, 10), 0};
  for (int i = 0; i < 3; ++i) Game.OpponentHand[i + 1] = opponent[i];
  Game.OpponentHand[4] = kEmptySlot;
  Game.OpponentCardsUsed = 1;
  Game.PlayedCount = 1;
  Game.PlayedPile[1] = MakeCard(3, 4) + 1;
  Game.PlayerCribCount = Game.OpponentCribCount = 2;
  Game.PlayerCribCards[1] = MakeCard(4, 1);
  Game.PlayerCribCards[2] = MakeCard(4, 2);
  Game.OpponentCribCards[1] = MakeCard(3, 12);
  Game.OpponentCribCards[2] = MakeCard(3, 11);
  Game.RoundPhase = kPhasePlay;
  Game.PlayStatus = kStatusPlayerActs;
  Game.WhoseTurn = kPlayerSide;
  Game.PlayerScore = 40;
  Game.OpponentScore = 31;
  Game.PlayerFrontPeg = 40;
  Game.OpponentFrontPeg = 31;
  Records.RoundScoreLogCount = 1;
  Records.RoundScoreLog[1].Side = kOpponentSide;
  Records.RoundScoreLog[1].Kind = kScoreFifteen;
  Records.RoundScoreLog[1].Points = 2;
  Records.RoundScoreLog[1].Turn = 1;
  Game.SavedSeed = 987654;
}

// The deal's own values, for comparing before and after.
inline QByteArray DealBytes() {
  const DealState& deal = Game;
  QByteArray out;
  out += QByteArray::number(deal.StockIndex) + "/" + QByteArray::number(deal.PlayerHandCount) + "/" +
         QByteArray::number(deal.OpponentHandCount) + "/" + QByteArray::number(deal.PlayedCount) + "/" +
         QByteArray::number(deal.RoundPhase) + "/" + QByteArray::number(deal.PlayStatus) + "/" +
         QByteArray::number(deal.GameNumber) + "/" + QByteArray::number(deal.RoundNumber) + "/" +
         QByteArray::number(deal.PlayerScore) + "/" + QByteArray::number(deal.OpponentScore) + "/" +
         QByteArray::number(deal.SavedSeed, 'f', 0) + "/" + QByteArray::number(Records.RoundScoreLogCount);
  for (int i = 1; i <= kHandSlots; ++i) out += "," + QByteArray::number(deal.PlayerHand[i]);
  for (int i = 1; i <= kHandSlots; ++i) out += "," + QByteArray::number(deal.OpponentHand[i]);
  for (int i = 1; i <= kPileSlots; ++i) out += "," + QByteArray::number(deal.PlayedPile[i]);
  for (int i = 1; i <= kStockSlots; ++i) out += "," + QByteArray::number(deal.Stock[i]);
  return out;
}
