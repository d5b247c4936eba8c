/*
 * Builds the stock of a round from a seed and rebuilds the two hands. Shuffle first settles
 * Game.DealSeed, which online may mean exchanging messages with the peer, then derives the round's
 * seed, restarts the deal generator from it and draws a free slot for each card, so equal seeds
 * give equal stocks. The two sorts place cards in a table indexed by a key and read it back, which
 * closes empty slots on the way.
 */
#include "rules/engine/shuffle.h"

#include <QTime>
#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/core/deal_random.h"
#include "platform/core/event_pump.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/scoring_state.h"

namespace {

// Must hold the largest key: thirteen ranks of four suits give (13 - 1) * 4 + 4 = 52. With
// kSortKeepOrder the running number of the card is the key.
constexpr int kSortTableSize = 70;

double freshSeedForTests = -1;

// The sort key of a card: rank first, then clubs, diamonds, spades, hearts.
int SortKey(int card) { return (Valueof(card) - 1) * 4 + Suitof(card); }

void CheckSortKey(int key) {
  if (key < 1 || key > kSortTableSize) throw ProgramError(9, "Subscript out of range");
}

// Waits, one online step at a time, until the condition no longer holds;
// false when the online game ended meanwhile.
template <class Condition>
bool WaitOnline(Condition waiting) {
  while (waiting()) {
    if (Peer().DoIPActionsAndDropPending()) return false;
    platform::YieldBriefly();
  }
  return true;
}

// Fixes DealSeed by the first rule that applies; false when the online game
// ended while the seed was awaited.
bool FixDealSeed() {
  if (Peer().OnlineGame()) {
    if (Peer().FirstOnlineDeal() == 1) {
      // The host's first deal: the guest receives the seed after the shuffle.
      // A seed of 0 would read as "no seed" on the other side.
      Game.DealSeed = std::max(1.0, FreshSeed(10'000'000'000ULL));
      Game.OnlineSeed = Game.DealSeed;
    } else if (Peer().FirstOnlineDeal() == 2) {
      Game.DealSeed = Game.OnlineSeed;
    } else if (WhoStartsRound(Game.RoundNumber) == kOpponentSide) {
      // This side deals: it draws the seed and tells the peer.
      double seed = FreshSeed(10'000'000'000ULL);
      if (seed == 0) seed = 1;
      Game.DealSeed = seed;
      Game.OnlineSeed = Game.DealSeed;
      // Format 'f' with no decimals keeps every digit. The default of QString::number would send
      // 1234567890 as 1.23457e+09, and the peer would build a different stock.
      Peer().IPSend(kMsgDealSeed.code, QString::number(Game.OnlineSeed, 'f', 0));
      if (!WaitOnline([] { return Peer().AwaitingReply(); })) return false;
    } else {
      // The peer deals: its seed arrives in "DN"; an older peer is asked again.
      while (Game.OnlineSeed == 0) {
        if (Peer().DoIPActionsAndDropPending()) return false;
        if (Peer().ProtocolLevel() < 3) {
          Peer().IPWaitAMoment(0, 700);
          Peer().IPSend(kMsgAskSeed.code, QString::number(Game.OnlineSeed, 'f', 0));
          GoDoEvents();
        } else {
          platform::YieldBriefly();
        }
      }
      Game.DealSeed = Game.OnlineSeed;
    }
    Peer().ClearFirstOnlineDeal();
    return true;
  }
  // Offline the order of the tests decides. The first two rules repeat the same deals for the same
  // game number, such as (2 * 100 + 5) * 39 = 7995 for game 2 of sequence 5, and pass over a saved
  // seed.
  if (Scoring.AutoPlayMode && Scoring.AutoPlayActive) {
    Game.DealSeed = Game.GameNumber * 39.0;
  } else if (RulesInForce().tournamentSequence > 0) {
    Game.DealSeed = (Game.GameNumber * 100.0 + RulesInForce().tournamentSequence) * 39.0;
  } else if (Game.SavedSeed != -1) {
    Game.DealSeed = Game.SavedSeed;
  } else {
    Game.DealSeed = FreshSeed(100'000'000ULL);
  }
  return true;
}

}  // namespace

// The reversal spreads the small step between rounds: deal seed 1000123 gives 1000193 and 1000263
// for rounds 1 and 2, which become 3910001 and 3620001.
std::int64_t RoundSeed(double dealSeed, int roundNumber) {
  double t = roundNumber * 70.0;
  t = dealSeed + t;
  return static_cast<std::int64_t>(ReverseDigits(t));
}

void SetFreshSeedForTests(double seed) { freshSeedForTests = seed; }

double FreshSeed(std::uint64_t scale) {
  if (freshSeedForTests != -1) return freshSeedForTests;
  platform::DealRandom& generator = platform::DealGenerator();
  generator.Reseed(static_cast<std::int64_t>(QTime::currentTime().msecsSinceStartOfDay()) - 39'000);
  const std::uint64_t k = generator.Draw();
  // A draw has 24 bits, so the shift divides by the range of the generator: a draw of 8388608,
  // half of that range, with a scale of 100000000 gives 50000000. The product fits in 64 bits for
  // the scales used here.
  return static_cast<double>((k * scale) >> 24);
}

void Shuffle(bool redisplay) {
  TrapVoid(Loc("Gamectrl:Shuffle", redisplay), [&] {
    // The shuffle is heard whole, after whatever sounded before it and
    // before anything after it.
    const TurnMark mark;
    WaitForSilence();
    Sound().PlaySoundEffect(Options.SoundShuffle, false, true);
    WaitForSilence();
    if (mark.TableChanged()) return;
    Game.StockSize = static_cast<std::int16_t>(GetStockSize());
    if (!FixDealSeed()) return;

    const std::int64_t seed = RoundSeed(Game.DealSeed, Game.RoundNumber);
    platform::DealRandom& generator = platform::DealGenerator();
    // FreshSeed may just have used this same generator, so it is reset and seeded again once the
    // deal seed is settled; the stock then depends on the round's seed and the stock size alone.
    generator.Reset();
    generator.Reseed(seed);

    const int size = Game.StockSize;
    for (int slot = 1; slot <= size; ++slot) Game.Stock[slot] = 0;
    // Every draw counts, also one that hits a taken slot. A sound generator
    // fills the stock in a few hundred draws; the bound only keeps a broken
    // one from hanging the game.
    long draws = 0;
    for (int n = 1; n <= size; ++n) {
      for (;;) {
        if (++draws > 1'000'000) throw ProgramError(5, "The stock could not be filled");
        const std::uint64_t k = generator.Draw();
        // With 52 cards a draw of 8388608 gives 26 and so slot 27; slots run from 1 to size.
        const int slot = static_cast<int>((static_cast<std::uint64_t>(size) * k) >> 24) + 1;
        if (Game.Stock[slot] == 0) {
          // Ten times the card's number leaves the last digit free for marks, such as the 5 that
          // SortPlayer adds.
          Game.Stock[slot] = static_cast<CardCode>(10 * n);
          break;
        }
      }
    }
    // Offline, later rounds find this value in FixDealSeed and keep the same deal seed, unless an
    // earlier rule applies; the round number then makes their stocks differ.
    if (Game.RoundNumber == 1) Game.SavedSeed = Game.DealSeed;
  });
}

void SortPlayer(HandSort mode) {
  TrapVoid(Loc("Gamectrl:SortPlayer", static_cast<int>(mode)), [&] {
    Game.PlayerHandSplit = -999;
    const int count = Game.PlayerHandCount;
    if (count < 0 || count > kHandSlots) throw ProgramError(9, "Subscript out of range");
    // A selection mark travels inside the card's code as an added 5: 371 becomes 376, and after
    // the sort a last digit above 4 sets the mark at the new slot and the code returns to 371.
    // Other marks must therefore stay between 0 and 4.
    for (int slot = 1; slot <= count; ++slot) {
      if (!Game.PlayerSelected[slot]) continue;
      Game.PlayerSelected[slot] = false;
      if (Game.PlayerHand[slot] != kEmptySlot) Game.PlayerHand[slot] += 5;
    }
    CardCode table[kSortTableSize + 1] = {};
    int held = 0;
    for (int slot = 1; slot <= count; ++slot) {
      const CardCode card = Game.PlayerHand[slot];
      if (card == kEmptySlot) continue;
      ++held;
      // With kSortKeepOrder, cards in slots 1, 3 and 4 get the keys 1, 2 and 3, which closes the
      // gap. Otherwise a key has room for one card, so the hand may not contain a card twice.
      const int key = mode == kSortKeepOrder ? held : SortKey(card);
      CheckSortKey(key);
      table[key] = card;
    }
    Game.PlayerCardsUsed = 0;
    Game.PlayerHandCount = 0;
    const bool downwards = mode != kSortKeepOrder && Rules().SortHighLow;
    for (int i = 1; i <= kSortTableSize; ++i) {
      const CardCode card = table[downwards ? kSortTableSize + 1 - i : i];
      if (card == 0) continue;
      Game.PlayerHand[++Game.PlayerHandCount] = card;
    }
    for (int slot = 1; slot <= Game.PlayerHandCount; ++slot) {
      CardCode& card = Game.PlayerHand[slot];
      if (card % 10 > 4 && card != kEmptySlot) {
        Game.PlayerSelected[slot] = true;
        card -= 5;
      }
    }
    Game.PlayerLiveCards = Game.PlayerHandCount - Game.PlayerCardsUsed;
    if (mode == kSortByRank) Game.PlayerMovingCard = 0;
    CheckPlayerHiliteCount();
  });
}

void SortOpponent() {
  TrapVoid(Loc("Gamectrl:SortOpponent"), [] {
    const int count = Game.OpponentHandCount;
    if (count < 0 || count > kHandSlots) throw ProgramError(9, "Subscript out of range");
    CardCode table[kSortTableSize + 1] = {};
    for (int slot = 1; slot <= count; ++slot) {
      const CardCode card = Game.OpponentHand[slot];
      if (card == kEmptySlot) continue;
      const int key = SortKey(card);
      CheckSortKey(key);
      table[key] = card;
    }
    Game.OpponentHandCount = 0;
    Game.OpponentCardsUsed = 0;
    const bool downwards = Rules().SortHighLow;
    for (int i = 1; i <= kSortTableSize; ++i) {
      const CardCode card = table[downwards ? kSortTableSize + 1 - i : i];
      if (card == 0) continue;
      Game.OpponentHand[++Game.OpponentHandCount] = card;
    }
    Game.OpponentLiveCards = Game.OpponentHandCount;
  });
}

void SwapCards() {
  TrapVoid(Loc("Gamectrl:SwapCards"), [] {
    // Both counts are tested before the first copy, so a bad count leaves both hands as they were.
    if (Game.PlayerHandCount < 0 || Game.PlayerHandCount > kHandSlots || Game.OpponentHandCount < 0 ||
        Game.OpponentHandCount > kHandSlots)
      throw ProgramError(9, "Subscript out of range");
    CardCode kept[kHandSlots + 1] = {};
    // Kept because PlayerHandCount is overwritten before the second copy needs it.
    const std::int16_t keptCount = Game.PlayerHandCount;
    for (int slot = 1; slot <= keptCount; ++slot) kept[slot] = Game.PlayerHand[slot];
    for (int slot = 1; slot <= Game.OpponentHandCount; ++slot) Game.PlayerHand[slot] = Game.OpponentHand[slot];
    Game.PlayerHandCount = Game.OpponentHandCount;
    for (int slot = 1; slot <= keptCount; ++slot) Game.OpponentHand[slot] = kept[slot];
    Game.OpponentHandCount = keptCount;
    std::swap(Game.PlayerCardsUsed, Game.OpponentCardsUsed);
    Game.PlayerLiveCards = Game.PlayerHandCount - Game.PlayerCardsUsed;
    Game.OpponentLiveCards = Game.OpponentHandCount - Game.OpponentCardsUsed;
  });
}

CardCode NormalizeOppCardNum(int card) {
  return Trap<CardCode>(Loc("Gamectrl:NormalizeOppCardNum", card), static_cast<CardCode>(card), [&] {
    const int count = SmallerOf(Game.OpponentHandCount, kHandSlots);
    for (int slot = 1; slot <= count; ++slot)
      if (SameCard(Game.OpponentHand[slot], card)) return Game.OpponentHand[slot];
    return static_cast<CardCode>(card);
  });
}

void CheckPlayerHiliteCount() {
  TrapVoid(Loc("Gamectrl:CheckPlayerHiliteCount"), [] {
    const int count = SmallerOf(Game.PlayerHandCount, kHandSlots);
    std::int16_t marked = 0;
    for (int slot = 1; slot <= count; ++slot)
      if (Game.PlayerSelected[slot]) ++marked;
    Game.PlayerSelectedCount = marked;
  });
}

// -1 is the value FixDealSeed takes for none, so the next offline deal draws afresh unless
// automatic play or a tournament sets the seed.
void ForgetSavedSeed() { Game.SavedSeed = -1; }

void KeepSeedForReplay(double seed) { Game.SavedSeed = seed; }

// Holds until the next Shuffle, which sets StockSize from GetStockSize.
void UseFullPack() { Game.StockSize = 52; }

void NotePeerSeed(double seed) { Game.OnlineSeed = seed; }
