// Reading a player's preference record and bringing the window, the menus,
// the colours, the fonts, the music, the speech and the card and window size
// in line with it.

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/rule_mask.h"
#include "foundation/settings/settings_state.h"
#include "online/online_state.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/music_device.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "shell/app/colours.h"
#include "shell/app/foundation_shell.h"
#include "shell/commands/commands_state.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/table_services.h"
#include "table/display/window_size.h"

namespace {

// Reads the record's values in the table's order, a stretch at a time. A
// value that fails to read ends the reading: the failure is the reading's
// own, reported under its location, and the values read so far stay.
class TableCursor {
 public:
  // Reads the values from where the last call stopped up to and including the named one.
  void ReadThrough(const char* name) {
    const auto table = OptionTable();
    while (next_ < table.size()) {
      const OptionEntry& e = table[next_++];
      ReadOptionValue(e);
      if (qstrcmp(e.name, name) == 0) return;
    }
    throw ProgramError(5, QString("No stored value named ") + name);
  }

 private:
  size_t next_ = 0;
};

// The missing music file is told over the splash while the game starts; a
// later reading (a reset, another player's preferences) has no splash to
// show, and the table stays in view.
void ShowSplashWhileLoading() {
  if (!App.ContinueMode) ShowSplash();
}

// Stores music as off for the next reading, keeping the play method.
void StoreMusicOff() { IniWrite(Records.PlayerName, "MusicEnabled", Options.MusicPlayMethod, 12); }

void MusicFailurePath(bool musicWasOn, bool musicFound) {
  if (musicWasOn) {
    SoundBell();
    if (musicFound)
      ShowMessage("Can no longer find MIDI file: " + Options.Music + "\n\nMusic cannot be enabled.", 1, "OK", "", "",
                  "", 1, "Missing Music File");
    ShowSplashWhileLoading();
    GoDoEvents();
    StoreMusicOff();
  }
  SetConfigSelector();
}

}  // namespace

void game_shell::ReadOptions() {
  const bool wasReading = Settings.ReadingOptions;
  Settings.ReadingOptions = true;
  struct Done {
    bool was;
    ~Done() { Settings.ReadingOptions = was; }
  } done{wasReading};

  QString ownName;  // the player's own name while another player's preferences are read
  bool musicFound = false;
  TableCursor read;

  const bool readAll = Trap<bool>(Loc("Options:ReadOptions"), false, [&] {
    OptionSet& o = Options;
    if (!Settings.PrefsReloading) {
      SetPlayStatus(0);
      SetPlayerStagger(100);
    }

    // A new player may take over another player's preferences.
    read.ReadThrough("InheritPending");
    QString inheritFrom = o.InheritPending.trimmed();
    if (!inheritFrom.isEmpty() && !ValidPlayerName(inheritFrom)) {
      IniDeleteValue(kAppName, Records.PlayerName, "InheritPending");
      inheritFrom.clear();
    }

    // The backup mark is the player's own, also while another's preferences are read.
    if (Settings.SafeMode) IniWrite(Records.PlayerName + "-PreSafe", "PreSafeActive", 1, -999);
    read.ReadThrough("PreSafeActive");
    SetMenuItemVisible("menusaferestore", o.PreSafeActive != 0);
    if (!inheritFrom.isEmpty()) {
      ownName = Records.PlayerName;
      Records.PlayerName = inheritFrom;
    }

    read.ReadThrough("ExitMode");
    SetMenuItemVisible("menuTerminate", o.ExitMode != 0);
    read.ReadThrough("CardDeckDesign");
    o.CustomBackAdjustX = o.CustomBackOffX;
    o.CustomBackAdjustY = o.CustomBackOffY;
    read.ReadThrough("NoDragDrop");

    read.ReadThrough("EnableToolbar");
    if (Settings.SafeMode) o.EnableToolbar = 0;
    SetMenuItemVisible("menuenabletoolbar", o.EnableToolbar != 0);
    SetMenuItemVisible("dummy93", o.EnableToolbar != 0);

    read.ReadThrough("NoPegAnimation");
    Config.optnum[47] = OnOff(o.NoPegAnimation);
    read.ReadThrough("NoStartReminder");

    read.ReadThrough("NoScoreDetail");
    o.PlayerScoreDetail = o.OpponentScoreDetail = o.NoScoreDetail ? 0 : -1;
    read.ReadThrough("TournamentSequenceCode");
    CheckGameMenu();

    read.ReadThrough("ShowTipOfTheDay");
    read.ReadThrough("PegBoardEffectFile");
    read.ReadThrough("MasterFontName");
    SetMasterFont();

    read.ReadThrough("NoTurnSave");
    SetMenuItemVisible("menuReturnTurn", o.NoTurnSave == 0);
    read.ReadThrough("StandardPointers");

    CheckWSEngineClosed();

    read.ReadThrough("CustomCardFile");
    RepairCardBack();
    read.ReadThrough("OpponentSkill");

    read.ReadThrough("SoundGoodbye");

    read.ReadThrough("SRBeep");
    o.SRConfActNow = o.SRConfAct;
    o.SRConfGameNow = o.SRConfGame;
    o.SRConfDialogNow = o.SRConfDialog;
    if (Settings.SafeMode) o.SpeechRecBeta = 0;

    musicFound = !FindAMidi().isEmpty();
    read.ReadThrough("Music");

    // The window and card size; the inheritance ends right after the card
    // size is read, with the inherited record saved under the player's own name.
    ChooseSizesAtStart([&] {
      if (ownName.isEmpty()) return;
      Records.PlayerName = ownName;
      ownName.clear();
      IniDeleteValue(kAppName, Records.PlayerName, "InheritPending");
      SaveOptions();
    });

    StopMusic();
    o.OpponentFaceUp = (o.ShowOpponentFaceUp || Game.RoundPhase == kPhaseShow) ? -1 : 0;
    SetSplashText("Establishing preferences...");
    o.QuickDisplayNow = o.QuickDisplay;
    ShowColors();
    ShowButtons(0);
    if (o.TournamentSequenceCode > 0) o.NewGameDealCut = 0;
    if (!Settings.PrefsReloading) Layout.AwaitingStart = false;
    if (!App.MidiDevicePresent) o.MusicEnabled = 0;
    if (!App.WaveDevicePresent) o.SoundEnabled = 0;
    return true;
  });
  if (!readAll) {
    // An inheritance cut short leaves the player his own name.
    if (!ownName.isEmpty()) Records.PlayerName = ownName;
    return;
  }

  // From the music file test on, a failing step is passed over while the
  // music file exists, and ends the reading in the music failure path while
  // it is missing.
  const bool musicExists = FileExists(Options.Music);
  const bool musicWasOn = Options.MusicEnabled != 0;
  const std::function<void()> steps[] = {
      [&] {
        if (musicExists) {
          Options.MusicFolderMultiple = MusicFolderHasSeveral(FilePath(Options.Music)) ? -1 : 0;
        } else {
          Options.MusicFolderMultiple = 0;
          if (Options.MusicEnabled) {
            SoundBell();
            // A file named but not there to play is told as any music file
            // that cannot be played, with the reason.
            // (The reading put the default in place of a file that is gone:
            // the player is told of the file he chose.)
            const QString chosen = IniReadString(Records.PlayerName, "Music", "");
            if (!chosen.trimmed().isEmpty()) TellMusicNotPlayed(chosen, platform::MusicFileTrouble(chosen), false);
            ShowSplashWhileLoading();
            GoDoEvents();
            StoreMusicOff();
            // Off in memory as well as in the store: nothing is left to play.
            Options.MusicEnabled = 0;
          }
        }
      },
      [&] {
        if (Settings.SafeMode) {
          Options.MusicEnabled = 0;
          Options.SpeechModeType = 0;
          Options.SoundEnabled = 0;
        } else {
          ReadSpeechRegistry();
        }
      },
      [&] {
        Options.CurrentRuleMask = OnlinePrefsEncode();
        OnlineOptionsRead();
      },
      [&] {
        if (!Settings.PrefsReloading) InitListen(2);
      },
      [&] {
        if (Options.MusicEnabled) SetSplashText("Starting music...");
      },
      [&] {
        if (Settings.PrefsReloading || App.SleepStart || !Options.MusicEnabled) return;
        if (Options.MusicPlayMethod >= 3)
          SwitchMusic(3);
        else
          StartMusic(Options.Music);
      },
      [&] { SetSplashText("Loading layout..."); },
      [&] {
        if (Layout.CurrentRes != -1) return;
        Layout.HoldDisplay = false;
        const bool busy = Layout.ResizeBusy;
        Layout.ResizeBusy = false;
        SwitchToResMax();
        Layout.ResizeBusy = busy;
      },
      [&] {
        if (Settings.SafeMode || Settings.LegacySettings) SaveOptions();
      },
  };
  for (const auto& step : steps) {
    try {
      step();
    } catch (const std::exception&) {
      if (musicExists) continue;
      MusicFailurePath(musicWasOn && !Settings.SafeMode, musicFound);
      return;
    }
  }
}
