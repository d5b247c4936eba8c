#pragma once
// The notice at each deal: who dealt and who goes first, spoken by the
// opponent's voice and, unless the player turned the reminder off, stated
// in a box.

#include <QString>

// starter: the side that goes first, 5 the opponent (the player dealt) or
// 10 the player.
void ShowStarter(int starter);

// The spoken heading of the round, "Game " or "Round " and the number with
// the emphasis markup of a speech engine (1..3).
QString MakeRoundHeading(int speechEngine, int gameNumber, int roundNumber);
