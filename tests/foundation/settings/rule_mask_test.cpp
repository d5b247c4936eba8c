/*
 * Checks the packing of the game's rules into one number, its unpacking, and the text that tells
 * two such numbers apart. OnlinePrefsEncode works from the global Options and OnlinePrefsDecode
 * writes them, so the tests set or read Options around these calls. The round trip holds for a
 * whole mask: one deal size, one game length and no unknown bits.
 */
#include "foundation/settings/rule_mask.h"

#include "foundation/settings/option_set.h"
#include "tests/support/test_support.h"

namespace {

using RuleMaskTest = GameTest;

// 130 is 2 for the six card deal plus 128 for the 121 point game.
TEST_F(RuleMaskTest, TheStandardGameEncodesAs130) {
  EXPECT_EQ(OnlinePrefsEncode(), 130);
  Options.SuppressMakeDialogs = -1;
  EXPECT_EQ(OnlinePrefsEncode(), 130 + 32) << "muggins in the show alone sets the muggins bit";
  // Three cards give 4096, 31 points 16384 and the flush 131072; the 32 for muggins is still set
  // from above.
  Options.Deal3 = -1, Options.Deal6 = 0, Options.Game31 = -1, Options.Game121 = 0, Options.PlayFlush = -1;
  EXPECT_EQ(OnlinePrefsEncode(), 4096 + 16384 + 32 + 131072);
}

TEST_F(RuleMaskTest, DecodingSetsEveryRuleAndNothingElse) {
  Options.TwentyFive = -1, Options.Deal7 = -1, Options.Deal6 = 0;
  // These three are not among the mask's rules, so the decoding must leave them alone.
  Options.TournamentSequenceCode = 3, Options.LoserStarts = -1, Options.QuickDeal = -1;
  OnlinePrefsDecode(130 + 32);
  EXPECT_EQ(Options.Deal6, -1);
  EXPECT_EQ(Options.Deal7, 0);
  EXPECT_EQ(Options.Game121, -1);
  EXPECT_EQ(Options.TwentyFive, 0);
  EXPECT_EQ(Options.PlayMuggins, -1);
  EXPECT_EQ(Options.SuppressMakeDialogs, -1);
  EXPECT_EQ(Options.TournamentSequenceCode, 3);
  EXPECT_EQ(Options.LoserStarts, -1);
  EXPECT_EQ(Options.QuickDeal, -1);
  for (RuleMask mask : {130, 1 + 64, 4 + 256 + 8 + 512 + 1024 + 2048 + 8192 + 32768 + 65536 + 131072, 4096 + 16384 + 16}) {
    EXPECT_TRUE(OnlinePrefsDecode(mask));
    EXPECT_EQ(OnlinePrefsEncode(), mask);
  }
  // The refused masks lack a deal size, have two, lack a game length, and carry an unknown bit.
  // The mask expected afterwards is the last one decoded above.
  for (RuleMask bad : {128, 2 + 4 + 128, 2, 130 + (1 << 20)}) {
    EXPECT_FALSE(OnlinePrefsDecode(bad)) << bad;
    EXPECT_EQ(OnlinePrefsEncode(), 4096 + 16384 + 16) << "a refused mask changes nothing";
  }
}

// Enabled marks a rule only the peer has, Disabled one only this side has: 66 is 2 + 64 and 130 is
// 2 + 128, so the 121 point game is disabled and the 61 point game enabled.
TEST_F(RuleMaskTest, TheDiscrepancyTextNamesEachDifference) {
  struct Case {
    RuleMask peer, own;
    const char* text;
  } cases[] = {
      {130, 130, ""},
      {66, 130, "\r\n     Disabled: 121 Point Game\r\n     Enabled: 61 Point Game"},
      {4096 + 16384, 130,
       "\r\n     Disabled: Six Card Deal\r\n     Enabled: Three Card Deal"
       "\r\n     Disabled: 121 Point Game\r\n     Enabled: 31 Point Game"},
      {130 + 65536, 129, "\r\n     Enabled: Six Card Deal\r\n     Disabled: Five Card Deal\r\n     Enabled:  Two For Sequence"},
      {128, 130, "\r\n     Disabled: Six Card Deal"},
      {130 + 8 + 32, 130 + 512, "\r\n     Enabled:  Deal One To Crib\r\n     Enabled:  Cutthroat Duravozo (Muggins)"
                                "\r\n     Disabled:  Elder Pegs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.peer << " against " << c.own);
    EXPECT_EQ(RuleDiscrepancies(c.peer, c.own), c.text);
  }
  PeerRuleMask = 66;
  Options.OnlinePrefs = 130;
  EXPECT_EQ(OnlinePrefsDiscrepencies(), "\r\n     Disabled: 121 Point Game\r\n     Enabled: 61 Point Game");
}

TEST_F(RuleMaskTest, ClearAndCountAndKeepAside) {
  Options.TournamentSequenceCode = 7;
  Options.Deal5 = -1, Options.Deal6 = 0, Options.TwoForSeq = -1, Options.QuickDeal = -1, Options.ShowOpponentFaceUp = -1;
  // Puts the options aside; the call with 2 further down brings them back, the sequence code as 7
  // although clearing had made it -7.
  OfflineOptions(1);
  ClearOptions(0);
  EXPECT_EQ(Options.TournamentSequenceCode, -7);
  ClearOptions(0);
  EXPECT_EQ(Options.TournamentSequenceCode, -7);
  EXPECT_EQ(OnlinePrefsEncode(), 130);
  EXPECT_EQ(CountSetOptions(0), 2) << "play aids still count: QuickDeal and the opponent face up";
  Options.QuickDeal = 0, Options.ShowOpponentFaceUp = 0;
  EXPECT_EQ(CountSetOptions(0), 0);
  OfflineOptions(2);
  EXPECT_EQ(Options.TournamentSequenceCode, 7);
  EXPECT_EQ(Options.Deal5, -1);
  EXPECT_EQ(Options.Deal6, 0);
  EXPECT_EQ(Options.TwoForSeq, -1);
  EXPECT_EQ(Options.OpponentFaceUp, -1);
}

TEST_F(RuleMaskTest, AMaskFromOutsideMustBeWhole) {
  EXPECT_TRUE(RuleMaskIsWhole(130));
  EXPECT_TRUE(RuleMaskIsWhole(4096 + 16384 + 131072));
  EXPECT_FALSE(RuleMaskIsWhole(128)) << "no deal size";
  EXPECT_FALSE(RuleMaskIsWhole(3 + 128)) << "two deal sizes";
  EXPECT_FALSE(RuleMaskIsWhole(2 + 64 + 128));
  EXPECT_FALSE(RuleMaskIsWhole(130 + (1 << 20)));
  // -1 has every bit set, so it names several deal sizes at once.
  EXPECT_FALSE(RuleMaskIsWhole(-1));
}

}  // namespace
