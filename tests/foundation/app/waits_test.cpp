/*
 * Exercises the waits, the clock reading and the event pump against a clock that the tests move
 * themselves. The fixture installs a tick source, so the length of a wait is the difference in
 * `now` before and after it, and `readings` shows whether the clock was looked at. What should end
 * a wait early is queued as a timer and takes effect when the wait pumps events. One test goes
 * back to the real clock to see that a wait sleeps, and the last ones cover what is done when the
 * busy state ends.
 */
#include "foundation/app/waits.h"

#include <QElapsedTimer>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/commands_state.h"
#include "table/audio/audio_state.h"
#include "tests/support/test_support.h"

namespace {

// A clock the test moves: each reading advances it by `step` milliseconds.
class Waits : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::SetTickSource([this] {
      // The step is added before the value is returned, so from 1000 with step 1 the first reading
      // is 1001.
      now += step;
      ++readings;
      return now;
    });
  }
  std::uint32_t now = 1000;
  std::uint32_t step = 1;
  int readings = 0;
};

TEST_F(Waits, ElapsedTimeIsRightAcrossTheCountersWrap) {
  // Each start lies 16 ticks before a boundary, the sign bit and the wrap to zero. Adding 40
  // crosses it, to 0x80000018 and 0x18.
  for (std::uint32_t start : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(start);
    now = start;
    step = 0;
    // The call with 1 marks the start and gives 0, the call with 2 gives the time since that mark.
    // Step 0 keeps the readings themselves from adding to it.
    EXPECT_EQ(ElapsedTime(1), 0);
    now += 40;
    EXPECT_EQ(ElapsedTime(2), 40);
  }
}

TEST_F(Waits, ReadingTheClockLetsNoEventRun) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  ElapsedTime(1);
  ElapsedTime(2);
  EXPECT_FALSE(ran) << "a clock read ran a pending event";
  EXPECT_FALSE(App.InDoEvents);
  GoDoEvents();
  EXPECT_TRUE(ran) << "the pump runs what the clock read left pending";
}

TEST_F(Waits, ForceWaitLastsMoreThanItsTime) {
  step = 1;
  const std::uint32_t begin = now;
  ForceWait(20);
  // The unsigned difference stays right across a wrap. Ending at exactly 20 would fail, and the
  // upper bound leaves room for several readings in a pass.
  EXPECT_GT(now - begin, 20u);
  EXPECT_LT(now - begin, 40u);
}

TEST_F(Waits, WaitAMomentSkipsWithoutPumping) {
  struct Case {
    const char* what;
    int ms;
    std::function<void()> set;
  } cases[] = {
      {"zero ms", 0, [] {}},
      {"skip request", 500, [] { App.SkipNextWait = true; }},
      {"automatic play stopping", 500, [] { App.AutoPlayStopping = true; }},
      {"quick automatic play", 500, [] { Scoring.AutoPlayActive = Scoring.AutoPlayQuickly = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllState();
    // Zeroed after the reset, so that the count covers WaitAMoment alone.
    readings = 0;
    c.set();
    WaitAMoment(c.ms);
    EXPECT_EQ(readings, 0);
    EXPECT_FALSE(App.SkipNextWait) << "the request is consumed";
  }
}

TEST_F(Waits, TheTutorialRunningAheadWaitsOnlyBriefly) {
  Scoring.TutorialMode = Scoring.StepRunAhead = true;
  const std::uint32_t begin = now;
  WaitAMoment(2000);
  EXPECT_LT(now - begin, 200u);
  Scoring.TutorialMode = false;  // AutoStep running ahead waits the full time
  const std::uint32_t again = now;
  WaitAMoment(300);
  EXPECT_GT(now - again, 300u);
}

TEST_F(Waits, StoppingAutomaticPlayEndsARunningWait) {
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = Scoring.AutoPlayLoop = true;
  // The timer can fire only when ForceWait pumps, so the flag is cleared from inside the wait.
  QTimer::singleShot(0, [] { Scoring.AutoPlayLoop = false; });
  const std::uint32_t begin = now;
  ForceWait(1000);
  EXPECT_LT(now - begin, 100u) << "the wait ended at the stop, not at its time";
}

TEST_F(Waits, OnTheRealClockAWaitSleepsUntilAnEventOrItsTime) {
  platform::SetTickSource({});
  QElapsedTimer clock;
  clock.start();
  const long before = ThreadWakeUps();
  ASSERT_GE(before, 0);
  ForceWait(300);
  EXPECT_GE(clock.elapsed(), 300);
  // A wait that polls every half millisecond wakes some 600 times here.
  EXPECT_LT(ThreadWakeUps() - before, 40) << "the wait did not sleep between its passes";

  // What ends a wait early arrives as an event, and ends the sleep with it.
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = Scoring.AutoPlayLoop = true;
  QTimer::singleShot(50, [] { Scoring.AutoPlayLoop = false; });
  clock.restart();
  ForceWait(5000);
  EXPECT_LT(clock.elapsed(), 2500) << "the stop did not end the wait";
}

TEST_F(Waits, InDoEventsStaysSetWhileAnOuterPassRuns) {
  bool innerSaw = false, outerAfterInner = false;
  QTimer::singleShot(0, [&] {
    GoDoEvents();  // a nested pass
    innerSaw = App.InDoEvents;
    outerAfterInner = App.InDoEvents;
  });
  GoDoEvents();
  EXPECT_TRUE(innerSaw);
  EXPECT_TRUE(outerAfterInner) << "the nested pass must not clear the outer pass's flag";
  EXPECT_FALSE(App.InDoEvents);
}

TEST_F(Waits, WaitForSilenceEndsAtItsLimit) {
  Audio.CurrentSoundKind = kSoundSapi5;
  Audio.SAPI5Speaking = true;  // an engine that never says it is done
  // A reading moves the clock a whole second, so the limit passes after about kQuietLimitMs / 1000
  // readings. The 3 leaves room for a few more around the loop.
  step = 1000;
  WaitForSilence();
  EXPECT_TRUE(Audio.SAPI5Speaking);
  EXPECT_EQ(Audio.CurrentSoundKind, kSoundNone);
  EXPECT_LE(readings, kQuietLimitMs / 1000 + 3);
}

TEST_F(Waits, ClearMustWaitCarriesOutADeferredDrop) {
  Game.MustWait = Commands.MenuBusy = true;
  LoopbackPeer peer;
  Online.DropPending = 1;
  Online.OnlineGame = true;
  ClearMustWait();
  EXPECT_TRUE(peer.Received().contains("~M8/EX=OK"));
  EXPECT_EQ(Online.DropPending, 0);
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_FALSE(Game.MustWait);
  EXPECT_FALSE(Commands.MenuBusy);
}

TEST_F(Waits, ClearMustWaitDuringAutomaticPlayLeavesTheBusyState) {
  Game.MustWait = Commands.MenuBusy = true;
  Scoring.AutoPlayActive = true;
  LoopbackPeer peer;
  Online.DropPending = 1;  // not online: nothing is sent, the link still drops
  ClearMustWait();
  EXPECT_TRUE(peer.Received().isEmpty());
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_TRUE(Game.MustWait);
  EXPECT_TRUE(Commands.MenuBusy);
}

TEST_F(Waits, TheDoubleClickAdviceComesAtTheFourthAndEveryFiftyFourthAfter) {
  QList<int> shownAt;
  for (int i = 1; i <= 120; ++i) {
    const qsizetype before = messages.size();
    TrapDoubleClick();
    if (messages.size() > before) shownAt << i;
  }
  // 4 + 54 is 58 and 58 + 54 is 112; the next would be 166, past the 120 calls made.
  EXPECT_EQ(shownAt, (QList<int>{4, 58, 112}));
  EXPECT_EQ(messages[0], QString("Duravozo Advisory|") + kDoubleClickAdvice);
}

}  // namespace
