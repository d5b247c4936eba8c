/*
 * Turns a changed control value into its consequences: options that follow at once, warnings,
 * dependent boxes and the mark for unapplied changes. optNum_Click is the centre and expects the
 * new value to be in Config.optnum already; SetBox stores it and then calls it. Config.ConfigBusy
 * is the shared guard that lets values change without this handling, and each place that sets it
 * puts the former value back, so a nested call does not end an outer guard.
 */
#include "shell/preferences/config_controls.h"

#include <cstdlib>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "shell/preferences/card_designs.h"
#include "shell/preferences/card_pages.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/screen_page.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_strip.h"

namespace {

ConfigWindow* gWindow = nullptr;

// The program's own change of a box, which its click handling must not see.
void SetBoxQuietly(int box, short value) {
  const bool busy = Config.ConfigBusy;
  Config.ConfigBusy = true;
  Config.optnum[box] = value;
  Config.ConfigBusy = busy;
}

bool PictureEffectsCrowd() {
  // The custom back counts as a picture as well: with one ticked effect it makes 2, which is a
  // crowd, while either alone makes 1.
  int pictures = Config.optCardBack == 1 ? 1 : 0;
  for (int box : {kBoxTableEffect, kBoxMatEffect, kBoxPegBoardEffect}) pictures += Config.optnum.ticked(box) ? 1 : 0;
  return pictures > 1;
}

}  // namespace

void SetConfigWindow(ConfigWindow* window) { gWindow = window; }

void EnableApply() { Config.ApplyEnabled = true; }

bool NoMusicFileChosen() {
  const QString text = Config.txtMusicFileName.trimmed();
  return text.isEmpty() || text == "[none]";
}

void SetBox(int box, short value) {
  if (Config.optnum[box] == value) return;
  Config.optnum[box] = value;
  if (!Config.ConfigBusy) optNum_Click(box);
}

void optNum_Click(int index) {
  TrapVoid(Loc("Conf:optNum_Click", index), [&] {
    if (Config.ConfigBusy) return;
    OptionBoxes& boxes = Config.optnum;
    if (index == kBoxSpeechEnabled) {
      // The chosen mode comes back when speech is turned on again.
      const std::int16_t mode = static_cast<std::int16_t>(std::abs(Options.SpeechModeType));
      Options.SpeechModeType = boxes.ticked(kBoxSpeechEnabled) ? mode : static_cast<std::int16_t>(-mode);
      boxes.enabled[kBoxSpeechInterrupt] = Options.SpeechModeType > 0;
      EnableApply();
      return;
    }
    const bool ticked = boxes.ticked(index);
    if ((index == kBoxTableEffect || index == kBoxMatEffect || index == kBoxPegBoardEffect) && ticked &&
        PictureEffectsCrowd()) {
      CheckResWarning();
      EnableApply();
    } else if (index == kBoxMusicEnabled && ticked && NoMusicFileChosen()) {
      SoundBell();
      ShowMessage("Select music file before enabling music.", 1, "OK", "", "", "", 1, "Cannot Enable Music");
      // Unticked quietly, because SetBox would bring the change back into this handler.
      SetBoxQuietly(kBoxMusicEnabled, 0);
    } else if (index == kBoxButtonNavigator) {
      if (gWindow) gWindow->SwitchNavigator();
    } else if (index == kBoxAutoCardBack && ticked && Config.cboCardBack.ListIndex != Config.cboCardDesign.ListIndex) {
      LinkBackToDeck();
    } else {
      if (index == kBoxCardFrame) {
        Options.CardFrame = ticked ? -1 : 0;
        if (gWindow) gWindow->ShowCustomBack();
      }
      EnableApply();
    }
    const bool busy = Config.ConfigBusy;
    Config.ConfigBusy = true;
    // Runs under the guard, so that a box it changes does not start this handling again.
    CheckEnabled(boxes, index);
    Config.ConfigBusy = busy;
  });
}

void CountScroll_Change(short value) {
  TrapVoid(Loc("Conf:CountScroll_Change", 1), [&] {
    constexpr int kMax = 100;
    Config.CountScroll = value;
    // The scale runs against the scroll value: 1 gives code 100 and 100 gives code 1.
    Config.CountLabel = QString::number(kMax - value + 1);
    // Values set before the window is shown belong to the set-up and are not the player's changes.
    if (Config.Visible) EnableApply();
  });
}

void SelectSpeechMode(int index) {
  if (Config.spchmode.ListIndex == index) return;
  Config.spchmode.ListIndex = index;
  if (Config.ConfigBusy) return;
  // The list counts from 0 and the modes from 1, so entry 0 is stored as 1, or as -1 while speech
  // is off.
  const std::int16_t mode = static_cast<std::int16_t>(index + 1);
  Options.SpeechModeType = Config.optnum.ticked(kBoxSpeechEnabled) ? mode : static_cast<std::int16_t>(-mode);
  EnableApply();
}
