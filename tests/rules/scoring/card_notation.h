#pragma once
// Cards written as the round details write them: "5C", "10H", "AS", "JD".

#include "rules/engine/carddisp.h"

#include <QString>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace testcards {

inline CardCode Card(const std::string& text) {
  if (text.size() < 2) throw std::invalid_argument(text);
  const std::string rank = text.substr(0, text.size() - 1);
  int r = 0;
  if (rank == "A")
    r = 1;
  else if (rank == "J")
    r = 11;
  else if (rank == "Q")
    r = 12;
  else if (rank == "K")
    r = 13;
  else
    r = std::stoi(rank);
  int s = 0;
  switch (text.back()) {
    case 'C':
      s = 1;
      break;
    case 'D':
      s = 2;
      break;
    case 'S':
      s = 3;
      break;
    case 'H':
      s = 4;
      break;
    default:
      throw std::invalid_argument(text);
  }
  return MakeCard(s, r);
}

inline std::vector<CardCode> Cards(std::initializer_list<const char*> texts) {
  std::vector<CardCode> out;
  for (const char* t : texts) out.push_back(Card(t));
  return out;
}

}  // namespace testcards
