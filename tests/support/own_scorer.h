#pragma once
// The tests' own scorer of cribbage, written apart from the game's: the
// points of a card laid in the play and of a hand or the crib in the show.
// Card codes are 10 x n (n 1..52) plus a tag; rank 1 (ace) .. 13 (king).

#include <algorithm>
#include <array>
#include <vector>

namespace own_scorer {

inline int Rank(int code) { return (code / 10 - 1) % 13 + 1; }
inline int Suit(int code) { return (code / 10 - 1) / 13; }
inline int Value(int code) { return std::min(Rank(code), 10); }

// The points of the last card laid on the cards of the current count.
inline int PlayPoints(const std::vector<int>& pile) {
  int total = 0;
  for (int c : pile) total += Value(c);
  int points = (total == 15 || total == 31) ? 2 : 0;
  int same = 1;
  for (auto it = pile.rbegin() + 1; it != pile.rend() && Rank(*it) == Rank(pile.back()); ++it) ++same;
  static const int kPairs[] = {0, 0, 2, 6, 12};
  points += kPairs[same];
  for (int length = static_cast<int>(pile.size()); length >= 3; --length) {
    std::vector<int> ranks;
    for (auto it = pile.end() - length; it != pile.end(); ++it) ranks.push_back(Rank(*it));
    std::sort(ranks.begin(), ranks.end());
    bool run = true;
    for (size_t k = 1; k < ranks.size(); ++k) run = run && ranks[k] == ranks[k - 1] + 1;
    if (run) {
      points += length;
      break;
    }
  }
  return points;
}

// The points of a hand or the crib with the starter.
inline int ShowPoints(const std::vector<int>& cards, int starter, bool crib) {
  std::vector<int> all = cards;
  all.push_back(starter);
  const int n = static_cast<int>(all.size());
  int points = 0;
  for (int mask = 1; mask < (1 << n); ++mask) {
    int sum = 0;
    for (int i = 0; i < n; ++i)
      if (mask & (1 << i)) sum += Value(all[i]);
    if (sum == 15) points += 2;
  }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (Rank(all[i]) == Rank(all[j])) points += 2;
  std::array<int, 15> count{};
  for (int c : all) ++count[Rank(c)];
  for (int r = 1; r <= 13;) {
    int length = 0, ways = 1;
    while (r + length <= 13 && count[r + length] > 0) ways *= count[r + length++];
    if (length >= 3) points += length * ways;
    r += std::max(length, 1);
  }
  bool flush = true;
  for (int c : cards) flush = flush && Suit(c) == Suit(cards.front());
  if (flush) {
    if (Suit(starter) == Suit(cards.front()))
      points += static_cast<int>(cards.size()) + 1;
    else if (!crib)
      points += static_cast<int>(cards.size());
  }
  for (int c : cards)
    if (Rank(c) == 11 && Suit(c) == Suit(starter)) ++points;
  return points;
}

}  // namespace own_scorer
