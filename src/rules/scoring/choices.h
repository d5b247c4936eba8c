#pragma once
// Every increasing choice of n card positions out of 1..N, listed once, for
// the scorers that try each combination of a card set in a fixed order.

#include <cstdint>

#include "rules/scoring/scoring_state.h"

namespace choices {

// Every increasing choice of n positions out of 1..N in lexicographic order:
// the first position changes slowest. The order decides which combination is
// recorded first and the order of the skill checks, so it is fixed. The
// choices are listed once, with the bit mask of their positions, so that a
// run only looks them up.
struct Choice {
  std::uint16_t mask;                 // bit k-1 for position k
  std::uint8_t p[kPegTestSlots + 1];  // positions 1..n
};

class ChoiceTable {
 public:
  ChoiceTable() {
    int at = 0;
    for (int N = 1; N <= kPegTestSlots; ++N)
      for (int n = 1; n <= N; ++n) {
        first_[N][n] = at;
        int p[kPegTestSlots + 1] = {};
        for (int i = 1; i <= n; ++i) p[i] = i;
        for (;;) {
          Choice& c = choices_[at++];
          c.mask = 0;
          for (int i = 1; i <= n; ++i) {
            c.p[i] = static_cast<std::uint8_t>(p[i]);
            c.mask = static_cast<std::uint16_t>(c.mask | (1u << (p[i] - 1)));
          }
          int i = n;
          while (i >= 1 && p[i] == N - n + i) --i;
          if (i < 1) break;
          ++p[i];
          for (int j = i + 1; j <= n; ++j) p[j] = p[j - 1] + 1;
        }
        count_[N][n] = at - first_[N][n];
      }
  }
  // The choices of n positions out of 1..N; empty when n is outside 1..N.
  const Choice* begin(int n, int N) const { return valid(n, N) ? &choices_[first_[N][n]] : choices_; }
  const Choice* end(int n, int N) const { return valid(n, N) ? &choices_[first_[N][n] + count_[N][n]] : choices_; }

 private:
  static bool valid(int n, int N) { return N >= 1 && N <= kPegTestSlots && n >= 1 && n <= N; }
  static constexpr int kTotal = (1 << (kPegTestSlots + 1)) - kPegTestSlots - 2;  // all non-empty choices, N = 1..10
  Choice choices_[kTotal] = {};
  int first_[kPegTestSlots + 1][kPegTestSlots + 1] = {};
  int count_[kPegTestSlots + 1][kPegTestSlots + 1] = {};
};

inline const ChoiceTable kChoices;

struct Range {
  const Choice* b;
  const Choice* e;
  const Choice* begin() const { return b; }
  const Choice* end() const { return e; }
};
inline Range ChoicesOf(int n, int N) { return {kChoices.begin(n, N), kChoices.end(n, N)}; }

}  // namespace choices
