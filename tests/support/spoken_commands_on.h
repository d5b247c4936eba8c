#pragma once
// Spoken commands switched on for a test that talks to the game through the
// test's sound server, before the test starts listening.

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"

// The installed grammar, a complete command waiting for "okay", no beep; a
// refusal is answered by a spoken "Say Again" when sayAgain.
inline void SpokenCommandsOn(bool sayAgain = false) {
  App.InstallFolder = DURAVOZO_DATA_DIR;
  ResetListenerState();
  Audio.SpeechRecAvailable = true;
  Options.SpeechRecBeta = -1;
  Options.SRConfActNow = -1;
  Options.SRSayAgain = sayAgain ? -1 : 0;
  Options.SRBeep = 0;
}
