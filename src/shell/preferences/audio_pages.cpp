/*
 * Handles the controls for event sounds, background music and the player's own speech files.
 * Picking an event sets Config.optSound, and browsing or clearing then writes the path to the
 * entry of Config.WorkSounds that SoundSlot gives for that event; the music path is staged
 * likewise in Config.WorkMusicFile. Handlers that change a staged choice call EnableApply, while
 * the test handlers play straight from the displayed text. The speech handlers bypass this staging
 * and act on the files themselves.
 */
#include "shell/preferences/audio_pages.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/music_device.h"
#include "records/records_state.h"
#include "shell/preferences/apply_refresh.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/file_selector.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"

namespace {

// Event button → working path (Config.WorkSounds keeps them in the order the
// apply step stores them: game win, game loss, round win, round loss, entry,
// exit, shuffle, card place, welcome, goodbye).
constexpr int kSlots[kSoundEvents] = {4, 6, 7, 5, 3, 2, 1, 0, -1, 8, 9};

// Shown in place of an empty path. InitSoundPanel also writes it into the working paths, so both
// an empty string and this text can stand there for no sound.
constexpr const char* kNone = "[none]";

// Changes only the displayed text; the working path keeps its empty string.
void ShowNone() {
  if (Config.txtSoundFileName.isEmpty()) Config.txtSoundFileName = kNone;
}

// The first event button selected: the one whose path the page edits.
int SelectedSlot() { return SoundSlot(Config.optSound); }

// The copy is made only when the personal file is missing, so edits already made are never
// overwritten by the default. An empty path from PersonalSpeechFile ends the call before anything
// is created.
void EditPersonalFile(const QString& defaultName) {
  const QString file = PersonalSpeechFile(defaultName);
  if (file.isEmpty()) return;
  if (!FileExists(file)) QFile::copy(App.InstallFolder + "/" + defaultName, file);
  if (!FileExists(file)) {
    // Without a default to start from, the player begins with an empty file.
    QFile empty(file);
    if (empty.open(QIODevice::WriteOnly)) empty.close();
  }
  // The desktop's own opener gets the path as one argument: no shell sees it.
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void ResetPersonalFile(const QString& defaultName, const QString& title) {
  const QString file = PersonalSpeechFile(defaultName);
  if (file.isEmpty()) return;
  // "No" is the default: a box closed without an answer keeps the file.
  if (ShowMessage("Are you sure that you want to reset?", 2, "Yes", "No", "", "", 2, title) == 1) KillFile(file);
}

}  // namespace

// The range test comes before the table is read, so any number is accepted. Event 0 gives path 4,
// the entry sound, and event 10 gives path 9, goodbye; event 8 gives -1, as does anything outside
// 0 to 10, and callers must test for that before indexing WorkSounds.
int SoundSlot(int event) { return event >= 0 && event < kSoundEvents ? kSlots[event] : -1; }

void InitSoundPanel() {
  TrapVoid(Loc("Options:InitSoundPanel"), [] {
    for (QString& path : Config.WorkSounds)
      if (path.isEmpty()) path = kNone;
    Config.optSound = 0;
  });
}

void optSound_Click(int index) {
  TrapVoid(Loc("Conf:optSound_Click", index), [&] {
    Config.optSound = static_cast<short>(index);
    const int slot = SoundSlot(index);
    // An event without a slot shows an empty path, which ShowNone then turns into "[none]".
    Config.txtSoundFileName = slot >= 0 ? Config.WorkSounds[slot] : QString();
    ShowNone();
  });
}

void Command14_Click() {
  TrapVoid(Loc("Conf:Command14_Click"), [] {
    const QString remembered = Config.txtSoundFileName;
    Config.txtSoundFileName = GetFileSpec("Sound Effect", "Sounds (*.wav) | *.wav", remembered);
    // The path is stored before ShowNone runs, so an empty answer is staged as empty and not as
    // the display text.
    if (const int slot = SelectedSlot(); slot >= 0) Config.WorkSounds[slot] = Config.txtSoundFileName;
    // Must come before the comparison: if "[none]" was shown and the answer is empty, both sides
    // then read "[none]" and Apply is not enabled.
    ShowNone();
    if (Config.txtSoundFileName.compare(remembered, Qt::CaseInsensitive) != 0) EnableApply();
  });
}

void Command15_Click() {
  TrapVoid(Loc("Conf:Command15_Click"), [] { PlayTestSound(Config.txtSoundFileName); });
}

void Command16_Click() {
  TrapVoid(Loc("Conf:Command16_Click"), [] {
    Config.txtSoundFileName = kNone;
    // The working path is emptied while the box shows "[none]".
    if (const int slot = SelectedSlot(); slot >= 0) Config.WorkSounds[slot].clear();
    EnableApply();
  });
}

void optMusic_Click(int index) {
  TrapVoid(Loc("Conf:optMusic_Click", index), [&] {
    Config.optMusic = static_cast<short>(index);
    ReviseMusicSettings();
    // ConfigBusy marks the controls being filled by code, which must not count as a change by the
    // player.
    if (!Config.ConfigBusy) EnableApply();
  });
}

void Command17_Click() {
  TrapVoid(Loc("Conf:Command17_Click"), [] {
    Config.txtMusicFileName = kNone;
    Config.MusicTestEnabled = false;
    Config.WorkMusicFile.clear();
    EnableApply();
    // With no file left, the box that enables music is set to 0 too.
    SetBox(kBoxMusicEnabled, 0);
  });
}

void Command18_Click() {
  TrapVoid(Loc("Conf:Command18_Click"), [] {
    const QString remembered = Config.txtMusicFileName;
    Config.txtMusicFileName = GetFileSpec("Music", "Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma", remembered);
    // Takes the answer as it came, before the next line can replace an empty one with "[none]".
    Config.WorkMusicFile = Config.txtMusicFileName;
    if (Config.txtMusicFileName.isEmpty()) Config.txtMusicFileName = kNone;
    Config.MusicTestEnabled = Config.txtMusicFileName != kNone;
    if (Config.txtMusicFileName.compare(remembered, Qt::CaseInsensitive) != 0) EnableApply();
  });
}

void Command19_Click() {
  TrapVoid(Loc("Conf:Command19_Click"), [] {
    // The button's caption is the state: "Test" halts any earlier test before starting the new
    // file, "Stop" only halts.
    if (Config.MusicTestCaption == "Test") {
      HaltMusic();
      PlayTestMusic(Config.txtMusicFileName);
      Config.MusicTestCaption = "Stop";
    } else if (Config.MusicTestCaption == "Stop") {
      HaltMusic();
    }
    Config.MusicTested = true;
  });
}

void PlayTestSound(const QString& file) {
  if (WaveOutputDevices() <= 0) {
    // The notice appears once while SoundNoticeShown stays set; later tests without a device
    // return silently.
    if (!Config.SoundNoticeShown) {
      Config.SoundNoticeShown = true;
      ShowMessage("Sound effects cannot be played: no sound output device was found.", 1, "OK", "", "", "", 1,
                  "Sound Test");
    }
    return;
  }
  // A missing file, or "[none]", plays nothing.
  if (FileExists(file)) PlaySoundEffect(file, false, false);
}

void PlayTestMusic(const QString& file) {
  const Flag16 enabled = Options.MusicEnabled;
  // StartMusic runs with the preference forced on, so a test is heard even with music switched
  // off. The player's own value is put back as soon as it returns, and MusicTesting is raised only
  // for the length of that call.
  Options.MusicEnabled = -1;
  Audio.MusicTesting = true;
  StartMusic(file);
  Audio.MusicTesting = false;
  Options.MusicEnabled = enabled;
  // The device's own words say why the file could not be played.
  if (!Audio.MusicProblem.isEmpty() && !Config.MusicNoticeShown) {
    Config.MusicNoticeShown = true;
    ShowMessage("The music could not be played: " + platform::MusicReasonClause(Audio.MusicProblem) + ".", 1, "OK", "",
                "", "", 1, "Music Test");
  }
}

void SpeechGramEdit() {
  TrapVoid(Loc("Conf:optGramEdit_Click"), [] { EditPersonalFile("cribgram.xml"); });
}

void SpeechTrainEdit() {
  TrapVoid(Loc("Conf:optTrainEdit_Click"), [] { EditPersonalFile("cribspch.txt"); });
}

void SpeechGramReset() {
  TrapVoid(Loc("Conf:optGramReset_Click"),
           [] { ResetPersonalFile("cribgram.xml", "Reset Personal Speech Grammar File"); });
}

void SpeechTrainReset() {
  TrapVoid(Loc("Conf:optTrainReset_Click"),
           [] { ResetPersonalFile("cribspch.txt", "Reset Personal Speech Training File"); });
}
