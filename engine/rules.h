#pragma once
// The rule and play-aid preferences that the engine and the scoring read,
// under their preference names and with the standard game's values. The
// player's preference record fills them when the preferences are read; until
// then (and in tests) the standard game is in force.

#include <cstdint>

struct RuleSet {
  // Deal size: the first that is set wins, 7, 6, 3, else 5.
  bool Deal3 = false;
  bool Deal6 = true;
  bool Deal7 = false;
  // Game length: the first that is set wins, 31, 61, 121, 181.
  bool Game31 = false;
  bool Game61 = false;
  bool Game121 = true;
  bool Game181 = false;

  bool TwentyFive = false;   // twenty-five scores two
  bool TwoForSeq = false;    // a three-card run scores two
  bool PlayFlush = false;    // flushes score in the play
  bool LoserStarts = false;  // the loser of a game or round starts the next

  bool SortHighLow = false;  // hands sorted from high to low
  bool AutoPegPlay = false;  // the player's points in the play are pegged without a claim
  bool AutoPegShow = false;  // the player's points in the show are pegged without a claim

  std::int16_t OpponentSkill = 2;            // 0 Carefree .. 5 Master
  std::int16_t TournamentSequenceCode = -1;  // above 0: the tournament deal sequence in force
};

// The rules in force.
RuleSet& Rules();
