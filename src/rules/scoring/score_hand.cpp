#include "rules/scoring/score_hand.h"

#include <algorithm>
#include <bit>

#include "rules/engine/carddisp.h"
#include "rules/scoring/choices.h"

int ScoreList::PointsOf(int kind) const {
  int sum = 0;
  for (const ScoredCombination& c : *this)
    if (c.kind == kind) sum += c.points;
  return sum;
}

ScoreItem ToScoreItem(const ScoredCombination& combination, int side, int turn) {
  ScoreItem item;
  item.Side = static_cast<std::int16_t>(side);
  item.Turn = static_cast<std::int16_t>(turn);
  item.Kind = combination.kind;
  item.NumCards = combination.numCards;
  item.Points = combination.points;
  if (combination.kind != kScoreNob)
    for (int k = 0; k < combination.numCards; ++k) item.Cards[k] = combination.cards[k];
  return item;
}

namespace {

constexpr int kMaxCards = kPegTestSlots;

// The card set sorted by rank and then suit, as the combinations list their
// cards, with what each test needs of every card.
struct SortedSet {
  int n = 0;
  CardCode card[kMaxCards];
  std::uint8_t rank[kMaxCards];
  std::uint8_t suit[kMaxCards];
  std::uint8_t slot[kMaxCards];  // position in the given order, 0 the first
};

class Scorer {
 public:
  Scorer(const ScoreContext& context, ScoreList& out) : ctx_(context), out_(out) {}

  void Show(const CardCode* cards, int n, CardCode starter);
  void Play(const CardCode* cards, int n);

 private:
  bool Load(const CardCode* cards, int n, CardCode starter);
  void Add(int kind, int points, int numCards, const CardCode* cards);
  void AddSorted(int kind, int points, unsigned mask);
  void ShowCounts(bool twentyFive);
  void ShowPairs();
  void ShowSequences();
  void ShowFlush(const CardCode* cards, int n, CardCode starter);
  int SequencePoints(int n) const { return n == 3 && ctx_.rules.twoForSeq ? 2 : n; }

  const ScoreContext& ctx_;
  ScoreList& out_;
  SortedSet s_;
};

constexpr int kPairPoints[5] = {0, 0, 2, 6, 12};

// Rank and suit of every card code with its owner tag (0 for no card), so
// that sorting a set needs no division.
struct CardFacts {
  static constexpr int kCodes = 530;
  std::uint8_t rank[kCodes] = {};
  std::uint8_t suit[kCodes] = {};
  constexpr CardFacts() {
    for (int code = 10; code < kCodes; ++code) {
      rank[code] = static_cast<std::uint8_t>(Valueof(code));
      suit[code] = static_cast<std::uint8_t>(Suitof(code));
    }
  }
};
constexpr CardFacts kFacts;

// For each set size N, the subsets of two or more of its sorted positions by
// size and then in lexicographic order, the order the counts are listed in.
struct CountOrder {
  std::uint16_t mask[1 << (kMaxCards + 1)] = {};
  int first[kMaxCards + 1] = {};
  int last[kMaxCards + 1] = {};
  CountOrder() {
    int at = 0;
    for (int N = 1; N <= kMaxCards; ++N) {
      first[N] = at;
      for (int n = 2; n <= N; ++n)
        for (const choices::Choice& c : choices::ChoicesOf(n, N)) mask[at++] = c.mask;
      last[N] = at;
    }
  }
};
const CountOrder kCountOrder;

bool Scorer::Load(const CardCode* cards, int n, CardCode starter) {
  const int total = n + (starter != 0 ? 1 : 0);
  if (n < 0 || total > kMaxCards) return false;
  s_.n = 0;
  for (int k = 0; k < total; ++k) {
    const CardCode c = k < n ? cards[k] : starter;
    if (c <= 0 || c >= CardFacts::kCodes) return false;
    const int r = kFacts.rank[c], su = kFacts.suit[c];
    if (r < 1 || r > 13 || su < 1 || su > 4) return false;
    // Insertion by rank and then suit: cards of one rank and suit keep their order.
    int i = s_.n++;
    for (; i > 0 && (s_.rank[i - 1] > r || (s_.rank[i - 1] == r && s_.suit[i - 1] > su)); --i) {
      s_.card[i] = s_.card[i - 1];
      s_.rank[i] = s_.rank[i - 1];
      s_.suit[i] = s_.suit[i - 1];
      s_.slot[i] = s_.slot[i - 1];
    }
    s_.card[i] = c;
    s_.rank[i] = static_cast<std::uint8_t>(r);
    s_.suit[i] = static_cast<std::uint8_t>(su);
    s_.slot[i] = static_cast<std::uint8_t>(k);
  }
  return true;
}

void Scorer::Add(int kind, int points, int numCards, const CardCode* cards) {
  if (out_.count >= kMaxCombinations) return;
  ScoredCombination& c = out_.items[out_.count++];
  c.kind = static_cast<std::int8_t>(kind);
  c.points = static_cast<std::int8_t>(points);
  c.numCards = static_cast<std::int8_t>(numCards);
  for (int k = 0; k < numCards; ++k) c.cards[k] = cards[k];
  for (int k = numCards; k < kItemCards; ++k) c.cards[k] = 0;
  out_.total += points;
}

// The cards at the sorted positions of `mask`, lowest first.
void Scorer::AddSorted(int kind, int points, unsigned mask) {
  CardCode cards[kMaxCards];
  int n = 0;
  for (; mask != 0; mask &= mask - 1) cards[n++] = s_.card[std::countr_zero(mask)];
  Add(kind, points, n, cards);
}

void Scorer::Show(const CardCode* cards, int n, CardCode starter) {
  if (!Load(cards, n, starter)) return;
  if (starter != 0) {
    const int suit = kFacts.suit[starter];
    for (int k = 0; k < n; ++k)
      if (kFacts.rank[cards[k]] == 11 && kFacts.suit[cards[k]] == suit) {
        Add(kScoreNob, 1, 1, &cards[k]);
        break;
      }
  }
  if (s_.n < 2) return;
  ShowCounts(ctx_.rules.twentyFive);
  ShowPairs();
  ShowSequences();
  ShowFlush(cards, n, starter);
}

// Every subset that adds up to the target, by size and then in the order of
// its sorted positions.
void Scorer::ShowCounts(bool twentyFive) {
  const int N = s_.n;
  std::uint8_t sum[1 << kMaxCards];
  sum[0] = 0;
  const unsigned all = 1u << N;
  for (unsigned m = 1; m < all; ++m) {
    const int k = std::countr_zero(m);
    const int points = s_.rank[k] > 9 ? 10 : s_.rank[k];
    sum[m] = static_cast<std::uint8_t>(sum[m & (m - 1)] + points);
  }
  const std::uint16_t* begin = kCountOrder.mask + kCountOrder.first[N];
  const std::uint16_t* end = kCountOrder.mask + kCountOrder.last[N];
  for (const std::uint16_t* m = begin; m != end; ++m)
    if (sum[*m] == 15) AddSorted(kScoreFifteen, 2, *m);
  // Twenty-fives are listed after every fifteen.
  if (twentyFive && sum[all - 1] >= 25)
    for (const std::uint16_t* m = begin; m != end; ++m)
      if (sum[*m] == 25) AddSorted(kScoreTwentyFive, 2, *m);
}

// One combination for each rank held more than once, all its cards together:
// the largest sets first, then by rank.
void Scorer::ShowPairs() {
  // The cards are sorted by rank, so each rank's cards lie together.
  unsigned group[kMaxCards];
  int size[kMaxCards];
  int groups = 0;
  for (int k = 0; k < s_.n;) {
    int end = k + 1;
    while (end < s_.n && s_.rank[end] == s_.rank[k]) ++end;
    if (end - k >= 2) {
      group[groups] = ((1u << end) - 1) & ~((1u << k) - 1);
      size[groups++] = end - k;
    }
    k = end;
  }
  if (groups == 0) return;
  for (int n = 4; n >= 2; --n)
    for (int g = 0; g < groups; ++g)
      if (size[g] == n) AddSorted(kScorePair, kPairPoints[n], group[g]);
}

// Every longest run of ranks scores once for each way of taking one card of
// each of its ranks: the longest runs first, the lower run first, the cards
// of the lowest rank changing slowest.
void Scorer::ShowSequences() {
  unsigned ranks = 0;
  for (int k = 0; k < s_.n; ++k) ranks |= 1u << s_.rank[k];
  if ((ranks & ranks >> 1 & ranks >> 2) == 0) return;  // no three ranks in a row
  unsigned ofRank[15] = {};
  for (int k = 0; k < s_.n; ++k) ofRank[s_.rank[k]] |= 1u << k;
  struct Stretch {
    int low, length;
  } stretches[5];
  int found = 0;
  for (int r = 1; r <= 13;) {
    if (!(ranks >> r & 1)) {
      ++r;
      continue;
    }
    int end = r;
    while (end + 1 <= 13 && (ranks >> (end + 1) & 1)) ++end;
    if (end - r + 1 >= 3) stretches[found++] = {r, end - r + 1};
    r = end + 1;
  }
  for (int length = 13; length >= 3; --length)
    for (int i = 0; i < found; ++i) {
      if (stretches[i].length != length) continue;
      const int low = stretches[i].low;
      // An odometer over the cards of each rank, the highest rank changing fastest.
      unsigned left[13];
      for (int j = 0; j < length; ++j) left[j] = ofRank[low + j];
      unsigned pick[13];
      for (int j = 0; j < length; ++j) pick[j] = left[j] & (0u - left[j]);
      for (;;) {
        unsigned mask = 0;
        for (int j = 0; j < length; ++j) mask |= pick[j];
        AddSorted(kScoreSequence, SequencePoints(length), mask);
        int j = length - 1;
        for (; j >= 0; --j) {
          const unsigned higher = left[j] & ~((pick[j] << 1) - 1);
          if (higher != 0) {
            pick[j] = higher & (0u - higher);
            break;
          }
          pick[j] = left[j] & (0u - left[j]);
        }
        if (j < 0) break;
      }
    }
}

// A show flush lists its cards in the given order, the starter last. A crib
// flushes only whole, with the starter; a hand flushes alone, or with the
// starter when it is of the hand's suit.
void Scorer::ShowFlush(const CardCode* cards, int n, CardCode starter) {
  const int h = ctx_.rules.dealSize == 7 ? 5 : ctx_.rules.dealSize == 6 ? 4 : 3;
  if (n < 1) return;
  const int suit = Suitof(cards[0]);
  for (int k = 1; k < n; ++k)
    if (Suitof(cards[k]) != suit) return;
  const bool withStarter = starter != 0 && Suitof(starter) == suit;
  if (ctx_.crib) {
    if (n == 4 && withStarter) {
      const CardCode all[5] = {cards[0], cards[1], cards[2], cards[3], starter};
      Add(kScoreFlush, 5, 5, all);
    }
    return;
  }
  if (n != h) return;
  if (!withStarter) {
    Add(kScoreFlush, h, h, cards);
    return;
  }
  CardCode all[kMaxCards];
  for (int k = 0; k < n; ++k) all[k] = cards[k];
  all[n] = starter;
  Add(kScoreFlush, h + 1, h + 1, all);
}

// Only the newest cards score in the play: the cards of a combination are
// the newest k for some k.
void Scorer::Play(const CardCode* cards, int n) {
  if (!Load(cards, n, 0) || s_.n < 2) return;
  const int N = s_.n;
  // Sorted positions of the newest k cards, and their sums, ranks and suits.
  unsigned prefix[kMaxCards + 1] = {};
  int sum[kMaxCards + 1] = {};
  unsigned ranks[kMaxCards + 1] = {};
  unsigned suits[kMaxCards + 1] = {};
  for (int i = 0; i < N; ++i) {
    const int slot = s_.slot[i];
    for (int k = slot + 1; k <= N; ++k) {
      prefix[k] |= 1u << i;
      sum[k] += s_.rank[i] > 9 ? 10 : s_.rank[i];
      ranks[k] |= 1u << s_.rank[i];
      suits[k] |= 1u << s_.suit[i];
    }
  }

  // The count: fifteen with every card of the count, else twenty-five or
  // thirty-one made by the newest cards.
  const int count = ctx_.count;
  int target = 31, kind = kScoreThirtyOne;
  if (count < 15)
    target = 15, kind = kScoreFifteen;
  else if (ctx_.rules.twentyFive && count < 25)
    target = 25, kind = kScoreTwentyFive;
  for (;;) {
    if (kind == kScoreFifteen) {
      if (sum[N] == 15) AddSorted(kind, 2, prefix[N]);
    } else {
      for (int k = 2; k <= N; ++k)
        if (sum[k] == target) AddSorted(kind, 2, prefix[k]);
    }
    if (kind == kScoreTwentyFive && count >= 21)
      target = 31, kind = kScoreThirtyOne;
    else
      break;
  }

  for (int k = std::min(N, 4); k >= 2; --k)
    if ((ranks[k] & (ranks[k] - 1)) == 0) {
      AddSorted(kScorePair, kPairPoints[k], prefix[k]);
      break;
    }
  for (int k = N; k >= 3; --k) {
    const unsigned r = ranks[k];
    // k different ranks one after another: k bits in a row.
    if ((r >> std::countr_zero(r)) == (1u << k) - 1) {
      AddSorted(kScoreSequence, SequencePoints(k), prefix[k]);
      break;
    }
  }
  if (ctx_.rules.playFlush)
    for (int k = N; k >= 3; --k)
      if ((suits[k] & (suits[k] - 1)) == 0) {
        AddSorted(kScoreFlush, k, prefix[k]);
        break;
      }
}

}  // namespace

void ScoreCombinations(const CardCode* cards, int n, CardCode starter, const ScoreContext& context, ScoreList& out) {
  out.count = 0;
  out.total = 0;
  Scorer scorer(context, out);
  if (context.phase == ScorePhase::Play)
    scorer.Play(cards, n);
  else
    scorer.Show(cards, n, starter);
}
