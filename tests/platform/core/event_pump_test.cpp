// The waits of the game sleep in the event loop instead of spinning.

#include "platform/core/event_pump.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

namespace {

TEST(EventPump, AWaitWithNothingToDoSleepsUntilItsDeadline) {
  QElapsedTimer clock;
  clock.start();
  int passes = 0;
  while (clock.elapsed() < 300) {
    platform::WaitForEvents(100);
    ++passes;
  }
  // A spinning wait makes thousands of passes in that time.
  EXPECT_LE(passes, 20);
}

TEST(EventPump, AnEventEndsTheWaitAtOnce) {
  bool handled = false;
  QTimer::singleShot(20, [&] { handled = true; });
  QElapsedTimer clock;
  clock.start();
  for (int pass = 0; pass < 50 && !handled; ++pass) platform::WaitForEvents(5000);
  EXPECT_TRUE(handled);
  EXPECT_LT(clock.elapsed(), 2500) << "the wait slept past the event";
}

}  // namespace
