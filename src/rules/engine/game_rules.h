#pragma once
// The rules of the game in force as typed values: the deal size and the game
// length as numbers, each option as a bool. They are made from the stored
// -1/0 preference flags in one place (RulesInForce, rules/engine/rules.h), which
// keep their stored form.

// The rule options that change what scores.
struct ScoreRules {
  int dealSize = 5;         // 3, 5, 6 or 7 cards dealt: sets the size of a hand flush
  bool twentyFive = false;  // counts of twenty-five score two
  bool twoForSeq = false;   // a sequence of three scores two
  bool playFlush = false;   // flushes score in the play
};

struct GameRules {
  int dealSize = 6;             // cards dealt to each side: 3, 5, 6 or 7
  int pointsGoal = 121;         // the points that win: 31, 61, 121 or 181; 0 when no length is set
  bool oneToCrib = false;       // each side throws one card, the pack gives the crib its last
  bool playTo31 = false;        // the play goes on to 31 after a go
  bool playMuggins = false;     // points missed in the play may be claimed
  bool showMuggins = false;     // points missed in the show may be claimed
  bool elderPegs = false;       // three for the elder hand in the first round
  bool restrictHeels = false;   // his heels does not end a game near its goal
  bool restrictLast = false;    // last card does not end a game near its goal
  bool showFirst = false;       // the show comes before the play
  bool loserStarts = false;     // the loser of a game or round starts the next
  int tournamentSequence = -1;  // above 0: the deals follow this tournament sequence
  ScoreRules scoring;           // twenty-five, sequences of three, the play flush; the deal size again
};
