#include "platform/desktop/music_device.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/core/event_pump.h"
#include "platform/core/folders.h"
#include "platform/desktop/media_backend.h"
#include "platform/desktop/wave_out.h"

namespace platform {

namespace {

// How long a file may take to be opened before the device gives up.
constexpr std::uint32_t kOpenLimitMs = 5000;
// A playing track whose position moves on by less than a tenth of the time
// that passed over this long has stalled: it counts as broken off.
constexpr std::uint32_t kStallLimitMs = 3000;

// Why a file of a kind this system plays would not play, with the player's
// own words ("could not open file") where it has any.
QString NotPlayed(const QMediaPlayer& player) {
  const QString why = player.errorString().trimmed();
  return why.isEmpty() ? QString("It may be damaged.") : "It may be damaged (" + MusicReasonClause(why) + ").";
}

}  // namespace

QString MusicReasonClause(const QString& sentence) {
  QString clause = sentence.trimmed();
  if (clause.endsWith('.')) clause.chop(1);
  // "MIDI" and the like keep their capitals.
  if (!clause.isEmpty() && (clause.size() < 2 || !clause[1].isUpper())) clause[0] = clause[0].toLower();
  return clause;
}

QString MusicFileTrouble(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists() && !info.isSymLink()) return "The specified file cannot be found.";
  if (const QString kind = NotAFileKind(file); !kind.isEmpty()) return "It is " + kind + ", not a music file.";
  QFile probe(file);
  if (!probe.open(QIODevice::ReadOnly)) return "The file cannot be read (" + probe.errorString().toLower() + ").";
  if (probe.size() == 0) return "The file is empty.";
  return QString();
}

namespace {

class SystemMusicDevice : public MusicDevice {
 public:
  SystemMusicDevice() = default;
  SystemMusicDevice(const SystemMusicDevice&) = delete;
  SystemMusicDevice& operator=(const SystemMusicDevice&) = delete;
  ~SystemMusicDevice() override { Close(); }
  int DeviceCount() override { return SoundServerOutputCount(); }

  QString Open(const QString& file) override {
    Close();
    if (const QString why = MusicFileTrouble(file); !why.isEmpty()) return why;
    if (ChooseMediaBackend().isEmpty()) return "No music player is installed on this system.";
    if (DeviceCount() < 1) return "There is no sound device to play music on.";
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    QMediaPlayer* const opening = player_.get();
    ended_ = false;
    playing_ = false;
    brokenOff_.clear();
    // The player says when the track is over; a track that breaks off ends
    // there too, so that the music moves on instead of waiting for ever.
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::EndOfMedia) ended_ = true;
    });
    // An error once the track plays (a damaged file may open and break off
    // later) ends it too, whatever state the player has put itself in.
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, [this] {
      if (!player_ || !playing_) return;
      ended_ = true;
      if (brokenOff_.isEmpty()) brokenOff_ = NotPlayed(*player_);
    });
    player_->setSource(QUrl::fromLocalFile(file));
    const std::uint32_t start = TickCount();
    for (;;) {
      // The events pumped below may have closed this player or opened another.
      if (player_.get() != opening) return "The device was closed while the file was being opened.";
      const QMediaPlayer::MediaStatus status = player_->mediaStatus();
      if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) break;
      if (status == QMediaPlayer::InvalidMedia || player_->error() != QMediaPlayer::NoError ||
          TickCount() - start > kOpenLimitMs) {
        // MIDI needs a synthesiser that the player may lack; the other kinds
        // the game offers play here, so it is this file that would not.
        const bool midi = file.endsWith(".mid", Qt::CaseInsensitive);
        const QString why =
            TickCount() - start > kOpenLimitMs ? QString("It did not open within 5 seconds.") : NotPlayed(*player_);
        Close();
        return midi ? QString("This system has no player for MIDI music.") : why;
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
    playing_ = true;
    WatchFrom(from);
    return kMciSuccess;
  }

  QString Pause() override {
    if (!player_) return "The device is not open.";
    playing_ = false;
    player_->pause();
    return kMciSuccess;
  }

  QString Stop() override {
    if (!player_) return "The device is not open.";
    playing_ = false;
    player_->stop();
    return kMciSuccess;
  }

  // The player's decoding and rendering threads use the output and the
  // sound server's stream until the player lets them go: the player is
  // stopped, parted from its output and emptied of its file (which
  // ends those threads) before it is deleted, and the output only after it.
  QString Close() override {
    if (!player_) return "The device is not open.";
    std::unique_ptr<QMediaPlayer> player = std::move(player_);
    std::unique_ptr<QAudioOutput> output = std::move(output_);
    QObject::disconnect(player.get(), nullptr, nullptr, nullptr);
    player->stop();
    player->setAudioOutput(nullptr);
    player->setSource(QUrl());
    player.reset();
    output.reset();
    ended_ = false;
    playing_ = false;
    brokenOff_.clear();
    return kMciSuccess;
  }

  // A track that has ended stands at its end, whatever the player's last position was.
  std::int32_t Position() override {
    if (!player_) return -1;
    return ended_ ? Length() : std::int32_t(player_->position());
  }
  std::int32_t Length() override { return player_ ? std::int32_t(player_->duration()) : -1; }
  bool Ended() override {
    if (!player_) return false;
    // A player that stopped on a file it found broken has not always said so.
    if (!ended_ && playing_ && player_->playbackState() == QMediaPlayer::StoppedState &&
        (player_->mediaStatus() == QMediaPlayer::InvalidMedia || player_->error() != QMediaPlayer::NoError)) {
      ended_ = true;
      if (brokenOff_.isEmpty()) brokenOff_ = NotPlayed(*player_);
    }
    if (!ended_ && player_->playbackState() == QMediaPlayer::PlayingState) {
      const std::int64_t position = player_->position();
      const std::uint32_t passed = TickCount() - watchedSince_;
      if (passed >= kStallLimitMs) {
        if (position - watchedPosition_ < std::int64_t(passed / 10)) {
          ended_ = true;
          // Not a moment of it was heard: the file is no music the player can play.
          if (position <= 0 && brokenOff_.isEmpty()) brokenOff_ = "Nothing of it could be heard (it may be damaged).";
        }
        WatchFrom(position);
      }
    } else if (!ended_) {
      WatchFrom(player_->position());
    }
    return ended_;
  }
  QString BrokenOff() override { return player_ ? brokenOff_ : QString(); }

 private:
  void WatchFrom(std::int64_t position) {
    watchedPosition_ = position;
    watchedSince_ = TickCount();
  }

  bool ended_ = false;
  // Play was asked for and neither pause nor stop since.
  bool playing_ = false;
  // Why the track broke off ("" when it did not).
  QString brokenOff_;
  // Where the playing track stood when it was last watched, and when.
  std::int64_t watchedPosition_ = 0;
  std::uint32_t watchedSince_ = 0;
  // Declared before the player, so that it outlives it.
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
};

std::unique_ptr<MusicDevice>& Device() {
  static std::unique_ptr<MusicDevice> device;
  return device;
}

}  // namespace

void InstallMusicDevice(std::unique_ptr<MusicDevice> device) { Device() = std::move(device); }

MusicDevice& CurrentMusicDevice() {
  if (!Device()) {
    // The player must be gone before the application and the sound system
    // it plays through are taken down, not left to the end of the program.
    static const bool closedWithTheApplication = [] {
      qAddPostRoutine([] { Device().reset(); });
      return true;
    }();
    Q_UNUSED(closedWithTheApplication);
    Device() = std::make_unique<SystemMusicDevice>();
  }
  return *Device();
}

}  // namespace platform
