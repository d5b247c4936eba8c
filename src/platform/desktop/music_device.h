#pragma once
// The one music device of the game: open a file, play a range of it, pause,
// stop, close, and ask the position and length, in milliseconds, and
// whether the track has ended. Each command answers "Success" or a plain
// sentence saying why it failed. Qt Multimedia plays on a desktop with the
// back end the install provides (MIDI only where that back end decodes
// MIDI); tests install a device of their own.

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
  // True once the player has said that the open track played to its end (or
  // broke off), or once the playing track has stopped moving on: a track may
  // end a little before the length it reported.
  virtual bool Ended() { return false; }
  // Why the open track broke off before its end: a plain sentence, "" when
  // it did not (it played to its end, or plays still).
  virtual QString BrokenOff() { return QString(); }
};

// Why a file cannot be given to the music player, in a sentence ("" when it
// can): missing, anything but a file (a folder, a pipe, a link to nothing),
// unreadable (with the system's reason, "permission denied") or empty.
QString MusicFileTrouble(const QString& file);

// A reason of the device, a sentence of its own, as the clause of another
// ("The music file ... cannot be played: " and the clause): its first
// letter small unless it begins a word in capitals, no full stop.
QString MusicReasonClause(const QString& sentence);

// Installs the music device; nullptr puts back the system's.
void InstallMusicDevice(std::unique_ptr<MusicDevice> device);
MusicDevice& CurrentMusicDevice();

}  // namespace platform
