#pragma once
// Flushes of hands and cribs for each deal size, shared by the tests of the
// game's engine and of the plain scorer.

#include <vector>

#include "tests/rules/scoring/card_notation.h"

namespace testcards {

struct FlushCase {
  const char* name;
  int deal;
  bool crib;
  std::vector<CardCode> cards;
  const char* starter;
  int flush;  // the points of the flush
};

inline const std::vector<FlushCase>& FlushCasesByDealSize() {
  static const std::vector<FlushCase> cases = {
      {"6: hand of four", 6, false, Cards({"2H", "6H", "9H", "KH"}), "5C", 4},
      {"6: hand of four and the starter", 6, false, Cards({"2H", "6H", "9H", "KH"}), "5H", 5},
      {"6: hand of mixed suits", 6, false, Cards({"2H", "6H", "9H", "KS"}), "5H", 0},
      {"6: crib with the starter", 6, true, Cards({"2H", "6H", "9H", "KH"}), "5H", 5},
      {"6: crib without the starter", 6, true, Cards({"2H", "6H", "9H", "KH"}), "5C", 0},
      {"5: hand of three", 5, false, Cards({"2H", "6H", "9H"}), "KC", 3},
      {"5: hand of three and the starter", 5, false, Cards({"2H", "6H", "9H"}), "KH", 4},
      {"5: crib", 5, true, Cards({"2H", "6H", "9H", "KH"}), "5H", 5},
      {"3: hand of three", 3, false, Cards({"2S", "6S", "9S"}), "KC", 3},
      {"3: hand of three and the starter", 3, false, Cards({"2S", "6S", "9S"}), "KS", 4},
      {"7: hand of five", 7, false, Cards({"2H", "3H", "6H", "9H", "KH"}), "5C", 5},
      {"7: hand of five and the starter", 7, false, Cards({"2H", "3H", "6H", "9H", "KH"}), "5H", 6},
      {"7: crib", 7, true, Cards({"2D", "6D", "9D", "KD"}), "5D", 5},
  };
  return cases;
}

}  // namespace testcards
