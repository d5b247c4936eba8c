// The typed rules made from the stored rule flags.

#include "foundation/settings/rule_mask.h"
#include "rules/engine/rules.h"
#include "tests/support/test_support.h"

namespace {

using TypedRules = GameTest;

// Checks how stored rule flags become the typed GameRules. Two tests go through the global option
// set, which is reset, given a decoded rule mask where one is needed, and read back with
// RulesInForce; the last passes a hand-made RuleSet to GameRulesOf. The reset before each decode
// keeps one case's options out of the next.
TEST_F(TypedRules, TheStandardGame) {
  ResetOptionSet();
  const GameRules rules = RulesInForce();
  EXPECT_EQ(rules.dealSize, 6);
  EXPECT_EQ(rules.pointsGoal, 121);
  EXPECT_EQ(rules.scoring.dealSize, 6);
  EXPECT_FALSE(rules.oneToCrib || rules.playTo31 || rules.playMuggins || rules.showMuggins || rules.elderPegs ||
               rules.restrictHeels || rules.restrictLast || rules.showFirst || rules.loserStarts ||
               rules.scoring.twentyFive || rules.scoring.twoForSeq || rules.scoring.playFlush);
}

TEST_F(TypedRules, EachOptionFromItsBitOfTheRuleMask) {
  struct Case {
    RuleMask mask;  // added to a five-card game of 61
    bool GameRules::*option;
  } cases[] = {
      {8, &GameRules::oneToCrib},        {16, &GameRules::playTo31},       {512, &GameRules::elderPegs},
      {1024, &GameRules::restrictHeels}, {2048, &GameRules::restrictLast}, {8192, &GameRules::showFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ResetOptionSet();
    // 1 gives the five cards and 64 the game of 61; the case's own bit comes on top, so the first
    // mask is 73.
    ASSERT_TRUE(OnlinePrefsDecode(1 + 64 + c.mask));
    const GameRules rules = RulesInForce();
    EXPECT_EQ(rules.dealSize, 5);
    EXPECT_EQ(rules.pointsGoal, 61);
    EXPECT_TRUE(rules.*c.option);
  }
  ResetOptionSet();
  // Five bits go into one mask, which must yield the deal, the length and three scoring options
  // together.
  ASSERT_TRUE(OnlinePrefsDecode(4 + 16384 + 32768 + 65536 + 131072));
  const GameRules rules = RulesInForce();
  EXPECT_EQ(rules.dealSize, 7);
  EXPECT_EQ(rules.pointsGoal, 31);
  EXPECT_TRUE(rules.scoring.twentyFive && rules.scoring.twoForSeq && rules.scoring.playFlush);
  // The deal size is kept both in the rules and in their scoring part, and the two must agree.
  EXPECT_EQ(rules.scoring.dealSize, 7);
}

TEST_F(TypedRules, ConflictingFlagsReadAsTheGameAlwaysReadThem) {
  // The largest deal size flagged wins, and the shortest game; none at all
  // is five cards and no length.
  RuleSet flags;
  flags.Deal3 = -1, flags.Deal6 = -1, flags.Deal7 = 0;
  flags.Game61 = -1, flags.Game181 = -1, flags.Game121 = 0;
  EXPECT_EQ(GameRulesOf(flags).dealSize, 6);
  EXPECT_EQ(GameRulesOf(flags).pointsGoal, 61);
  // Deal7 and Game121 are still 0 from above, so clearing these leaves none of the six flags set.
  flags.Deal3 = flags.Deal6 = 0;
  flags.Game61 = flags.Game181 = 0;
  EXPECT_EQ(GameRulesOf(flags).dealSize, 5);
  EXPECT_EQ(GameRulesOf(flags).pointsGoal, 0);
}

}  // namespace
