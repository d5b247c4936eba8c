#include "foundation/settings/safe_mode.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/app/save_trouble.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "tests/support/test_support.h"

namespace {

class SafeMode : public GameTest {};

TEST_F(SafeMode, TheAbnormalEndBoxFollowsTheExitMark) {
  struct Case {
    const char* what;
    const char* lastExitOK;  // nullptr: never stored
    bool dump, developer;
    bool boxShown, dumpLines;
  } cases[] = {
      {"first run", nullptr, false, false, false, false},
      {"orderly end", "-1", true, false, false, false},
      {"crash", "0", false, false, true, false},
      {"crash with an old dump", "0", true, false, true, false},
      {"closed by another program", "1", true, false, true, true},
      {"closed, no dump written", "1", false, false, true, false},
      {"any other number", "5", false, false, true, false},
      {"developer mode", "0", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IniDelete(kAppName);
    ResetSettingsState();
    messages.clear();
    if (c.lastExitOK) IniWriteString(kAppName, "LastExitOK", c.lastExitOK, "");
    QFile::remove(App.UserFilesFolder + "/lkrdump.txt");
    if (c.dump) touch(App.UserFilesFolder + "/lkrdump.txt");
    App.DeveloperMode = c.developer;
    CheckSafeMode();
    ASSERT_EQ(messages.size(), c.boxShown ? 1 : 0);
    if (c.boxShown) {
      EXPECT_TRUE(messages[0].startsWith("Duravozo - Abnormal Termination Detected|"));
      EXPECT_EQ(messages[0].contains("please attach file " + App.UserFilesFolder + "/lkrdump.txt)\n"), c.dumpLines);
    }
    EXPECT_FALSE(Settings.SafeMode) << "the default answer is Normal";
    EXPECT_EQ(RegistryRead(kAppName, "LastExitOK", "").toString(), "0");
  }
}

TEST_F(SafeMode, SafeSetsTheModeAndExplainsIt) {
  IniWrite(kAppName, "LastExitOK", 0, 99);
  messageAnswer = 2;
  CheckSafeMode();
  EXPECT_TRUE(Settings.SafeMode);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[1], "Duravozo - Safe Mode|" + SafeModeText());
}

TEST_F(SafeMode, QuitEndsAtOnceAndTheNextStartIsNormal) {
  IniWrite(kAppName, "LastExitOK", 0, 99);
  messageAnswer = 1;
  EXPECT_THROW(CheckSafeMode(), ProcessEnded);
  EXPECT_EQ(RegistryRead(kAppName, "LastExitOK", "").toString(), "-1");
  messages.clear();
  CheckSafeMode();
  EXPECT_TRUE(messages.isEmpty()) << "the box does not come back at every start";
}

// The orderly end cannot write its mark into the settings (the disk is
// full): the player is told at the end, and the next start does not take
// that end for a crash.
TEST_F(SafeMode, AnOrderlyEndThatCannotWriteItsMarkIsToldAndIsNoCrash) {
  static rlimit kept{};
  struct Case {
    const char* what;
    // Prepares the settings' folder; false (with why) where this machine
    // does not allow it.
    std::function<bool(const QString& folder, QString* why)> prepare;
    // From now on the settings file cannot be written; then it can again.
    std::function<void(const QString&folder)> fill, free, done;
  };
  const Case cases[] = {
      {"a full disk", [](const QString& folder, QString* why) { return SmallDisk::Mount(folder, 256, why); },
       [](const QString& folder) { SmallDisk::Fill(folder); }, [](const QString& folder) { SmallDisk::Free(folder); },
       [](const QString& folder) { SmallDisk::Unmount(folder); }},
      // Where no disk can be mounted (no root): a limit on the size of the
      // files this process writes fails the writes as a full disk does.
      {"a file size limit", [](const QString&, QString*) { return true; },
       [](const QString&) {
         ::signal(SIGXFSZ, SIG_IGN);
         ::getrlimit(RLIMIT_FSIZE, &kept);
         rlimit small = kept;
         small.rlim_cur = 16;
         ::setrlimit(RLIMIT_FSIZE, &small);
       },
       [](const QString&) { ::setrlimit(RLIMIT_FSIZE, &kept); }, [](const QString&) {}},
  };
  auto& store = platform::RegistryStore::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = root() + "/settings-" + QString(c.what).replace(' ', '-');
    QDir().mkpath(folder);
    QString why;
    if (!c.prepare(folder, &why)) {
      std::printf("%s: skipped, %s\n", c.what, qUtf8Printable(why));
      continue;
    }
    store.setFile(folder + "/registry.txt");
    messages.clear();
    // A run under way: its start marked it so.
    CheckSafeMode();
    ASSERT_EQ(RegistryRead(kAppName, "LastExitOK", "").toString(), "0");
    c.fill(folder);
    // During play the game's last saves went through, then its game and its
    // scoreboard could not be saved any more (the player was told then).
    ResetSaveTrouble();
    NoteResumePoint("Card Play 3, round 2 of game 1");
    const platform::WriteResult full{ENOSPC};
    TellSaveFailed("your game", folder + "/player.cbk", full, "test");
    TellSaveFailed("your scoreboard", folder + "/player.cbs", full, "test");
    ASSERT_EQ(messages.filter("Duravozo Cannot Save|").size(), 1);
    NoteOrderlyEnd(true);
    c.free(folder);
    const QStringList told = messages.filter("Duravozo Settings Not Saved|");
    ASSERT_EQ(told.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(told[0].contains("Your settings could not be saved (")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(store.file()));
    // The exit says what else was not saved, and where the next start resumes.
    EXPECT_TRUE(told[0].contains("Your game and your scoreboard could not be saved either.")) << told[0].toStdString();
    EXPECT_TRUE(
        told[0].contains("The next start resumes the game from its last save that went through:\r\n"
                         "Card Play 3, round 2 of game 1."))
        << told[0].toStdString();
    ResetSaveTrouble();
    // The next start reads the file afresh: no offer of safe mode.
    store.setFile(folder + "/registry.txt");
    EXPECT_EQ(RegistryRead(kAppName, "LastExitOK", "").toString(), "0") << "the mark did not reach the file";
    messages.clear();
    CheckSafeMode();
    EXPECT_TRUE(messages.filter("Abnormal Termination").isEmpty()) << messages.join("\n").toStdString();
    // A run that ends without a word after it is taken for a crash again.
    messages.clear();
    CheckSafeMode();
    EXPECT_EQ(messages.filter("Abnormal Termination").size(), 1) << messages.join("\n").toStdString();
    store.setFile(root() + "/config/registry.txt");
    c.done(folder);
  }
}

TEST_F(SafeMode, TheBoxTextIsTheSystemsOwn) {
  const QString text = AbnormalEndText(false);
  EXPECT_TRUE(text.startsWith("The previous run of Duravozo did not exit normally.\n\n"));
  EXPECT_TRUE(text.contains("\n           Select \"Normal\" to proceed with stored preferences, but if\n"));
  EXPECT_TRUE(
      text.endsWith("select \"Reset\" in the\r\nPreferences menu to return to the initial default preferences."));
}

TEST_F(SafeMode, TheExportGoesToItsFileAndTellsOnlyWhenAsked) {
  IniWriteString(kAppName, "LastPlayer", "Andy", "");
  IniWriteString(kAppName, "ForumPassword", "letmein", "");
  ExportReg(kExportForDiagnostic);
  const QByteArray diag = readAll(App.UserFilesFolder + "/cribdiag.tmp");
  EXPECT_TRUE(diag.contains("[HKEY_CURRENT_USER\\Software\\Larkmoor Games\\Duravozo]\r\n"));
  EXPECT_TRUE(diag.contains("\"LastPlayer\"=\"Andy\""));
  EXPECT_FALSE(diag.contains("letmein"));
  EXPECT_TRUE(messages.isEmpty());
  ExportReg(kExportBackup);
  EXPECT_TRUE(messages.isEmpty());
  ExportReg(kExportBackupAndTell);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Preference Backup|All Larkmoor Games preferences have been backed up to \r\n" +
                             App.UserFilesFolder + "/lkrprefs.reg.");
}

}  // namespace

namespace {

TEST_F(SafeMode, TheExportMasksEveryPlayersSecretsByNameAndWhereverTheyAppear) {
  RegistryWrite("Duravozo\\Bob", "PrivateServer", "ftp.example.org/forum:bob:Sekr1tWord");
  RegistryWrite("Duravozo\\Bob", "OnlineName", "my Sekr1tWord");
  RegistryWrite("Duravozo\\Ann", "ForumPassword", "An0ther");
  RegistryWrite("Duravozo\\Ann\\An0ther", "Shown", "1");
  RegistryWrite("Duravozo\\Cy", "PrivateServer", "/home/cy/forum");
  ExportReg(kExportForDiagnostic);
  const QString text = QString::fromUtf8(readAll(App.UserFilesFolder + "/cribdiag.tmp"));
  EXPECT_TRUE(text.contains("\"PrivateServer\"=\"ftp.example.org/forum:bob:***\"")) << text.toStdString();
  EXPECT_TRUE(text.contains("\"OnlineName\"=\"my ***\""));
  EXPECT_TRUE(text.contains("\"ForumPassword\"=\"***\""));
  EXPECT_TRUE(text.contains("\"PrivateServer\"=\"/home/cy/forum\"")) << "a folder forum has no password";
  EXPECT_FALSE(text.contains("Sekr1tWord"));
  EXPECT_FALSE(text.contains("An0ther"));
}

}  // namespace
