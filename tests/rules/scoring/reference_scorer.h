#pragma once
// A plain cribbage scorer written from the rules of the game, independent of
// the engine, to check the engine's counts of hands and cribs.

namespace reference {

// Cards 0..51: rank = c % 13 + 1 (ace low), suit = c / 13.
inline int Rank(int c) { return c % 13 + 1; }
inline int Suit(int c) { return c / 13; }
inline int Value(int c) { return Rank(c) > 10 ? 10 : Rank(c); }

// The points of four cards with the starter: fifteens, pairs, runs, flush,
// his nob. A crib flushes only when the starter matches.
inline int Score(const int hand[4], int starter, bool crib) {
  const int five[5] = {hand[0], hand[1], hand[2], hand[3], starter};
  int points = 0;
  for (int mask = 1; mask < 32; ++mask) {
    int sum = 0;
    for (int i = 0; i < 5; ++i)
      if (mask & (1 << i)) sum += Value(five[i]);
    if (sum == 15) points += 2;
  }
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (Rank(five[i]) == Rank(five[j])) points += 2;
  int count[15] = {};
  for (int c : five) ++count[Rank(c)];
  for (int r = 1; r <= 13;) {
    if (count[r] == 0) {
      ++r;
      continue;
    }
    int length = 0, ways = 1;
    while (r + length <= 13 && count[r + length] > 0) {
      ways *= count[r + length];
      ++length;
    }
    if (length >= 3) points += length * ways;
    r += length;
  }
  const bool handSuited =
      Suit(hand[0]) == Suit(hand[1]) && Suit(hand[1]) == Suit(hand[2]) && Suit(hand[2]) == Suit(hand[3]);
  if (handSuited) {
    const bool withStarter = Suit(starter) == Suit(hand[0]);
    if (withStarter)
      points += 5;
    else if (!crib)
      points += 4;
  }
  for (int i = 0; i < 4; ++i)
    if (Rank(hand[i]) == 11 && Suit(hand[i]) == Suit(starter)) points += 1;
  return points;
}

}  // namespace reference
