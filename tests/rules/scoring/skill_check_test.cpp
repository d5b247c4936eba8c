// The computer's one deterministic check of whether it decides well.

#include "foundation/app/app_state.h"
#include "tests/rules/scoring/scoring_support.h"

#include <vector>

namespace {

// Checks the number sequence behind NotStupid. A call moves the counter on, adds 3 × counter + 5 ×
// game + 7 × round + 11 × turn to the running value, brings the result into 1 to 1000 and compares
// it with the band of the skill in force. The setup makes game and round 1 and the turn 0, so a
// step is 12 + 3 × counter.
class SkillCheck : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    Game.RoundPhase = kPhaseThrow;  // turn 0
  }

  // The answers at every level to the next check, all made from the same state.
  static std::vector<bool> AnswersAtEachLevel() {
    // Value and counter are put back before each level, so the six answers belong to the same
    // check. After the loop the sequence stands one step further, not six, and a second call gives
    // the answers to the following check.
    const std::int32_t value = Scoring.SkillCheckValue;
    const std::int16_t counter = Scoring.SkillCheckCounter;
    std::vector<bool> out;
    for (int skill = 0; skill <= 5; ++skill) {
      Scoring.SkillCheckValue = value;
      Scoring.SkillCheckCounter = counter;
      Scoring.SkillInForce = static_cast<std::int16_t>(skill);
      out.push_back(NotStupid(2));
    }
    return out;
  }
};

// With 15 the three lowest levels fail. The second check uses counter 2, hence the 6, and its 33
// lies inside the band of level 2.
TEST_F(SkillCheck, TheFirstChecksAfterStart) {
  // 3 × 1 + 5 × 1 + 7 × 1 + 11 × 0 = 15: below Standard's band.
  EXPECT_EQ(AnswersAtEachLevel(), std::vector<bool>({false, false, false, true, true, true}));
  EXPECT_EQ(Scoring.SkillCheckCounter, 1);
  EXPECT_EQ(Scoring.SkillCheckValue, 15);
  // 15 + 6 + 5 + 7 = 33.
  EXPECT_EQ(AnswersAtEachLevel(), std::vector<bool>({false, false, true, true, true, true}));
  EXPECT_EQ(Scoring.SkillCheckValue, 33);
}

// Three cards played make turn 3, so 11 × 3 = 33 is added. The second call reaches 48 + 6 + 5 + 7
// + 1100 = 1166, which comes down to 166.
TEST_F(SkillCheck, TheTurnCountsElevenTimes) {
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 3;
  Scoring.SkillInForce = 5;
  NotStupid(1);
  EXPECT_EQ(Scoring.SkillCheckValue, 3 + 5 + 7 + 33);
  Game.RoundPhase = kPhaseShow;
  Game.ShowingCrib = kPlayerSide;  // turn 100
  NotStupid(1);
  EXPECT_EQ(Scoring.SkillCheckValue, (48 + 6 + 5 + 7 + 1100 - 1) % 1000 + 1);
}

// The cases sit on both edges of each band: level 0 passes from 251 to 749, level 1 from 51 to
// 949, level 2 from 16 to 984, level 3 from 7 to 993, level 4 from 2 to 998, and level 5 over the
// whole range.
TEST_F(SkillCheck, TheBandsOfEachLevel) {
  struct Case {
    int value;  // the value the next check reaches
    std::vector<bool> answers;
  } cases[] = {
      {1, {false, false, false, false, false, true}},    {2, {false, false, false, false, true, true}},
      {6, {false, false, false, false, true, true}},     {7, {false, false, false, true, true, true}},
      {15, {false, false, false, true, true, true}},     {16, {false, false, true, true, true, true}},
      {50, {false, false, true, true, true, true}},      {51, {false, true, true, true, true, true}},
      {250, {false, true, true, true, true, true}},      {251, {true, true, true, true, true, true}},
      {749, {true, true, true, true, true, true}},       {750, {false, true, true, true, true, true}},
      {949, {false, true, true, true, true, true}},      {950, {false, false, true, true, true, true}},
      {984, {false, false, true, true, true, true}},     {985, {false, false, false, true, true, true}},
      {993, {false, false, false, true, true, true}},    {994, {false, false, false, false, true, true}},
      {998, {false, false, false, false, true, true}},   {999, {false, false, false, false, false, true}},
      {1000, {false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Scoring.SkillCheckCounter = 0;           // the next counter is 1
    // The start may be negative: for a target of 1 it is -14, and the step of 15 lands on 1.
    Scoring.SkillCheckValue = c.value - 15;  // + 3 + 5 + 7
    EXPECT_EQ(AnswersAtEachLevel(), c.answers);
    EXPECT_EQ(Scoring.SkillCheckValue, c.value);
  }
}

// A multiple of 1000 becomes 1000 and not 0, so the value stays within 1 to 1000: 2000 gives 1000,
// and 1001 gives 1.
TEST_F(SkillCheck, WholeThousandsComeOffAndLeaveAThousand) {
  Scoring.SkillCheckCounter = 0;
  Scoring.SkillCheckValue = 1985;  // + 15 makes 2000
  EXPECT_EQ(AnswersAtEachLevel(), std::vector<bool>({false, false, false, false, false, true}));
  EXPECT_EQ(Scoring.SkillCheckValue, 1000);

  Scoring.SkillCheckValue = 986;  // + 15 makes 1001
  Scoring.SkillCheckCounter = 0;
  Scoring.SkillInForce = 0;
  NotStupid(2);
  EXPECT_EQ(Scoring.SkillCheckValue, 1);
}

TEST_F(SkillCheck, TheCounterRunsOneToTen) {
  Scoring.SkillInForce = 5;
  std::vector<int> counters;
  for (int call = 1; call <= 12; ++call) {
    NotStupid(2);
    counters.push_back(Scoring.SkillCheckCounter);
  }
  EXPECT_EQ(counters, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

// The value moves even when the level is unknown, so one odd level does not shift the checks that
// follow. A step here is at most 12 + 30 = 42, so the value cannot come round to where it was.
TEST_F(SkillCheck, ALevelOutsideTheScaleNeverPassesYetMovesTheSequence) {
  for (int skill : {-1, 6, 99}) {
    SCOPED_TRACE(skill);
    Scoring.SkillInForce = static_cast<std::int16_t>(skill);
    const std::int32_t before = Scoring.SkillCheckValue;
    EXPECT_FALSE(NotStupid(2));
    EXPECT_NE(Scoring.SkillCheckValue, before);
  }
}

TEST_F(SkillCheck, TheSameCallsGiveTheSameAnswers) {
  auto run = [] {
    std::vector<bool> answers;
    for (int call = 0; call < 200; ++call) {
      Scoring.SkillInForce = static_cast<std::int16_t>(call % 6);
      // The round is set from the call number, so a second run does not depend on the round the
      // first one ended with; the scoring reset supplies the starting value and counter.
      Game.RoundNumber = static_cast<std::int16_t>(1 + call / 50);
      answers.push_back(NotStupid(call % 2 + 1));
    }
    return answers;
  };
  const std::vector<bool> first = run();
  ResetScoringState();
  EXPECT_EQ(run(), first);
}

TEST_F(SkillCheck, LargeGameAndRoundNumbersAreNoFailure) {
  App.ContinueMode = true;
  Game.GameNumber = 7000;
  Game.RoundNumber = 5000;
  Scoring.SkillInForce = 3;
  Scoring.SkillCheckCounter = 0;
  Scoring.SkillCheckValue = 0;
  // 3 + 35000 + 35000 = 70003, which comes down to 3.
  EXPECT_FALSE(NotStupid(2));
  // The products of 35000 exceed a 16-bit number, so the sum needs wider arithmetic. The result 3
  // lies below level 3's band, which starts at 7. The next check gives 3 + 6 + 70000, so 9, and
  // level 5 passes without an error box.
  EXPECT_EQ(Scoring.SkillCheckValue, 3);
  Scoring.SkillInForce = 5;
  EXPECT_TRUE(NotStupid(2));
  EXPECT_TRUE(systemBoxes.isEmpty());
}

}  // namespace
