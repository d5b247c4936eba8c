#pragma once
// The Speech page of the preferences window: the engine, speech on or off,
// terse or standard wording, and for the host and the opponent the voice,
// speed, pitch and volume, the engine's defaults and a test sentence. The
// page writes the speech settings in force directly, so every change is
// heard at once; the window's snapshot puts them back on Cancel.
//
// The page's values live in SpeechPage; the window shows them. As with the
// controls of the window, a value the program sets raises the control's own
// handler, which the filling flag (Audio.SpeechPageFilling) cuts short.

#include <QString>
#include <array>

#include "shell/preferences/config_state.h"

class ConfigForm;

struct SpeechSlider {
  int Min = 0, Max = 100, LargeChange = 10, Value = 0;
};

struct SpeechPageState {
  ListControl spcheng;  // the installed engines ("None Installed" when none)
  std::array<ListControl, 2> spchvoice;
  std::array<QString, 2> spchtext{"Testing host voice", "Testing opponent voice"};
  std::array<SpeechSlider, 2> spchspeed, spchpitch, spchvol;
  bool VoiceFramesVisible = true;
};

extern SpeechPageState SpeechPage;

// Filling the page when the window opens.
void InitConfigEngineList();
void InitSpeechConfig();
void SetSpeechSliders();
void SetSliderBounds(int voice);
void LoadWSConfig();
void LoadMS4Config();
void LoadMS5Config();
void ChangeSpeechEngine();
void InitVoiceName(int voice);

// The handlers of the page's controls. The Select functions set a control's
// value as the player would, and raise its handler.
void xspcheng();
void xspchvoice(int voice);
void xspchdef(int voice);
void xspchmode();
void xspchspeed(int voice);
void xspchpitch(int voice);
void xspchvol(int voice);
void xspchtest(int voice);
void SelectSpeechEngine(int index);
void SelectSpeechVoice(int voice, int index);
void SetSpeechSlider(std::array<SpeechSlider, 2>& bar, int voice, int value);

// The page's widgets in the window, and showing the page's values in them.
void BuildSpeechPage(ConfigForm& form);
void SyncSpeechPage(ConfigForm& form);
