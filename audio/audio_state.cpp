#include "audio/audio_state.h"

AudioState Audio;
void ResetAudioState() { Audio = AudioState{}; }

// Speech recognition is not offered yet: the recognizer is never found, and
// there is nothing to set up or to abandon.
void CheckSpeechRec() { Audio.SpeechRecAvailable = false; }
void InitListen(int) {}
void ResetSpeechActions() {}
