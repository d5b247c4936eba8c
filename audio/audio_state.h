#pragma once
// Sound and speech: what the rest of the game asks of them.

struct AudioState {
  bool SoundPlaying = false;   // a sound effect is under way
  bool Speaking = false;       // a remark is being spoken
  int SpeechModeType = 0;      // below 1 no speech, 1 terse, 2 standard
  bool NoBell = false;
};

extern AudioState Audio;
void ResetAudioState();

// Longest time a silent or broken engine may hold a wait for quiet.
inline constexpr int kQuietLimitMs = 30000;

// Processes events until the sound or speech in progress has ended.
void WaitForQuiet();
// Rings the bell once.
void SoundBell();
// Remembers the wave volume to restore it at the end.
void SaveOrigVolume();
// Ends the watch on the speaker's mute and volume.
void CloseMuteCheck();
// Counts of output devices.
int WaveOutputDevices();
int MidiOutputDevices();
