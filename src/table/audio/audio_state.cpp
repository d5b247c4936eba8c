/*
 * Holds the audio state that sound, speech and music share.
 */
#include "table/audio/audio_state.h"

// A reset only restores member defaults; the music timer runs on.
AudioState Audio;
void ResetAudioState() { Audio = AudioState{}; }
