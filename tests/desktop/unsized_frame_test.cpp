// The game started on a desktop that is still putting its frame round the
// window just shown: the toolkit then reports a frame a pixel wide, smaller
// than the window inside it. The start must neither measure its card
// flights nor place its boxes by such a frame.

#include <gtest/gtest.h>

#include "tests/desktop/desktop_session.h"
#include "tests/desktop/unsized_frames.h"

namespace {

// The deck slides to its place as the start finishes, and the tip of the
// day follows. A flight timed against half of a frame a pixel wide took
// its time times the window's width: the start stood still for most of a
// minute with the deck at the table's corner, and nothing answered.
TEST(OnADesktopStillFraming, TheStartFinishesAndTheTipOfTheDayComesUp) {
  DesktopSession desktop(false, false);
  if (!desktop.Installed()) GTEST_SKIP() << "no desktop: " << desktop.Reason().toStdString();
  ASSERT_TRUE(desktop.Ready()) << desktop.Reason().toStdString();
  UnsizedFrames manager(desktop.Display());
  ASSERT_TRUE(manager.Ready()) << "another window manager runs on the display";
  DesktopGame game(desktop);
  game.Store("Duravozo\\Player", "ShowTipOfTheDay", -1);
  ASSERT_TRUE(game.Start(game.First()));
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return !desktop.ShownWindows("Duravozo - Tip Of The Day").isEmpty(); }))
      << "the start did not finish; shown: " << desktop.ShownWindows("Duravozo").join(", ").toStdString();
}

}  // namespace
