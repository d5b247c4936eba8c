#include "audio/audio_state.h"

#include "app/waits.h"
#include "platform/event_pump.h"

#include <QApplication>

AudioState Audio;
void ResetAudioState() { Audio = AudioState{}; }

void WaitForQuiet() {
  const std::uint32_t start = platform::TickCount();
  while ((Audio.SoundPlaying || Audio.Speaking) &&
         static_cast<std::int32_t>(platform::TickCount() - start) < kQuietLimitMs) {
    GoDoEvents();
    platform::YieldBriefly();
  }
}

void SoundBell() {
  if (Audio.SpeechModeType > 0 || Audio.NoBell) return;
  WaitForQuiet();
  QApplication::beep();
}

void SaveOrigVolume() {}

void CloseMuteCheck() {}

int WaveOutputDevices() { return 0; }
int MidiOutputDevices() { return 0; }
