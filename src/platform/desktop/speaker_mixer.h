#pragma once
// The speakers' mute switch and volume in the desktop's mixer (ALSA), with a
// notice whenever the user changes either. A computer without a mixer (as a
// build machine) opens nothing, and the game goes on as if never muted. A
// mixer that goes away once open (its sound server ended) is let go and
// opened again once it is back, with a notice of each control that changed
// meanwhile.

#include <QObject>
#include <cstdint>
#include <memory>

namespace platform {

class SpeakerMixer : public QObject {
  Q_OBJECT
 public:
  // The identifiers of the two controls in the change notices.
  static constexpr std::int32_t kMuteControl = 1;
  static constexpr std::int32_t kVolumeControl = 2;

  // Opens the mixer and finds the speakers' element; false when there is none.
  virtual bool Open() = 0;
  virtual bool HasMute() const = 0;
  virtual bool HasVolume() const = 0;
  // The mute control: 1 muted, 0 sounding. False when the mixer does not answer.
  virtual bool ReadMute(std::int32_t& value) = 0;
  // The volume control, unscaled (0 is silent). False when the mixer does not answer.
  virtual bool ReadVolume(std::int32_t& value) = 0;
  virtual void Close() = 0;

 signals:
  void ControlChanged(std::int32_t control);
};

// The mixer of the desktop (ALSA's default card).
std::unique_ptr<SpeakerMixer> MakeAlsaMixer();

}  // namespace platform
