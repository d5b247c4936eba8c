#pragma once
// The round's score log: every combination pegged in the round, by either
// side, with the moment it was pegged; and the spoken count that the pegging
// speaks ("Fifteen 2,  Fifteen 4,  and 2 for a pair of Sevens,").

#include <QString>

// Logs item `entry` (0..20) of the peg scenario for side (10 or 5) and adds
// its phrase to the spoken count. A round has room for 100 items; a further
// one is spoken but not logged.
void AddScoreEntry(int side, int entry);
// The phrase for one item, joined to the previous one when the side and the
// turn are the same; keeps what it said for the next phrase.
QString SpokenScore(int side, int turn, int type, int card, int points);
// Keeps the first count items of the round's log; an emptied log (a new
// deal) also forgets the last phrase spoken, so that the new round's count
// does not go on from the last one's.
void TrimRoundScoreLog(int count);
