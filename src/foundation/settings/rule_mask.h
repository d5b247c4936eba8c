#pragma once
// The rule options as a group: the standard game, the count of options set,
// keeping the player's own rules aside during an online game, and the rule
// mask that partners exchange to agree on their rules.

#include <QString>
#include <cstdint>

using RuleMask = std::int32_t;

inline constexpr RuleMask kStandardRuleMask = 130;  // six cards, 121 points

// Sets the standard game (tournament dealing off, its number kept negated).
void ClearOptions(int caller);
// The number of rule options and play aids that are set.
int CountSetOptions(int caller);
// Mode 1 keeps the player's rule options aside; any other mode puts them back.
void OfflineOptions(int mode);
RuleMask OnlinePrefsEncode();
// Sets the rule options from a mask; a mask that is not whole (see below) is
// refused and changes nothing.
bool OnlinePrefsDecode(RuleMask mask);
// How the partner's rules (PeerRuleMask) differ from the player's own
// (OnlinePrefs), in words; "" when they agree.
QString OnlinePrefsDiscrepencies();
// The same for two given masks.
QString RuleDiscrepancies(RuleMask peer, RuleMask own);
// True when the mask holds exactly one deal size and one game length and
// nothing outside the known bits (a mask from outside is checked with this).
bool RuleMaskIsWhole(RuleMask mask);

// The partner's rule preferences, as received.
extern RuleMask PeerRuleMask;
