/*
 * Runs EndProgram for a loaded player, in safe mode, without a player and while speech is still
 * going, then reads the outcome from the shared state and the stored settings. The player's name
 * and options have to be set before the call, because EndProgram saves what is in force and then
 * replaces the name with a marker.
 */
#include "foundation/app/ending.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "shell/app/entry.h"
#include "table/audio/audio_state.h"
#include "tests/support/test_support.h"

#include <QTimer>

namespace {

class OrderlyEnd : public GameTest {
 protected:
  static QString Stored(const QString& section, const QString& name) {
    // The default of "(none)" tells a value that was not written from one stored as 0 or as an
    // empty string.
    return RegistryRead(ResolveSection(kAppName, section), name, "(none)").toString();
  }
};

TEST_F(OrderlyEnd, ALoadedPlayerGetsTheBackupAndEverythingEndsInOrder) {
  Records.PlayerName = "Andy";
  Options.OpponentSkill = 4;  // the backup is a full save of the preferences in force
  LoopbackPeer peer;
  Online.OnlineGame = true;
  EndProgram();
  EXPECT_TRUE(App.AccessClosed);
  EXPECT_EQ(Records.PlayerName, "!!!Finishing!!!");
  EXPECT_TRUE(App.ShuttingDown);
  EXPECT_TRUE(App.ShutdownComplete);
  EXPECT_TRUE(peer.Received().contains("~M8/EX=OK")) << "the peer is told before the link closes";
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_EQ(Stored("Andy", "LastMainLeft"), "-1") << "no main window: no place on screen";
  EXPECT_EQ(Stored("Andy-PreSafe", "OpponentSkill"), "4");
  EXPECT_EQ(Stored("Andy-PreSafe", "PreSafeActive"), "0");

  // A second call writes nothing more for the player.
  Options.OpponentSkill = 5;
  // The skill changed between the two calls, so a second backup would show up as 5 instead of 4.
  EndProgram();
  EXPECT_EQ(Stored("Andy-PreSafe", "OpponentSkill"), "4");
}

TEST_F(OrderlyEnd, NoBackupInSafeModeAndNothingWithoutAPlayer) {
  Records.PlayerName = "Andy";
  Settings.SafeMode = true;
  EndProgram();
  EXPECT_EQ(Stored("Andy-PreSafe", "PreSafeActive"), "(none)");
  EXPECT_EQ(Stored("Andy", "LastMainLeft"), "-1");

  ResetAllState();
  Records.PlayerName = "";
  EndProgram();
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(OrderlyEnd, SoundInProgressIsAllowedToFinish) {
  Audio.CurrentSoundKind = kSoundSapi5;
  Audio.SAPI5Speaking = true;
  // The timer can fire just when events are processed, so EndProgram has to keep the event loop
  // running while it waits; otherwise the flag would stay set.
  QTimer::singleShot(20, [] { Audio.SAPI5Speaking = false; });
  EndProgram();
  EXPECT_FALSE(Audio.SAPI5Speaking);
  EXPECT_EQ(Audio.CurrentSoundKind, kSoundNone);
  EXPECT_TRUE(App.ShutdownComplete);
}

}  // namespace
