// The tool bar's buttons kept in step with the program: enabled by the online
// state and by whether a game is in progress, mute buttons shown for the
// facilities in use and pressed while muted. Buttons are found by key (or tool
// tip, or the start of the key), so any order the player gave them works.

#include <QAction>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "shell/commands/toolbar.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

void CheckOnlineButtons() {
  TrapVoid(Loc("Toolbar:CheckOnlineButtons"), [] {
    if (App.AccessClosed || !Options.EnableToolbar) return;
    // Free: this side neither plays online nor waits as a host for a guest.
    const bool free = !(Online.OnlineGame || Online.HostWaiting);
    for (QAction* button : ToolbarEntries()) {
      const QString key = ButtonKey(button);
      if (key == "Online Host" || key == "Online Guest" || key == "Online Forum")
        button->setEnabled(free);
      else if (key == "OLAlign")
        button->setEnabled(!Online.OnlineGame);
      else if (key == "OLDisc")
        button->setEnabled(!free);
      else if (ButtonTip(button).startsWith("Switch "))
        button->setEnabled(free);
      else if (key == "Toolbar" || key == "EnableToolbar" || key == "Update" || key == "Website")
        button->setEnabled(free);

      if (!Layout.AwaitingStart && IsStartButtonKey(key)) button->setEnabled(free);

      if (key == "ChangeName" || key.startsWith("Pref")) button->setEnabled(free);
    }
    // While the start button waits the start rule closes those buttons over
    // the whole bar, after the switch rule has opened Switch Players: once,
    // at the end, gives what applying it at every position gives.
    if (Layout.AwaitingStart) CheckStartToolButtons(false);
  });
}

void CheckStartToolButtons(bool enabled) {
  TrapVoid(Loc("Toolbar:CheckStartToolButtons", enabled ? -1 : 0), [enabled] {
    if (App.AccessClosed || !Options.EnableToolbar) return;
    for (QAction* button : ToolbarEntries())
      if (IsStartButtonKey(ButtonKey(button))) button->setEnabled(enabled);
  });
}

void CheckSoundButts() {
  TrapVoid(Loc("Toolbar:CheckSoundButts"), [] {
    if (App.AccessClosed) return;
    const QList<QAction*> entries = ToolbarEntries();
    int shown = 0;
    int afterSound = -1;
    for (int k = 0; k < entries.size(); ++k) {
      QAction* button = entries[k];
      SetButtonDescription(button);
      const QString key = ButtonKey(button);
      bool visible = false;
      if (key == "Music")
        visible = Options.MusicEnabled != 0;
      else if (key == "Microphone")
        visible = Options.SpeechRecBeta && Audio.SpeechRecAvailable;
      else if (key == "Speech")
        visible = Options.SpeechModeType >= 1;
      else if (key == "Sound")
        visible = Options.SoundEnabled != 0;
      else
        continue;
      button->setVisible(visible);
      if (visible) ++shown;
      if (key == "Sound") {
        afterSound = k + 1;
        break;
      }
    }
    // The separator after Sound goes with the mute buttons. A player who moved
    // the buttons may have put anything there: only a separator is touched,
    // so a hidden button or the placeholder never shows by it.
    if (afterSound < 0 || afterSound >= entries.size()) return;
    QAction* next = entries[afterSound];
    if (IsSeparator(next)) next->setVisible(shown > 0);
  });
}

void CheckMuteButtons() {
  TrapVoid(Loc("Toolbar:CheckMuteButtons"), [] {
    if (App.AccessClosed) return;
    for (QAction* button : ToolbarEntries()) {
      SetButtonDescription(button);
      const QString key = ButtonKey(button);
      if (key == "Music")
        SetButtonPressed(button, Audio.MusicMuted);
      else if (key == "Microphone")
        SetButtonPressed(button, Audio.MicrophoneMuted);
      else if (key == "Speech")
        SetButtonPressed(button, Audio.SpeechMuted);
      else if (key == "Sound")
        SetButtonPressed(button, Audio.EffectsMuted);
    }
    CheckOnlineButtons();
  });
}
