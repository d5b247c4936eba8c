#include "platform/desktop/music_device.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/core/event_pump.h"
#include "platform/desktop/media_backend.h"
#include "platform/desktop/wave_out.h"

namespace platform {

namespace {

// How long a file may take to be opened before the device gives up.
constexpr std::uint32_t kOpenLimitMs = 5000;

class SystemMusicDevice : public MusicDevice {
 public:
  SystemMusicDevice() = default;
  int DeviceCount() override { return SoundServerOutputCount(); }

  QString Open(const QString& file) override {
    Close();
    if (!QFileInfo(file).isFile()) return "The specified file cannot be found.";
    if (ChooseMediaBackend().isEmpty()) return "No music player is installed on this system.";
    if (DeviceCount() < 1) return "There is no sound device to play music on.";
    player_ = std::make_unique<QMediaPlayer>();
    output_ = std::make_unique<QAudioOutput>();
    player_->setAudioOutput(output_.get());
    ended_ = false;
    // The player says when the track is over; a track that breaks off ends
    // there too, so that the music moves on instead of waiting for ever.
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::EndOfMedia) ended_ = true;
    });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, [this] {
      if (player_ && player_->playbackState() != QMediaPlayer::StoppedState) ended_ = true;
    });
    player_->setSource(QUrl::fromLocalFile(file));
    const std::uint32_t start = TickCount();
    for (;;) {
      const QMediaPlayer::MediaStatus status = player_->mediaStatus();
      if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) break;
      if (status == QMediaPlayer::InvalidMedia || player_->error() != QMediaPlayer::NoError ||
          TickCount() - start > kOpenLimitMs) {
        const bool midi = file.endsWith(".mid", Qt::CaseInsensitive);
        Close();
        return midi ? "MIDI music cannot be played on this system."
                    : "This kind of music file cannot be played on this system.";
      }
      ProcessPendingEvents();
      YieldBriefly();
    }
    return kMciSuccess;
  }

  QString Play(std::int32_t from, std::int32_t) override {
    if (!player_) return "The device is not open.";
    ended_ = false;
    player_->setPosition(from);
    player_->play();
    return kMciSuccess;
  }

  QString Pause() override {
    if (!player_) return "The device is not open.";
    player_->pause();
    return kMciSuccess;
  }

  QString Stop() override {
    if (!player_) return "The device is not open.";
    player_->stop();
    return kMciSuccess;
  }

  QString Close() override {
    if (!player_) return "The device is not open.";
    player_->stop();
    player_.reset();
    output_.reset();
    return kMciSuccess;
  }

  // A track that has ended stands at its end, whatever the player's last position was.
  std::int32_t Position() override {
    if (!player_) return -1;
    return ended_ ? Length() : std::int32_t(player_->position());
  }
  std::int32_t Length() override { return player_ ? std::int32_t(player_->duration()) : -1; }
  bool Ended() override { return player_ && ended_; }

 private:
  bool ended_ = false;
  std::unique_ptr<QMediaPlayer> player_;
  std::unique_ptr<QAudioOutput> output_;
};

std::unique_ptr<MusicDevice>& Device() {
  static std::unique_ptr<MusicDevice> device;
  return device;
}

}  // namespace

void InstallMusicDevice(std::unique_ptr<MusicDevice> device) { Device() = std::move(device); }

MusicDevice& CurrentMusicDevice() {
  if (!Device()) Device() = std::make_unique<SystemMusicDevice>();
  return *Device();
}

}  // namespace platform
