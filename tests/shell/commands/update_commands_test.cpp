// Check For Updates starts the update manager for this game; the old
// installer files of the download folder are counted, shown and deleted; the
// preferences are restored from the safe-mode backup or reset.

#include "shell/commands/update_commands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/settings_state.h"
#include "platform/desktop/music_device.h"
#include "records/records_state.h"
#include "shell/app/dialog_form.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"
#include "tests/shell/commands/commands_support.h"
#include "tests/support/audio_fakes.h"
#include "tests/support/keyboard_walk.h"

namespace {

using UpdateCommands = CommandsTest;

// A stand-in update manager beside the game that records how it was started.
QString InstallUpdaterStandin(const QString& bin, const QString& record) {
  QDir().mkpath(bin);
  const QString program = bin + "/updater";
  QFile script(program);
  script.open(QIODevice::WriteOnly);
  // The script writes its working directory and then each argument on a line of its own. It writes
  // to a .tmp file and renames it, so a reader waiting for the record never finds it half written.
  script.write(("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + record + ".tmp'\nmv '" + record +
                ".tmp' '" + record + "'\n")
                   .toUtf8());
  script.close();
  // Without the execute permission the script could not be started.
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return program;
}

// Looks for the record every 20 ms for up to 10 seconds. The result is the working directory
// followed by the arguments, or an empty list if the record never came.
QStringList WaitForRecord(const QString& record) {
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(record) && t.elapsed() < 10000) QThread::msleep(20);
  QFile f(record);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The last line ends in a newline, so the empty piece after it is skipped; an empty argument
  // would be dropped as well.
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST_F(UpdateCommands, CheckForUpdatesStartsTheUpdateManagerForThisGame) {
  const QString record = root() + "/started.txt";
  InstallUpdaterStandin(App.ProgramFolder, record);
  Choose("menuUpdater");
  // The program must run in the data folder and get the single argument "cb".
  EXPECT_EQ(WaitForRecord(record), (QStringList{App.AppDataFolder, "cb"}));
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(UpdateCommands, AnUncheckedCopyInTheDataFolderIsNeverStarted) {
  const QString record = root() + "/started.txt";
  InstallUpdaterStandin(App.ProgramFolder, record);
  // A copy that the update manager's own update did not put there.
  const QString planted = InstallUpdaterStandin(App.AppDataFolder, root() + "/planted.txt");
  // The copy keeps its execute permission under the new name, so it could run if it were chosen.
  QFile::rename(planted, App.AppDataFolder + "/updater.exe");
  Choose("menuUpdater");
  // Waiting for the right record comes first, so the start has happened by the time the other
  // record is looked for.
  EXPECT_EQ(WaitForRecord(record).value(1), "cb");
  EXPECT_FALSE(QFile::exists(root() + "/planted.txt"));
}

TEST_F(UpdateCommands, WithoutTheUpdateManagerTheCommandSaysSo) {
  Choose("menuUpdater");
  // TakeMessages gives each box as its title and text joined by "|".
  EXPECT_EQ(TakeMessages(), QStringList{"Duravozo Cannot Locate Program|Online Update is not installed."});
}

TEST_F(UpdateCommands, TheOldInstallFilesAreCountedWithTheirSize) {
  struct Case {
    QList<int> sizes;
    QString caption;  // "" hidden
  };
  // Sizes are summed and rounded in units of 1024: 1000000 bytes are 976.6 KB and show as 977KB,
  // and 5000000 are 4.77 MB and show as 5MB. 1023500 bytes are 999.5 KB, which would round to
  // 1000, so the caption goes over to 1MB.
  const QList<Case> cases = {
      {{700000, 300000}, "Manage Old Install Files (977KB)"},
      {{5000000}, "Manage Old Install Files (5MB)"},
      {{1023500}, "Manage Old Install Files (1MB)"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Empties the folder so that files of the previous case are not counted again.
    QDir(App.AppDataFolder + "/Downloads").removeRecursively();
    QDir().mkpath(App.AppDataFolder + "/Downloads");
    // Even numbers become .exe and odd ones .msi, so the first case covers both kinds.
    for (int i = 0; i < c.sizes.size(); ++i)
      touch(App.AppDataFolder + QString("/Downloads/item%1.%2").arg(i).arg(i % 2 ? "msi" : "exe"),
            QByteArray(c.sizes[i], 'x'));
    // Lies in the folder in each case and must add nothing to the count or the size.
    touch(App.AppDataFolder + "/Downloads/notes.txt", "not an installer");
    // The call returns the number of installer files and also sets the caption and visibility of
    // the menu item.
    EXPECT_EQ(DownloadAdmin(1), c.sizes.size());
    EXPECT_EQ(MenuItem("menuoldinstall")->isVisible(), !c.caption.isEmpty()) << c.caption.toStdString();
    if (!c.caption.isEmpty()) {
      EXPECT_EQ(ItemCaption("menuoldinstall"), c.caption);
    }
  }
}

TEST_F(UpdateCommands, DeleteAllReportsTheCountAndHidesTheItem) {
  QDir().mkpath(App.AppDataFolder + "/Downloads");
  touch(App.AppDataFolder + "/Downloads/a.exe", QByteArray(700000, 'x'));
  touch(App.AppDataFolder + "/Downloads/b.msi", QByteArray(300000, 'x'));
  // Brings the menu item up to date with the two files before it is chosen.
  DownloadAdmin(1);
  // The answer to the first box that deletes the files, as the second box and the emptied folder
  // show.
  messageAnswer = 3;
  Choose("menuoldinstall");
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(
      shown[0].startsWith("Online Update Install Files|There are 2 old installation files in your Larkmoor "
                          "Games\r\ndownload filefolder.  They occupy approximately 977KB."));
  EXPECT_EQ(shown[1], "Install Files Deleted|2 files deleted.");
  EXPECT_TRUE(QDir(App.AppDataFolder + "/Downloads").entryList({"*.exe", "*.msi"}, QDir::Files).isEmpty());
  EXPECT_FALSE(MenuItem("menuoldinstall")->isVisible());
}

TEST_F(UpdateCommands, RestoringThePreSafePreferencesKeepsSafeModeAndClearsTheBackupMark) {
  LayTable();
  Records.PlayerName = "Anna";
  // The player's own value is 1 and the backup's is 4, so the result tells which of them was used.
  // The backup lies under the player's name with "-PreSafe" added.
  IniWrite("Anna", "OpponentSkill", 1, -999);
  IniWrite("Anna-PreSafe", "OpponentSkill", 4, -999);
  IniWrite("Anna-PreSafe", "PreSafeActive", 1, -999);
  Settings.SafeMode = true;
  messageAnswer = 1;
  Choose("menusaferestore");
  EXPECT_EQ(Options.OpponentSkill, 4);
  EXPECT_EQ(IniReadInteger("Anna", "OpponentSkill", -1), 4) << "stored under the player's key";
  // Clearing the mark is what takes the restore item off the menu.
  EXPECT_EQ(IniReadInteger("Anna-PreSafe", "PreSafeActive", -1), 0);
  EXPECT_TRUE(Settings.SafeMode);
  EXPECT_FALSE(MenuItem("menusaferestore")->isVisible());
  // The flag must be down again once the command is finished.
  EXPECT_FALSE(Settings.PrefsReloading);
}

TEST_F(UpdateCommands, ResettingThePreferencesLeavesTheBackupAlone) {
  LayTable();
  Records.PlayerName = "Anna";
  IniWrite("Anna", "OpponentSkill", 1, -999);
  IniWrite("Anna-PreSafe", "PreSafeActive", 1, -999);
  messageAnswer = 2;  // No: nothing changes
  Choose("menuregreset");
  // The stored value of 1 shows that the refused reset wrote nothing.
  EXPECT_EQ(IniReadInteger("Anna", "OpponentSkill", -1), 1);
  messageAnswer = 1;
  Choose("menuregreset");
  // A newly built OptionSet holds the default values, so the test need not repeat the number.
  const OptionSet defaults;
  EXPECT_EQ(Options.OpponentSkill, defaults.OpponentSkill);
  EXPECT_EQ(IniReadInteger("Anna-PreSafe", "PreSafeActive", -1), 1);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the music tests a suite name of their own.
class MusicStatus : public UpdateCommands {};

TEST_F(MusicStatus, TheBoxTellsTheTrackAndHowFarItHasPlayed) {
  // The cast is unchecked and relies on the fixture having installed the fake device. Through it
  // the test can set the playing position by hand.
  auto& device = static_cast<FakeMusicDevice&>(platform::CurrentMusicDevice());
  const QString one = touch(root() + "/music/reel.mid");
  Options.MusicEnabled = -1;
  // Method 2 is the one the box calls "Cycle Play".
  Options.MusicPlayMethod = 2;
  StartMusic(one);
  device.position = device.length / 2;  // 180 s track, half played
  clickmenuMusicNowPlaying();
  EXPECT_EQ(TakeMessages(), QStringList{"Music Status|Folder: " + root() +
                                        "/music\n\nMode:  Cycle Play\n\n\nFile:      "
                                        "reel.mid\n\nPlaying: 50% of 3 min 0 sec"});

  touch(root() + "/music/other.mid");
  // Pausing changes only the word before the figures; the position stays at 50%.
  PauseMusic();
  clickmenuMusicNowPlaying();
  EXPECT_TRUE(TakeMessages().value(0).endsWith("Paused: 50% of 3 min 0 sec"));
}

// "Music Status" is offered in the View menu and the pop-up menu only while a
// track plays; a track that cannot be played offers nothing.
TEST_F(MusicStatus, TheMenuItemsFollowTheMusic) {
  const QString one = touch(root() + "/music/reel.mid");
  Options.MusicEnabled = -1;
  // Stops the test if the pop-up item does not exist, since it is used through a pointer below.
  ASSERT_NE(MenuItem("menuPopPlaying"), nullptr);
  EXPECT_FALSE(ItemEnabled("menuMusicNowPlaying"));
  EXPECT_FALSE(MenuItem("menuPopPlaying")->isVisible());

  StartMusic(one);
  EXPECT_TRUE(ItemEnabled("menuMusicNowPlaying"));
  EXPECT_TRUE(MenuItem("menuPopPlaying")->isVisible());

  StopMusic();
  EXPECT_FALSE(ItemEnabled("menuMusicNowPlaying"));
  EXPECT_FALSE(MenuItem("menuPopPlaying")->isVisible());

  // Follows a stop, so both items are off already and the failed start must not switch them on.
  StartMusic(root() + "/music/missing.mid");
  EXPECT_FALSE(ItemEnabled("menuMusicNowPlaying"));
  EXPECT_FALSE(MenuItem("menuPopPlaying")->isVisible());
}

// The box's "Skip" plays the next track and the box stays: it is no way
// out. Escape and the desktop's close (the title bar's button) leave the box
// through OK, the track playing on.
TEST_F(MusicStatus, EscapeAndTheTitleBarsCloseLeaveTheBoxWithoutSkippingTheTrack) {
  const QString one = touch(root() + "/music/reel.mid");
  touch(root() + "/music/other.mid");
  Options.MusicEnabled = -1;
  // With two tracks in cycle play a skip would go to the other file, which the last check would
  // notice.
  Options.MusicPlayMethod = 2;
  enum class Way { Escape, Close };
  for (const Way way : {Way::Escape, Way::Close}) {
    SCOPED_TRACE(way == Way::Escape ? "Escape" : "the close");
    StartMusic(one);
    // Removes the automatic answer, so the real box opens and can be handled by key or close.
    SetMessageResponder({});
    bool skipShown = false, stillOpen = false;
    QTimer poll;
    // clickmenuMusicNowPlaying does not return until the box is closed, so the timer has to act on
    // the box from inside that call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Dialog* box = CurrentDialog();
      // Tries again at the next tick until the box is on screen and its button words are active.
      if (!box || !box->isVisible() || !Audio.ButtonWordsActive) return;
      // Stopped before the box is touched, so the steps below run only once.
      poll.stop();
      skipShown = box->Command1[0]->isVisible() && box->Command1[0]->text() == "Skip";
      if (way == Way::Escape)
        PressKey(box, Qt::Key_Escape);
      else
        box->close();
      // Read straight after the key or the close. If the box is still there, the Return below
      // closes it, so the test fails instead of hanging.
      stillOpen = box->isVisible() && !box->Unloaded();
      if (stillOpen) PressKey(box, Qt::Key_Return);  // OK has the focus
    });
    poll.start(1);
    clickmenuMusicNowPlaying();
    EXPECT_TRUE(skipShown);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(Audio.CurrentMusicFile.toStdString(), one.toStdString()) << "the track was skipped";
  }
}

}  // namespace
