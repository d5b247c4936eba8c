// The watch on the speakers: while they are muted or turned fully down in
// the desktop's mixer, the game plays and says nothing. Without a mixer (as
// on a build machine) the watch reports nothing and never silences the game.

#include "table/audio/mute_check.h"

#include <memory>

#include "foundation/app/errors.h"
#include "platform/desktop/music_device.h"
#include "platform/desktop/speaker_mixer.h"
#include "platform/desktop/wave_out.h"
#include "table/audio/audio_state.h"

namespace {

std::unique_ptr<platform::SpeakerMixer>& Mixer() {
  static std::unique_ptr<platform::SpeakerMixer> mixer;
  return mixer;
}

std::unique_ptr<platform::SpeakerMixer>& Installed() {
  static std::unique_ptr<platform::SpeakerMixer> mixer;
  return mixer;
}

void SyncCheckboxMuteValue() {
  std::int32_t value = 0;
  // A reading that fails leaves the flag as it was: a mixer that does not
  // answer must not silence the game for the rest of the session.
  if (Mixer() && Mixer()->ReadMute(value)) Audio.SpeakerMuted = value != 0;
}

void SyncSliderVolumeValue() {
  std::int32_t value = 0;
  if (Mixer() && Mixer()->ReadVolume(value)) Audio.SpeakerVolumeZero = value == 0;
}

}  // namespace

void InstallSpeakerMixer(std::unique_ptr<platform::SpeakerMixer> mixer) { Installed() = std::move(mixer); }

void InitMuteCheck() {
  TrapVoid(Loc("Mutecheck:InitMuteCheck"), [] {
    CloseMuteCheck();
    Mixer() = Installed() ? std::move(Installed()) : platform::MakeAlsaMixer();
    Audio.MixerOpen = Mixer()->Open();
    if (!Audio.MixerOpen) return;
    if (Mixer()->HasMute()) {
      Audio.MuteControlId = platform::SpeakerMixer::kMuteControl;
      SyncCheckboxMuteValue();
      if (Mixer()->HasVolume()) {
        Audio.VolumeControlId = platform::SpeakerMixer::kVolumeControl;
        SyncSliderVolumeValue();
      }
    }
    QObject::connect(Mixer().get(), &platform::SpeakerMixer::ControlChanged,
                     [](std::int32_t control) { MixerControlChanged(control); });
  });
}

void CloseMuteCheck() {
  TrapVoid(Loc("Mutecheck:CloseMuteCheck"), [] {
    if (!Mixer()) return;
    Mixer()->disconnect();
    Mixer()->Close();
    Mixer().reset();
    Audio.MixerOpen = false;
  });
}

bool SoundIsOff() { return Audio.SpeakerMuted || Audio.SpeakerVolumeZero; }

void MixerControlChanged(std::int32_t control) {
  TrapVoid(Loc("Mutecheck:MixerControlChanged", control), [&] {
    if (control != 0 && control == Audio.MuteControlId)
      SyncCheckboxMuteValue();
    else if (control != 0 && control == Audio.VolumeControlId)
      SyncSliderVolumeValue();
  });
}

int WaveOutputDevices() {
  return Trap<int>(Loc("General:WaveOutputDevices"), 0, [] { return platform::WaveOutDeviceCount(); });
}

int MidiOutputDevices() {
  return Trap<int>(Loc("General:MidiOutputDevices"), 0, [] { return platform::CurrentMusicDevice().DeviceCount(); });
}
