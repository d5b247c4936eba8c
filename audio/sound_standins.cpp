// STAND-IN: see sound_standins.h.
#include "audio/sound_standins.h"

#include "audio/audio_state.h"

void PlaySoundEffect(const QString&, bool, bool) {}
void CheckEngines() {}
void CheckSpeechRec() { Audio.SpeechRecAvailable = false; }
void InitMuteCheck() {}
