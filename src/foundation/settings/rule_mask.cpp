/*
 * Turns the rule options in Options into a bit mask and back, words the differences between two
 * masks, and resets, counts or sets aside the options. The table kRuleBits pairs each bit with its
 * option, and encoding, decoding and part of the difference text all run over it. An incoming mask
 * must pass RuleMaskIsWhole before OnlinePrefsDecode touches any option. Around an online game,
 * OfflineOptions first keeps the player's values in gHeld and later puts them back.
 */
#include "foundation/settings/rule_mask.h"

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"

#include <array>

RuleMask PeerRuleMask = 0;

namespace {

struct RuleBit {
  RuleMask bit;
  // A pointer to member lets the same row read the option when encoding and set it when decoding.
  Flag16 OptionSet::*option;
  const char* wording;  // for the single options; the sizes and lengths have lines of their own
};

// In the order of their bits. Muggins (32) is handled apart: two options share it.
const std::array<RuleBit, 17> kRuleBits{{
    {1, &OptionSet::Deal5, nullptr},
    {2, &OptionSet::Deal6, nullptr},
    {4, &OptionSet::Deal7, nullptr},
    {8, &OptionSet::DealCrib, " Deal One To Crib"},
    {16, &OptionSet::Play31, " End At 31 Points"},
    {64, &OptionSet::Game61, nullptr},
    {128, &OptionSet::Game121, nullptr},
    {256, &OptionSet::Game181, nullptr},
    {512, &OptionSet::ElderPegs, " Elder Pegs"},
    {1024, &OptionSet::RestrictHeels, " Restricted Heels"},
    {2048, &OptionSet::RestrictLast, " Restricted Last/Go"},
    {4096, &OptionSet::Deal3, nullptr},
    {8192, &OptionSet::ShowFirst, " Show First"},
    {16384, &OptionSet::Game31, nullptr},
    {32768, &OptionSet::TwentyFive, " Twenty-Five for Two"},
    {65536, &OptionSet::TwoForSeq, " Two For Sequence"},
    {131072, &OptionSet::PlayFlush, " Flush In Play"},
}};
// Either PlayMuggins or SuppressMakeDialogs sets this bit, and decoding it sets both. A mask made
// with just one of them on therefore comes back with both on.
constexpr RuleMask kMugginsBit = 32;
constexpr const char* kMugginsWording = " Cutthroat Duravozo (Muggins)";

struct Size {
  RuleMask bit;
  const char* name;
};
// Ordered by number of cards, not by bit: the three-card deal has the highest bit but stands
// first.
const std::array<Size, 4> kDealSizes{{{4096, "Three Card Deal"}, {1, "Five Card Deal"}, {2, "Six Card Deal"}, {4, "Seven Card Deal"}}};
const std::array<Size, 4> kGameLengths{{{16384, "31 Point Game"}, {64, "61 Point Game"}, {128, "121 Point Game"}, {256, "181 Point Game"}}};

// The 26 values kept aside during an online game, in their order.
std::array<std::int16_t, 26> gHeld{};
// Each position here is the slot of the same number in gHeld, so keeping and putting back must use
// the same order. A new member needs both array sizes raised.
std::array<std::int16_t OptionSet::*, 26> HeldMembers() {
  return {&OptionSet::TournamentSequenceCode, &OptionSet::Deal5,        &OptionSet::Deal6,
          &OptionSet::Deal7,                  &OptionSet::DealCrib,     &OptionSet::Play31,
          &OptionSet::PlayMuggins,            &OptionSet::Game61,       &OptionSet::Game121,
          &OptionSet::Game181,                &OptionSet::ElderPegs,    &OptionSet::RestrictHeels,
          &OptionSet::RestrictLast,           &OptionSet::QuickDisplay, &OptionSet::NoAnimation,
          &OptionSet::QuickDeal,              &OptionSet::ShowOpponentFaceUp, &OptionSet::NewGameDealCut,
          &OptionSet::LoserStarts,            &OptionSet::SuppressMakeDialogs, &OptionSet::ShowFirst,
          &OptionSet::Game31,                 &OptionSet::TwentyFive,   &OptionSet::TwoForSeq,
          &OptionSet::Deal3,                  &OptionSet::PlayFlush};
}

// The deal-size or game-length section of the discrepancy text.
void SizeLines(QString& out, const std::array<Size, 4>& sizes, RuleMask peer, RuleMask own) {
  const auto line = [&](const char* state, const Size& s) { out += QString("\r\n     %1: %2").arg(state, s.name); };
  // Finds the first size on which the masks differ and writes the size adopted or dropped with it.
  // With peer 130 (six cards) and own 129 (five cards), bit 1 differs and the player holds it, so
  // the lines are "Enabled: Six Card Deal" and "Disabled: Five Card Deal".
  for (std::size_t x = 0; x < sizes.size(); ++x) {
    const RuleMask bit = sizes[x].bit;
    if ((peer & bit) == (own & bit)) continue;
    const bool ownHolds = own & bit;
    // The mask that lacks this size is searched for the one it holds instead. If it holds none, as
    // a peer mask of 0 does, only the line for this size is written.
    const RuleMask other = ownHolds ? peer : own;
    for (std::size_t y = 0; y < sizes.size(); ++y) {
      if (y == x || !(other & sizes[y].bit)) continue;
      line(ownHolds ? "Enabled" : "Disabled", sizes[y]);
      break;
    }
    line(ownHolds ? "Disabled" : "Enabled", sizes[x]);
    // Two whole masks differ in two bits of a group, and both have been told by now; going on
    // would tell the same change again from the other bit.
    return;
  }
}

// Worded as the change from the player's own rules to the partner's: "Disabled" means the player
// has the option and the partner does not.
void OptionLine(QString& out, RuleMask bit, const char* wording, RuleMask peer, RuleMask own) {
  if ((peer & bit) == (own & bit)) return;
  out += QString("\r\n     ") + ((own & bit) ? "Disabled: " : "Enabled: ") + wording;
}

}  // namespace

// Leaves six cards and 121 points as the only rule bits set, so encoding afterwards gives 2 + 128
// = 130, the standard mask. Display aids such as QuickDisplay are not touched.
void ClearOptions(int caller) {
  TrapVoid(Loc("Options:ClearOptions", caller), [] {
    OptionSet& o = Options;
    // Only a positive code is negated, so a second call leaves it alone: 5 becomes -5 and stays
    // -5.
    if (o.TournamentSequenceCode > 0) o.TournamentSequenceCode = static_cast<std::int16_t>(-o.TournamentSequenceCode);
    o.LoserStarts = 0;
    o.Deal5 = 0, o.Deal6 = -1, o.Deal7 = 0, o.DealCrib = 0, o.ElderPegs = 0, o.PlayMuggins = 0;
    o.SuppressMakeDialogs = 0, o.PlayFlush = 0, o.Game61 = 0, o.Game121 = -1, o.Game181 = 0, o.ShowFirst = 0;
    o.Game31 = 0, o.TwentyFive = 0, o.TwoForSeq = 0, o.Deal3 = 0, o.Play31 = 0, o.RestrictHeels = 0;
    o.RestrictLast = 0;
  });
}

// Deal6 and Game121 are not in the list, so the standard game's own choices add nothing. A
// tournament code counts only while positive, that is, until ClearOptions negates it.
int CountSetOptions(int caller) {
  int count = 0;
  TrapVoid(Loc("Options:CountSetOptions", caller), [&] {
    const OptionSet& o = Options;
    if (o.TournamentSequenceCode > 0) ++count;
    for (Flag16 flag : {o.Deal5, o.Game181, o.Play31, o.DealCrib, o.ElderPegs, o.RestrictHeels, o.AutoPegShow,
                        o.PlayMuggins, o.NoPegAnimation, o.Deal7, o.PlayFlush, o.ShowFirst, o.Game31, o.TwentyFive,
                        o.TwoForSeq, o.QuickDisplay, o.NoAnimation, o.QuickDeal, o.ShowOpponentFaceUp,
                        o.NewGameDealCut, o.LoserStarts})
      if (flag != 0) ++count;
  });
  return count;
}

// Mode 1 must come first: gHeld starts as zeros, and putting those back would switch off all the
// held options. A second mode 1 before the return overwrites the player's values with those of the
// online game.
void OfflineOptions(int mode) {
  TrapVoid(Loc("Options:OfflineOptions", mode), [&] {
    const auto members = HeldMembers();
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (mode == 1) {
        gHeld[i] = Options.*members[i];
      } else {
        Options.*members[i] = gHeld[i];
        // OpponentFaceUp follows ShowOpponentFaceUp and is not held itself, so it is set again as
        // soon as its source is back.
        if (members[i] == &OptionSet::ShowOpponentFaceUp) Options.OpponentFaceUp = Options.ShowOpponentFaceUp ? -1 : 0;
      }
    }
  });
}

// Six cards, 121 points and ShowFirst give 2 + 128 + 8192 = 8322. Any nonzero option counts as
// set.
RuleMask OnlinePrefsEncode() {
  RuleMask mask = 0;
  TrapVoid(Loc("Options:OnlinePrefsEncode"), [&] {
    for (const RuleBit& r : kRuleBits)
      if (Options.*r.option) mask |= r.bit;
    if (Options.PlayMuggins || Options.SuppressMakeDialogs) mask |= kMugginsBit;
  });
  return mask;
}

bool OnlinePrefsDecode(RuleMask mask) {
  if (!RuleMaskIsWhole(mask)) return false;
  TrapVoid(Loc("Options:OnlinePrefsDecode", mask), [&] {
    // Options whose bit is missing are cleared as well, so nothing of the former rules remains
    // beside the new ones.
    for (const RuleBit& r : kRuleBits) Options.*r.option = (mask & r.bit) ? -1 : 0;
    Options.PlayMuggins = Options.SuppressMakeDialogs = (mask & kMugginsBit) ? -1 : 0;
  });
  return true;
}

QString RuleDiscrepancies(RuleMask peer, RuleMask own) {
  QString out;
  SizeLines(out, kDealSizes, peer, own);
  OptionLine(out, 8, " Deal One To Crib", peer, own);
  OptionLine(out, 16, " End At 31 Points", peer, own);
  OptionLine(out, kMugginsBit, kMugginsWording, peer, own);
  SizeLines(out, kGameLengths, peer, own);
  // Bits 8 and 16 were told above, hence the limit of 256; 4096 and 16384 lie beyond it but have
  // no wording, since SizeLines covers them.
  for (const RuleBit& r : kRuleBits)
    if (r.wording && r.bit > 256) OptionLine(out, r.bit, r.wording, peer, own);
  return out;
}

// Compares with the stored OnlinePrefs, not with a fresh OnlinePrefsEncode, so a changed option
// shows here only once OnlinePrefs has been brought up to date.
QString OnlinePrefsDiscrepencies() {
  return Trap<QString>(Loc("Options:OnlinePrefsDiscrepencies"), QString(),
                       [] { return RuleDiscrepancies(PeerRuleMask, Options.OnlinePrefs); });
}

bool RuleMaskIsWhole(RuleMask mask) {
  // Bits 1 to 131072, the highest in kRuleBits, including Muggins. A new rule bit needs this
  // widened or its masks are refused; a negative mask fails here through its sign bit.
  constexpr RuleMask known = 0x3FFFF;
  if (mask & ~known) return false;
  const auto count = [&](const std::array<Size, 4>& sizes) {
    int n = 0;
    for (const Size& s : sizes) n += (mask & s.bit) ? 1 : 0;
    return n;
  };
  // 130 passes; 131 fails with two deal sizes, and 2 fails with no game length.
  return count(kDealSizes) == 1 && count(kGameLengths) == 1;
}
