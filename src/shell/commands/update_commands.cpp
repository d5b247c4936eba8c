#include "shell/commands/update_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/file_check.h"
#include "platform/desktop/launcher.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "shell/app/sleep.h"
#include "shell/app/update_advisory.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "shell/commands/toolbar.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_strip.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/table_layout.h"

namespace {

QString DownloadFolder() { return App.AppDataFolder + "/Downloads"; }

// The update manager to start: a copy put in place by its own update, while
// it is still the file that was checked, else the one installed with the game.
QString UpdaterProgram() {
  const QString updated = App.AppDataFolder + "/updater.exe";
  const platform::FileCheck check =
      platform::ParseFileCheck(RegistryRead("Update Manager", "UpdaterSize", "").toString(),
                               RegistryRead("Update Manager", "UpdaterSHA256", "").toString());
  if (FileExists(updated) && platform::FileMatchesCheck(updated, check)) return updated;
  const QString installed = App.ProgramFolder + "/updater";
  return FileExists(installed) ? installed : QString();
}

// The old installer files, as the update manager names them.
QFileInfoList InstallerFiles() {
  const QDir folder(DownloadFolder());
  QFileInfoList files = folder.entryInfoList({"*.exe"}, QDir::Files, QDir::Name);
  files += folder.entryInfoList({"*.msi"}, QDir::Files, QDir::Name);
  return files;
}

// The game that a safe-mode start kept aside comes back with the player's
// own preferences when he wants it, on the table as the next start would
// resume it.
void BringBackKeptGame() {
  if (!OfferGameKeptForSafeMode(!Game.NewGamePending)) return;
  const SavedGameResume outcome = ResumeNewestSave();
  NoteNewGamePending(!outcome.resumed);
  if (outcome.resumed) {
    Layout.AwaitingStart = false;
    StartMenusEnabled(true);
  } else {
    AwaitNewGame();
    // Only the status itself: the display follows once the table is redrawn.
    SetPlayStatus(kStatusDealing);
    ShowMessage(SavedGameNotResumedText(outcome), 1, "OK", "", "", "", 1, QString(kAppName) + " Game Kept Aside");
  }
  AdjustTableLayout();
  ClearDisplay(kClearTableAreas);
  RedrawDisplay();
  SetPlayStatus(Game.PlayStatus);
}

// Both preference commands ask first, then read the preferences afresh
// (from the backup, or from nothing: the defaults) and apply them once.
void ReloadPreferences(bool fromBackup, const QString& title) {
  if (ShowMessage("Are you sure?", 2, "Yes", "No", "", "", 1, title + Records.PlayerName) != 1) return;
  ClearDisplay(kClearWholeWindow);
  IniDelete(Records.PlayerName);
  const bool safeMode = Settings.SafeMode;
  Settings.SafeMode = false;
  Settings.PrefsReloading = true;
  Layout.HoldDisplay = true;
  // The card size read below builds the cards once: afresh, though the size
  // and the design are those of the table, since the backs, the notation or
  // the custom back read with them may be others.
  RebuildCardsAtNextLoad();
  if (fromBackup) {
    const QString player = Records.PlayerName;
    Records.PlayerName = player + "-PreSafe";
    ReadOptions();
    IniWrite(Records.PlayerName, "PreSafeActive", 0, -999);
    Records.PlayerName = player;
  } else {
    ReadOptions();
  }
  SaveOptions();
  if (fromBackup) SetMenuItemVisible("menusaferestore", false);
  // A safe-mode run hid the tool bar; the preferences read now may want it back.
  ToolbarFromPreferences();
  AdjustTableLayout();
  Settings.PrefsReloading = false;
  Layout.HoldDisplay = false;
  StartMusic(Options.Music);
  AdjustTableLayout();
  RedrawDisplay();
  if (safeMode) Settings.SafeMode = true;
  if (fromBackup) BringBackKeptGame();
}

}  // namespace

void ClickMenuUpdate() {
  TrapVoid(Loc("Menus:ClickMenuUpdate"), [] {
    CheckUpdaterIntegrity();
    const QString updater = UpdaterProgram();
    if (!updater.isEmpty() && platform::StartProgram(updater, {"cb"}, App.AppDataFolder)) return;
    ShowMessage("Online Update is not installed.", 1, "OK", "", "", "", 1,
                QString(kProgramName) + " Cannot Locate Program");
  });
}

int DownloadAdmin(int mode) {
  int found = 0;
  TrapVoid(Loc("Menus:DownloadAdmin", mode), [&] {
    qint64 total = 0;
    for (const QFileInfo& file : InstallerFiles()) {
      ++found;
      total += file.size();
      if (mode == 3) KillFile(file.absoluteFilePath());
    }
    if (found > 0 && mode != 3) {
      // Halves round to the even number.
      const double kilobytes = std::nearbyint(double(total) / 1024);
      const QString size = kilobytes > 999 ? QString::number(std::nearbyint(double(total) / 1024 / 1024)) + "MB"
                                           : QString::number(kilobytes) + "KB";
      SetItemCaption("menuoldinstall", "Manage Old Install Files (" + size + ")");
      SetMenuItemVisible("menuoldinstall", true);
    } else {
      SetMenuItemVisible("menuoldinstall", false);
    }
  });
  return found;
}

void clickmenuOldInstalls() {
  TrapVoid(Loc("Menus:clickmenuOldInstalls"), [] {
    const QString caption = ItemCaption("menuoldinstall");
    const qsizetype open = caption.indexOf('(');
    const QString size = open < 0 ? QString() : caption.mid(open + 1, caption.indexOf(')', open) - open - 1);
    const int n = DownloadAdmin(1);
    const QString text = "There are " + QString::number(n) + " old installation files in your Larkmoor Games\r\n" +
                         "download filefolder.  They occupy approximately " + size + ".\r\n\r\n" +
                         "You may show them in the file manager or just delete them all.\r\n" +
                         "(There is no need to keep them unless you want a backup.)\r\n\r\n" +
                         "If you choose to show them in the file manager, you might want to press\r\n" +
                         "the \"Help\" button first for an explanation of what the files are.";
    switch (ShowMessage(text, 5, "Help", "Show", "Delete All", "Cancel", 2, "Online Update Install Files")) {
      case 1:
        clickmenuHelpContents();
        break;
      case 3:
        DownloadAdmin(3);
        ShowMessage(QString::number(n) + " files deleted.", 5, "OK", "", "", "", 1, "Install Files Deleted");
        break;
      case 4:
        break;
      default:
        // Show, and a box closed another way: the folder in the desktop's file manager.
        platform::OpenDocument(QUrl::fromLocalFile(DownloadFolder()));
        break;
    }
  });
}

void clickmenuSafeRestore() {
  TrapVoid(Loc("Menus:clickmenuSafeRestore"), [] { ReloadPreferences(true, "Recover Preferences for "); });
}

void ClickMenuResetReg() {
  TrapVoid(Loc("Menus:ClickMenuResetReg"), [] { ReloadPreferences(false, "Set Default Preferences for "); });
}

void clickmenuMusicNowPlaying() {
  TrapVoid(Loc("Menus:clickmenuMusicNowPlaying"), [] {
    if (Commands.MenuBusy) {
      SoundBell();
      return;
    }
    const QString file = Audio.CurrentMusicFile;
    // The item is meant only for a loaded track; without one there is nothing to tell.
    if (file.isEmpty()) {
      SoundBell();
      return;
    }
    const bool severalFiles = MusicFolderFiles(FilePath(file)).size() >= 2;
    static const char* const kMethods[] = {"Single Play", "Repeat Play", "Cycle Play", "Random Play"};
    const int method = std::clamp<int>(Options.MusicPlayMethod, 0, 3);
    const int minutes = (Audio.MusicLength / 1000) / 60;
    const int seconds = Audio.MusicLength / 1000 - 60 * minutes;
    const bool paused = MusicIsPaused();
    const int percent =
        Audio.MusicLength > 0 ? int(std::llround(double(MusicPlayed()) * 100.0) / Audio.MusicLength) : 0;
    const QString text = "Folder: " + FilePath(file) + "\n\nMode:  " + kMethods[method] +
                         "\n\n\nFile:      " + PathFile(file) + "\n\n" + (paused ? "Paused: " : "Playing: ") +
                         QString::number(percent) + "% of " + QString::number(minutes) + " min " +
                         QString::number(seconds) + " sec";
    // "Skip" plays the next track, and the box stays: Escape and the title
    // bar's close leave the box through OK.
    App.MessageEscapeButton = 4;
    ShowMessage(text, 5, severalFiles ? "Skip" : "", paused ? "Resume" : "Pause", "Select", "OK", 4, "Music Status");
  });
}
