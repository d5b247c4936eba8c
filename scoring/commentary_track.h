#pragma once
// The commentary track of the tutorial: every action of the game flow is
// recorded as an entry (side, track code, value) while the tutorial runs,
// and described at the flow's pause points.
//
// Track codes: 100 the starter cut, 101 a deal (side the dealer), 102 a
// throw to the crib, 103 a card laid (value the card, below 1: cannot play),
// 104 a new count, 110 a hand counted, 111 the crib counted, 120/121 a round
// won/tied, 122/123 a game won/tied, 200 + t points of score kind t pegged.

#include <functional>

// Records one entry; only the tutorial keeps them. The list holds at most 25
// entries: when it is full (a stop is pending and nothing is described any
// more), the oldest entry gives way.
void AddScenarioTrack(int side, int code, int value);

// A headless run follows the game through the entries the flow records,
// whatever the mode; an empty function stops watching. The game itself sets
// no observer.
using ScenarioTrackObserver = std::function<void(int side, int code, int value)>;
void SetScenarioTrackObserver(ScenarioTrackObserver observer);
