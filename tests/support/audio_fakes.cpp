#include "support/audio_fakes.h"

#include <QFileInfo>

#include "audio/mute_check.h"
#include "platform/wave_out.h"

QString FakeMusicDevice::Open(const QString& f) {
  if (!QFileInfo(f).isFile()) return "The specified file cannot be found.";
  open = true;
  file = f;
  position = 0;
  ended = false;
  return platform::kMciSuccess;
}

QString FakeMusicDevice::Play(std::int32_t from, std::int32_t) {
  if (!open) return "The device is not open.";
  position = from;
  playing = true;
  // Only a start at 0 is noted: Play(0, …) adds the file to the list, while going on from 60000
  // leaves it as it was.
  if (from == 0) played << file;
  return platform::kMciSuccess;
}

QString FakeMusicDevice::Pause() {
  playing = false;
  return open ? platform::kMciSuccess : "The device is not open.";
}

QString FakeMusicDevice::Stop() {
  playing = false;
  return open ? platform::kMciSuccess : "The device is not open.";
}

QString FakeMusicDevice::Close() {
  const bool was = open;
  open = playing = false;
  return was ? platform::kMciSuccess : "The device is not open.";
}

bool FakeMixer::ReadMute(std::int32_t& value) {
  if (!answers) return false;
  value = mute;
  return true;
}

bool FakeMixer::ReadVolume(std::int32_t& value) {
  if (!answers) return false;
  value = volume;
  return true;
}

void FakeMixer::SetMute(bool on) {
  // Stored before the signal, so a listener that reads back gets the new value.
  mute = on ? 1 : 0;
  emit ControlChanged(kMuteControl);
}

void FakeMixer::SetVolume(std::int32_t value) {
  volume = value;
  emit ControlChanged(kVolumeControl);
}

void InstallQuietAudio() {
  platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(0.0, 0));
  platform::InstallMusicDevice(std::make_unique<FakeMusicDevice>());
  auto mixer = std::make_unique<FakeMixer>();
  // Set before the move, which leaves this pointer empty.
  mixer->present = false;
  InstallSpeakerMixer(std::move(mixer));
}
