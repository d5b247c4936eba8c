// The main window's start-up run in this process: the speech-recognition
// guard, the AutoResume default, the resumed game and the second load.

#include "app/startup.h"

#include <QFile>

#include "app/app_state.h"
#include "app/entry.h"
#include "audio/audio_state.h"
#include "commands/commands_state.h"
#include "engine/game_state.h"
#include "platform/registry_store.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "settings/registry.h"
#include "tests/support/test_support.h"
#include "tests/window/started_game.h"
#include "window/main_form.h"

namespace {

// Runs the main window's start-up with prepared registry values, save files or state, and checks
// what it shows, stores and restores. A test puts its values in place first and then calls
// Start(), because the start-up reads them while it runs. The results are read back from the
// collected message boxes, the registry and the shared Game, Audio and Scoring state.
class WindowStart : public StartedGame {
 protected:
  static QString Stored(const QString& subkey, const QString& name) {
    return RegistryRead(subkey, name, "(none)").toString();
  }
  // Call it before Start(). The player.cbs file is the good one in both tests that use this, so
  // only the content given for player.cbk decides whether the resume works.
  void InstallSavedGame(const QByteArray& backup) {
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    touch(App.UserFilesFolder + "/player.cbs", readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbs"));
    touch(App.UserFilesFolder + "/player.cbk", backup);
  }
};

TEST_F(WindowStart, AStalledRecognizerCheckIsSkippedAndReportedOnce) {
  RegistryWrite("", "CheckSprec", 2);
  Start();
  // An assert, because the next checks index messages[0], which holds the box's title and text
  // joined by a bar.
  ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(
      messages[0].startsWith("Speech System Recognition Error|Your previous attempt to run this program "
                             "unexpectedly stalled\r\nwhile detecting speech recognition capabilities."));
  EXPECT_TRUE(messages[0].endsWith("detection check via the Admin menu."));
  // The value moves from 2 to 3 once the stall is reported; the next test starts from 3 and
  // expects no box.
  EXPECT_EQ(Stored("", "CheckSprec"), "3");
  EXPECT_FALSE(Audio.SpeechRecAvailable);
  EXPECT_TRUE(MenuItemVisible("menuspreccheck"));
  EXPECT_TRUE(MenuItemVisible("sepSpeechTraining"));
}

TEST_F(WindowStart, AReportedStallStaysSilent) {
  RegistryWrite("", "CheckSprec", 3);
  Start();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Stored("", "CheckSprec"), "3");
  EXPECT_TRUE(MenuItemVisible("menuspreccheck"));
}

TEST_F(WindowStart, AutoResumeNeverStoredFollowsTheLastPlayer) {
  Start();
  EXPECT_EQ(Stored("Duravozo", "AutoResume"), "0") << "no last player";
  EXPECT_EQ(Stored("", "RunState"), "2");
  EXPECT_FALSE(MenuItemVisible("menuspreccheck"));

  // A second load in the same run does nothing.
  QFile::remove(StartupLogPath());
  // The log was removed first, so finding it again would show that the start-up ran twice.
  form->Form_Load();
  EXPECT_FALSE(QFile::exists(StartupLogPath()));
}

TEST_F(WindowStart, AutoResumeWithALastPlayer) {
  // Only the name is stored, with no save files: the default goes by the name alone, -1 with one
  // and 0 without.
  RegistryWrite("Duravozo", "LastPlayer", "Andy");
  Start();
  EXPECT_EQ(Stored("Duravozo", "AutoResume"), "-1");
}

TEST_F(WindowStart, TheSavedGameIsResumed) {
  InstallSavedGame(readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbk"));
  Start();
  EXPECT_TRUE(Game.ResumedAtStart);
  EXPECT_EQ(Game.BackupRestoreResult, 0);
  EXPECT_FALSE(Game.NewGamePending);
  EXPECT_EQ(Game.RoundNumber, 5);
  EXPECT_EQ(Game.RoundPhase, kPhasePlay);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowStart, AnUnreadableSavedGameIsDroppedAndPlayWaitsForTheStart) {
  InstallSavedGame("not a backup\r\n");
  Start();
  EXPECT_FALSE(Game.ResumedAtStart);
  EXPECT_EQ(Game.BackupRestoreResult, 2);
  // The bad backup is deleted, while a new game is left pending.
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/player.cbk"));
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowStart, AMugginsClaimLeftOpenIsOfferedForCancelling) {
  Scoring.ClaimingMuggins = true;  // as a game saved during the claim restores it
  // Set before Start(), since the box is answered during the start-up; 2 stands for No.
  messageAnswer = 2;
  Start();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Processing Muggins|You were claiming Muggins.\r\n\r\nDo you wish to cancel this claim?");
  EXPECT_TRUE(Scoring.ClaimingMuggins) << "No keeps the claim";
}

}  // namespace
