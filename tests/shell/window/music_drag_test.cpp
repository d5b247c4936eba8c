// Background music whose track ends while the player drags a card: the next
// track waits until the card is let go, and then follows within a moment.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

#include "foundation/settings/option_set.h"
#include "support/audio_fakes.h"
#include "table/audio/audio_state.h"
#include "table/cards/flying_card.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

class MusicWhileDragging : public PointerTest {
 protected:
  static FakeMusicDevice& Device() { return dynamic_cast<FakeMusicDevice&>(platform::CurrentMusicDevice()); }
  // Pumps events until the condition holds; false when it did not within the bound.
  static bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
  }
};

TEST_F(MusicWhileDragging, TheNextTrackWaitsForTheCardToBeLetGo) {
  const QString first = touch(root() + "/music/a.mid", "MThd");
  const QString second = touch(root() + "/music/b.mid", "MThd");
  Options.MusicEnabled = -1;
  Options.Music = first;
  Options.MusicPlayMethod = 2;
  Device().length = 300;
  Throwing();
  Hand({Card(1, 5), Card(2, 6), Card(3, 10), Card(4, 12), Card(1, 1), Card(2, 2)});
  StartMusic(first);
  ASSERT_EQ(Audio.CurrentMusicFile, first);

  const QPoint start = SlotPoint(3);
  Press(start);
  MoveHeld(start + QPoint(20, -10));
  ASSERT_TRUE(FloatCardVisible()) << "the card is in the player's hand";
  Device().position = Device().length;  // the track is over
  Device().ended = true;
  // The tick at the track's end finds the card lifted and looks again shortly.
  EXPECT_TRUE(WaitFor([] { return MusicTimerInterval() == 150; })) << MusicTimerInterval();
  EXPECT_EQ(Audio.CurrentMusicFile, first) << "no switch while the card is held";
  MoveHeld(start + QPoint(30, -12));
  EXPECT_EQ(Audio.CurrentMusicFile, first);

  Release(start + QPoint(30, -12));
  ASSERT_FALSE(FloatCardVisible());
  EXPECT_TRUE(WaitFor([&] { return Audio.CurrentMusicFile == second; }, 2000)) << "the next track follows";
  StopMusic();
}

}  // namespace
