#pragma once
// The one music device of the game: open a file, play a range of it, pause,
// stop, close, and ask the position and length, in milliseconds. Each
// command answers "Success" or the device's own error text. Qt Multimedia
// plays on a desktop (MIDI only where its back end decodes MIDI); tests
// install a device of their own.

#include <QString>
#include <cstdint>
#include <memory>

namespace platform {

inline const QString kMciSuccess = "Success";

class MusicDevice {
 public:
  virtual ~MusicDevice() = default;
  virtual int DeviceCount() = 0;
  virtual QString Open(const QString& file) = 0;
  virtual QString Play(std::int32_t from, std::int32_t to) = 0;
  virtual QString Pause() = 0;
  virtual QString Stop() = 0;
  virtual QString Close() = 0;
  // -1 when the device cannot answer.
  virtual std::int32_t Position() = 0;
  virtual std::int32_t Length() = 0;
};

// Installs the music device; nullptr puts back the system's.
void InstallMusicDevice(std::unique_ptr<MusicDevice> device);
MusicDevice& CurrentMusicDevice();

}  // namespace platform
