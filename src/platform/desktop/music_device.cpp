#include "platform/desktop/music_device.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/core/event_pump.h"

namespace platform {

namespace {

// How long a file may take to be opened before the device gives up.
constexpr std::uint32_t kOpenLimitMs = 5000;

class SystemMusicDevice : public MusicDevice {
 public:
  int DeviceCount() override { return int(QMediaDevices::audioOutputs().size()); }

  QString Open(const QString& file) override {
    Close();
    if (!QFileInfo(file).isFile()) return "The specified file cannot be found.";
    if (DeviceCount() < 1) return "There is no sound device to play music on.";
    player_ = std::make_unique<QMediaPlayer>();
    output_ = std::make_unique<QAudioOutput>();
    player_->setAudioOutput(output_.get());
    player_->setSource(QUrl::fromLocalFile(file));
    const std::uint32_t start = TickCount();
    for (;;) {
      const QMediaPlayer::MediaStatus status = player_->mediaStatus();
      if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) break;
      if (status == QMediaPlayer::InvalidMedia || player_->error() != QMediaPlayer::NoError ||
          TickCount() - start > kOpenLimitMs) {
        const bool midi = file.endsWith(".mid", Qt::CaseInsensitive);
        const QString why = player_->errorString();
        Close();
        return midi ? "MIDI music cannot be played on this system." : "The music file cannot be played: " + why;
      }
      ProcessPendingEvents();
      YieldBriefly();
    }
    return kMciSuccess;
  }

  QString Play(std::int32_t from, std::int32_t) override {
    if (!player_) return "The device is not open.";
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

  std::int32_t Position() override { return player_ ? std::int32_t(player_->position()) : -1; }
  std::int32_t Length() override { return player_ ? std::int32_t(player_->duration()) : -1; }

 private:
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
