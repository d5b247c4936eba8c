#pragma once
// Sound devices for tests: nothing is heard, everything is noted.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/music_device.h"
#include "platform/speaker_mixer.h"

// A music device that opens any existing file as a track of a given length
// and reports the position a test sets.
class FakeMusicDevice : public platform::MusicDevice {
 public:
  int DeviceCount() override { return devices; }
  QString Open(const QString& file) override;
  QString Play(std::int32_t from, std::int32_t to) override;
  QString Pause() override;
  QString Stop() override;
  QString Close() override;
  std::int32_t Position() override { return open ? position : -1; }
  std::int32_t Length() override { return open ? length : -1; }
  bool Ended() override { return open && ended; }

  int devices = 1;
  std::int32_t length = 180000;
  std::int32_t position = 0;
  bool open = false;
  bool playing = false;
  bool ended = false;  // the player said the track is over
  QStringList played;  // the files whose play began, in order
  QString file;
};

// A mixer with a mute switch and a volume that a test turns.
class FakeMixer : public platform::SpeakerMixer {
 public:
  bool Open() override { return present; }
  bool HasMute() const override { return present; }
  bool HasVolume() const override { return present; }
  bool ReadMute(std::int32_t& value) override;
  bool ReadVolume(std::int32_t& value) override;
  void Close() override {}
  // Turns a control as the user would in the desktop's mixer.
  void SetMute(bool on);
  void SetVolume(std::int32_t value);

  bool present = true;
  bool answers = true;  // false: every reading fails
  std::int32_t mute = 0;
  std::int32_t volume = 50;
};

// Hermetic sound for every test: a wave sink without a device, the fake
// music device, and no mixer.
void InstallQuietAudio();
