/*
 * Applies a whole group of settings to the preferences dialog at one click. The four page handlers
 * turn the button index into an on/off flag for their helper, and allpreset_Click runs them in
 * turn. The helpers change boxes through SetBox, and a box ticked earlier can decide whether a
 * later one is enabled, so the order of the steps matters. RuleSetCmd_Click does the same for the
 * rule boxes of a standard game.
 */
#include "shell/preferences/presets.h"

#include <initializer_list>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

namespace {

// A preset's two ways of changing a box: turning it on or off leaves a
// disabled box alone; ticking and clearing set it whatever its state.
void TurnOn(int box) {
  // The current state is checked first, so a box already ticked raises no change.
  if (Config.optnum.enabled[box] && !Config.optnum.ticked(box)) SetBox(box, 1);
}
void TurnOff(int box) {
  if (Config.optnum.enabled[box] && Config.optnum.ticked(box)) SetBox(box, 0);
}
void Turn(int box, bool on) { on ? TurnOn(box) : TurnOff(box); }
void Tick(int box) { SetBox(box, 1); }
void Clear(int box) { SetBox(box, 0); }

void TickWhenFileExists(int box, const QString& file) {
  if (FileExists(file)) Tick(box);
}

void AudioPreset(bool all) {
  Turn(kBoxMusicEnabled, all);
  Turn(kBoxSoundEnabled, all);
  if (Audio.SpeechEngineAvailable[0]) {
    if (all) {
      Tick(kBoxSpeechEnabled);
      SelectSpeechMode(1);  // "Standard Mode"
    } else {
      Clear(kBoxSpeechEnabled);
    }
    // Written last so that it stands over what the controls' handlers stored: 2 is list position 1
    // plus 1, as xspchmode counts, and 0 leaves no remembered mode behind.
    Options.SpeechModeType = all ? 2 : 0;
  }
  EnableApply();
}

void AppearancePreset(bool all) {
  if (all) {
    TurnOff(kBoxNo3D);
    // The names box comes before the shrink box, which can be enabled only with names ticked; in
    // the other order TurnOn could skip it.
    for (int box :
         {kBoxTrueCorners, kBoxScoresheetNames, kBoxShrinkScoresheetNames, kBoxSheetScores, kBoxEnableToolbar})
      TurnOn(box);
    TickWhenFileExists(kBoxTableEffect, Options.TableEffectFile);
    TickWhenFileExists(kBoxMatEffect, Options.MatEffectFile);
    TickWhenFileExists(kBoxPegBoardEffect, Options.PegBoardEffectFile);
    if (FileExists(Options.CustomCardFile)) {
      Config.optCardBack = 1;
      Tick(kBoxCardFrame);
    }
  } else {
    TurnOn(kBoxNo3D);
    // Clear, unlike TurnOff, also unticks boxes that are disabled at the moment.
    for (int box : {kBoxTrueCorners, kBoxScoresheetNames, kBoxCardFrame, kBoxShrinkScoresheetNames, kBoxSheetScores,
                    kBoxTableEffect, kBoxMatEffect, kBoxPegBoardEffect, kBoxEnableToolbar})
      Clear(box);
    Config.optCardBack = 0;
    // The look of the start: the master font found when the game started.
    Options.MasterFontName = App.DefaultFontName;
    // A size of 0 or less counts as unknown and leaves the current size alone.
    if (App.DefaultFontSize > 0) Layout.MasterFontSize = App.DefaultFontSize;
    const int font = int(Config.cboFont.Items.indexOf(Options.MasterFontName));
    if (font >= 0) Config.cboFont.ListIndex = font;
  }
  EnableApply();
}

void InterfacePreset(bool all) {
  // Boxes that name a restriction get the opposite value, so "All" unticks them.
  Turn(kBoxNoAnimation, !all);
  Turn(kBoxNoCardDrag, !all);
  Turn(kBoxAutoMouse, all);
  Turn(kBoxAutoDialog, all);
  Turn(kBoxStandardPointers, !all);
  EnableApply();
}

void OperationPreset(bool all) {
  for (int box : {kBoxAutoStart, kBoxAutoResume, kBoxAutoRestore}) Turn(box, all);
  EnableApply();
}

}  // namespace

// An index other than kPresetAll counts as "None"; the next three handlers read it the same way.
void aupreset_Click(int index) {
  TrapVoid(Loc("Conf:aupreset_Click", index), [&] { AudioPreset(index == kPresetAll); });
}

void vispreset_Click(int index) {
  TrapVoid(Loc("Conf:vispreset_Click", index), [&] { AppearancePreset(index == kPresetAll); });
}

void effpreset_Click(int index) {
  TrapVoid(Loc("Conf:effpreset_Click", index), [&] { InterfacePreset(index == kPresetAll); });
}

void respreset_Click(int index) {
  TrapVoid(Loc("Conf:respreset_Click", index), [&] { OperationPreset(index == kPresetAll); });
}

void allpreset_Click(int index) {
  TrapVoid(Loc("Conf:allpreset_Click", index), [&] {
    aupreset_Click(index);
    vispreset_Click(index);
    effpreset_Click(index);
    respreset_Click(index);
  });
}

void RuleSetCmd_Click(int index) {
  TrapVoid(Loc("Conf:RuleSetCmd_Click", index), [&] {
    // Must come before the table lookups below, which have four entries and no check of their own.
    if (index < kGameFiveCard || index > kGameNoddy) throw ProgramError(9, "No such standard game");
    const bool noddy = index == kGameNoddy;
    for (int box : {kBoxRestrictLast, kBoxRestrictHeels, kBoxDealCrib, kBoxShowMuggins, kBoxPlayMuggins}) Clear(box);
    for (int box : {kBoxShowFirst, kBoxPlayFlush, kBoxTwoForSeq, kBoxTwentyFive}) SetBox(box, noddy ? 1 : 0);
    // The rules clear the other deal sizes and lengths as each is ticked.
    static constexpr OptionBox kDeal[4] = {kBoxDeal5, kBoxDeal6, kBoxDeal7, kBoxDeal3};
    static constexpr OptionBox kLength[4] = {kBoxGame61, kBoxGame121, kBoxGame181, kBoxGame31};
    Tick(kDeal[index]);
    Tick(kLength[index]);
    // Five-card thus ends with kBoxDeal5, kBoxGame61, kBoxElderPegs and kBoxPlay31 ticked,
    // six-card with just kBoxDeal6 and kBoxGame121 of these.
    SetBox(kBoxElderPegs, index == kGameFiveCard ? 1 : 0);
    SetBox(kBoxPlay31, (index == kGameFiveCard || noddy) ? 1 : 0);
  });
}
