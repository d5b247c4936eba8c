#pragma once
// The stock of every round, built from the game's deal seed and the round
// number, and the order of the two hands.
//
// The order of the steps of Shuffle, its constants and its draws from the
// deal generator are part of the peer protocol and of every saved seed:
// both copies of an online game build the same stock from the same seed.

#include <cstdint>

#include "rules/engine/game_types.h"

// Fixes DealSeed for the game and round and refills Stock with all StockSize
// cards. Online it may wait for the peer's seed; it returns without filling
// the stock when the online game ends during one of its waits. The stock's
// picture is never touched (callers pass false).
void Shuffle(bool redisplay);
// The seed of the next deal as the peer sent it.
void NotePeerSeed(double seed);

// The generator's seed of a round: the decimal digits of
// DealSeed + 70 × RoundNumber read backwards (123 in round 1 gives 391).
std::int64_t RoundSeed(double dealSeed, int roundNumber);

// A seed nobody can foresee: the deal generator reseeded from the time of
// day, one draw scaled to 0 .. scale − 1.
double FreshSeed(std::uint64_t scale);
// For tests that follow a deal nobody could foresee (the tutorial's fresh
// game): FreshSeed gives this seed instead while it is not -1.
void SetFreshSeedForTests(double seed);

enum HandSort : int {
  kSortByRankKeepMoving = 0,  // by rank and suit (high to low with SortHighLow)
  kSortByRank = 1,            // the same, and the card being moved is forgotten
  kSortKeepOrder = 44,        // the cards in their present order
};
// Rebuilds PlayerHand without its empty slots; the selection marks travel
// with the cards.
void SortPlayer(HandSort mode);
// Rebuilds OpponentHand without its empty slots, sorted by rank and suit.
void SortOpponent();
// Exchanges the two hands (the crib shares and the marks stay).
void SwapCards();
// The code in OpponentHand of the same card as `card`; `card` itself when the
// opponent does not hold it.
CardCode NormalizeOppCardNum(int card);
// Recounts PlayerSelectedCount from the marks of the hand.
void CheckPlayerHiliteCount();
// The seed of round 1 kept for a replay: none (a fresh shuffle), or the one given.
void ForgetSavedSeed();
void KeepSeedForReplay(double seed);
// The pack holds all its cards.
void UseFullPack();
