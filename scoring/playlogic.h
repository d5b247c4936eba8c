#pragma once
// The scoring engine: every scoring combination of one card set, for the
// play, the show, the player's claims and the computer's choices.

#include "engine/game_types.h"

#include <array>

// Scores the card set in PegTest (slots 1..PegTestCount) into PegScenario,
// PegScores and the claim verdict. side: the SideCode that scores; filter:
// 1 every kind, 4 counts, 7 pairs and flushes, 8 sequences, 44 the kinds of
// the score buttons set; stopRule 44 ends a section at its first new
// combination. Waits for nothing and shows nothing.
void CreatePegScenario(int side, int filter, int stopRule);

// Whether an item of PegScenario already covers a combination of that kind:
// 0 when none does, else the position of the last covering item. The cards
// are in ascending rank (a show flush in its given order), 0 beyond the
// combination's size. An item the computer overlooked in this run (points -1)
// covers nothing once: its points become -2 and the result is 0.
int CardsUsed(int kind, const std::array<CardCode, 10>& cards);

// Whether a combination of PegTest slots may score now: always outside the
// play; in the play only the newest cards, slots 1..n, and a count only with
// every card of the present count.
bool PlayValid(int kind, const std::array<int, 10>& places);
