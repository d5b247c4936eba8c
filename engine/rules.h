#pragma once
// The rule and play-aid preferences that the engine and the scoring read live
// in the player's preference record, under their preference names; until the
// preferences are read (and in tests) the standard game is in force.

#include "settings/option_set.h"

using RuleSet = OptionSet;

// The rules in force.
inline RuleSet& Rules() { return Options; }
