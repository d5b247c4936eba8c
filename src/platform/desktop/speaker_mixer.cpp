#include "platform/desktop/speaker_mixer.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/desktop/sound_server_query.h"

namespace platform {

namespace {

// ALSA prints its own complaints on a machine without sound; the game only
// needs to know that there is no mixer.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// How often a mixer that went away is looked for again. The game keeps no
// connection of its own to the sound server that could say when it is back
// (the sound output connects for a sound and lets go once the game is
// quiet), so it asks: a try while the server is gone is one refused
// connection, a few milliseconds of a core, and a server restarted by the
// desktop is followed within seconds.
constexpr auto kLookAgainEvery = std::chrono::seconds(3);

class AlsaMixer : public SpeakerMixer {
 public:
  AlsaMixer() {
    lookAgain_.setInterval(kLookAgainEvery);
    connect(&lookAgain_, &QTimer::timeout, this, [this] { LookAgain(); });
  }
  ~AlsaMixer() override { Close(); }

  bool Open() override {
    Close();
    snd_lib_error_set_handler(QuietAlsa);
    return Attach();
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
    lookAgain_.stop();
    Detach();
  }

 private:
  // Opens the desktop's mixer, finds the speakers' element and watches its
  // descriptors; false, with nothing left open, when there is none.
  bool Attach() {
    Detach();
    if (snd_mixer_open(&mixer_, 0) < 0) {
      mixer_ = nullptr;
      return false;
    }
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
    fds_.assign(std::size_t(std::max(count, 0)), pollfd{});
    if (count > 0 && snd_mixer_poll_descriptors(mixer_, fds_.data(), unsigned(count)) > 0) {
      for (const pollfd& fd : fds_) {
        auto* n = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this] { Changed(); });
        notifiers_.push_back(n);
      }
    } else {
      fds_.clear();
    }
    return true;
  }

  // Lets the mixer go. Its watches may be the very one whose notice runs:
  // they are switched off now and deleted once that notice has returned.
  void Detach() {
    for (QSocketNotifier* n : notifiers_) {
      n->setEnabled(false);
      n->deleteLater();
    }
    notifiers_.clear();
    fds_.clear();
    elem_ = nullptr;
    if (mixer_) snd_mixer_close(mixer_);
    mixer_ = nullptr;
  }

  bool Fail() {
    Detach();
    return false;
  }

  void Changed() {
    if (!mixer_) return;
    // What the descriptors say now, in the mixer's own terms: a descriptor
    // whose other end has gone (the sound server ended) stays readable for
    // good, and would wake the game at once again and again.
    for (pollfd& fd : fds_) fd.revents = 0;
    unsigned short revents = 0;
    if ((::poll(fds_.data(), nfds_t(fds_.size()), 0) < 0 && errno != EINTR) ||
        snd_mixer_poll_descriptors_revents(mixer_, fds_.data(), unsigned(fds_.size()), &revents) < 0 ||
        (revents & (POLLERR | POLLHUP | POLLNVAL)))
      return Lost();
    const int handled = snd_mixer_handle_events(mixer_);
    if (handled < 0 && handled != -EAGAIN) return Lost();
    Report();
  }

  // The mixer no longer answers: it is let go and looked for again from
  // time to time, so that the game idles meanwhile and follows the
  // speakers again once the mixer is back. The readings keep what they
  // last were until then.
  void Lost() {
    Detach();
    lookAgain_.start();
  }

  void LookAgain() {
    // A server that has stopped answering questions would hold the mixer's
    // opening (and the game with it) for half a minute: not while it is so.
    if (SoundServerStalled() || !Attach()) return;
    lookAgain_.stop();
    // The controls may have been turned, or the server come back with
    // others, while it was gone.
    Report();
  }

  // Notices of the controls whose readings changed since the last ones.
  void Report() {
    std::int32_t mute = 0, volume = 0;
    if (ReadMute(mute) && mute != std::exchange(lastMute_, mute)) emit ControlChanged(kMuteControl);
    if (ReadVolume(volume) && volume != std::exchange(lastVolume_, volume)) emit ControlChanged(kVolumeControl);
  }

  snd_mixer_t* mixer_ = nullptr;
  snd_mixer_elem_t* elem_ = nullptr;
  std::vector<pollfd> fds_;  // the mixer's descriptors, as it asks them to be polled
  std::vector<QSocketNotifier*> notifiers_;
  QTimer lookAgain_;
  std::int32_t lastMute_ = -1, lastVolume_ = -1;
};

}  // namespace

std::unique_ptr<SpeakerMixer> MakeAlsaMixer() { return std::make_unique<AlsaMixer>(); }

}  // namespace platform
