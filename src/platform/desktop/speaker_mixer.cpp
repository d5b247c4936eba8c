#include "platform/desktop/speaker_mixer.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <QSocketNotifier>
#include <vector>

namespace platform {

namespace {

// ALSA prints its own complaints on a machine without sound; the game only
// needs to know that there is no mixer.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaMixer : public SpeakerMixer {
 public:
  ~AlsaMixer() override { Close(); }

  bool Open() override {
    Close();
    snd_lib_error_set_handler(QuietAlsa);
    if (snd_mixer_open(&mixer_, 0) < 0) return Fail();
    if (snd_mixer_attach(mixer_, "default") < 0 || snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer_) < 0)
      return Fail();
    // The speakers' line: the master element, else the speaker's, else the wave's.
    for (const char* name : {"Master", "Speaker", "PCM"}) {
      snd_mixer_selem_id_t* id = nullptr;
      snd_mixer_selem_id_alloca(&id);
      snd_mixer_selem_id_set_name(id, name);
      if (snd_mixer_elem_t* e = snd_mixer_find_selem(mixer_, id)) {
        elem_ = e;
        break;
      }
    }
    if (!elem_) return Fail();
    const int count = snd_mixer_poll_descriptors_count(mixer_);
    std::vector<pollfd> fds(std::max(count, 0));
    if (count > 0 && snd_mixer_poll_descriptors(mixer_, fds.data(), count) > 0) {
      for (const pollfd& fd : fds) {
        auto* n = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this] { Changed(); });
        notifiers_.push_back(n);
      }
    }
    return true;
  }

  bool HasMute() const override { return elem_ && snd_mixer_selem_has_playback_switch(elem_); }
  bool HasVolume() const override { return elem_ && snd_mixer_selem_has_playback_volume(elem_); }

  bool ReadMute(std::int32_t& value) override {
    int on = 1;
    if (!HasMute() || snd_mixer_selem_get_playback_switch(elem_, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) return false;
    // The switch is on while the speakers sound.
    value = on ? 0 : 1;
    return true;
  }

  bool ReadVolume(std::int32_t& value) override {
    long v = 0, low = 0, high = 0;
    if (!HasVolume() || snd_mixer_selem_get_playback_volume(elem_, SND_MIXER_SCHN_FRONT_LEFT, &v) < 0) return false;
    snd_mixer_selem_get_playback_volume_range(elem_, &low, &high);
    value = std::int32_t(v - low);
    return true;
  }

  void Close() override {
    for (QSocketNotifier* n : notifiers_) delete n;
    notifiers_.clear();
    elem_ = nullptr;
    if (mixer_) snd_mixer_close(mixer_);
    mixer_ = nullptr;
  }

 private:
  bool Fail() {
    Close();
    return false;
  }

  void Changed() {
    if (!mixer_) return;
    snd_mixer_handle_events(mixer_);
    std::int32_t mute = 0, volume = 0;
    const bool hasMute = ReadMute(mute), hasVolume = ReadVolume(volume);
    if (hasMute && mute != lastMute_) emit ControlChanged(kMuteControl);
    if (hasVolume && volume != lastVolume_) emit ControlChanged(kVolumeControl);
    lastMute_ = mute;
    lastVolume_ = volume;
  }

  snd_mixer_t* mixer_ = nullptr;
  snd_mixer_elem_t* elem_ = nullptr;
  std::vector<QSocketNotifier*> notifiers_;
  std::int32_t lastMute_ = -1, lastVolume_ = -1;
};

}  // namespace

std::unique_ptr<SpeakerMixer> MakeAlsaMixer() { return std::make_unique<AlsaMixer>(); }

}  // namespace platform
