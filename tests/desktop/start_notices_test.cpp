// What the start has to tell the player is told over the game's window on a
// real desktop: with spoken commands on and no microphone, the window is on
// the screen before the box that says so.

#include <gtest/gtest.h>

#include "foundation/app/app_state.h"
#include "platform/desktop/speech_recognizer.h"
#include "tests/desktop/desktop_session.h"

namespace {

// A start that loads the speech model may take a while on a busy machine.
constexpr int kStartMs = 60000;

TEST(StartOnADesktop, WithoutAMicrophoneTheWindowIsShownBeforeTheNoticeThatSaysSo) {
  DesktopSession desktop;
  if (!desktop.Ready()) GTEST_SKIP() << "no desktop with a window manager: " << desktop.Reason().toStdString();
  if (platform::RecognizerModelFolder().isEmpty()) GTEST_SKIP() << "the US English speech model is not installed";
  DesktopGame game(desktop);
  game.Store("Duravozo\\Player", "SpeechRecBeta", -1);
  // The game is pointed at a sound server that is not there: it finds no microphone.
  game.SetEnvironment("PULSE_SERVER", "unix:" + game.Home() + "/no-sound-server");
  ASSERT_TRUE(game.Start(game.First()));

  QString notice;
  ASSERT_TRUE(DesktopSession::WaitFor(
      [&] {
        notice = desktop.ShownWindows("Speech Recognition").value(0);
        return !notice.isEmpty() || game.First().state() == QProcess::NotRunning;
      },
      kStartMs));
  ASSERT_FALSE(notice.isEmpty()) << "the notice is shown";
  EXPECT_FALSE(desktop.ShownWindows(kMainTitle).isEmpty()) << "the game's window is on the screen under the notice";

  // The player answers it, and the start goes on to the table.
  desktop.Run("xdotool", {"windowactivate", "--sync", notice, "key", "--clearmodifiers", "Return"});
  EXPECT_TRUE(game.Running());
  EXPECT_TRUE(desktop.ShownWindows("Speech Recognition").isEmpty());
  EXPECT_FALSE(desktop.ShownWindows(kMainTitle).isEmpty());
}

}  // namespace
