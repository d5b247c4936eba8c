#pragma once
// The rule and play-aid preferences that the engine and the scoring read live
// in the player's preference record, under their preference names; until the
// preferences are read (and in tests) the standard game is in force.

#include "foundation/settings/option_set.h"
#include "rules/engine/game_rules.h"

using RuleSet = OptionSet;

// The rules in force.
inline RuleSet& Rules() { return Options; }

// The typed rules made from a set of stored flags. The deal size is the
// largest size flagged (7, 6, 3, else 5), the game length the shortest
// (31, 61, 121, 181, else 0).
GameRules GameRulesOf(const RuleSet& flags);
// The typed rules of the flags in force. Made afresh at each call (a dozen
// flag reads), so that a flag changed by the preferences, the online rule
// agreement or a restored game counts at once.
inline GameRules RulesInForce() { return GameRulesOf(Rules()); }
