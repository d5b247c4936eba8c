#pragma once
// Whether a spoken word is pressing a box's button right now: a question
// that the press opens and that could end the game or lose play then keeps
// the game by default, so that a misheard word cannot end it.

inline bool& SpokenPressUnderWay() {
  static bool underWay = false;
  return underWay;
}
