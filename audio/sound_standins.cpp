// STAND-IN: see sound_standins.h.
#include "audio/sound_standins.h"

#include "audio/audio_state.h"

// Returns at once whatever wait says, so a caller that asks to wait is not held.
void PlaySoundEffect(const QString&, bool, bool) {}
bool SoundOutputAvailable() { return false; }
bool MusicOutputAvailable() { return false; }
void CheckEngines() {}
void CheckSpeechRec() { Audio.SpeechRecAvailable = false; }
void InitMuteCheck() {}
