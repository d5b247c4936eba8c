#pragma once
// Wave output: the one sound device of the game. Sound effects, the silence
// probe and the speech engines' rendered speech all play here, one sound at a
// time, the way the system's wave player takes a file name or a wave image
// in memory with its play flags. Where the sound goes is a sink: Qt
// Multimedia on a real desktop, or a recording sink for tests and headless
// runs, which needs no sound card.

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The play flags the callers pass, with the values the game has always used.
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_MEMORY = 0x0004;
inline constexpr std::uint32_t SND_NOSTOP = 0x0010;
inline constexpr std::uint32_t SND_ALIAS = 0x10000;
inline constexpr std::uint32_t SND_FILENAME = 0x20000;

// Samples of one sound: unsigned 8-bit or signed 16-bit PCM, interleaved.
struct WaveData {
  int SampleRate = 22050;
  int Channels = 1;
  int BitsPerSample = 16;
  QByteArray Samples;
  int DurationMs() const;
};

// Reads a RIFF WAVE image holding PCM; nothing when it is not one.
std::optional<WaveData> ParseWave(const QByteArray& image);
// A complete RIFF WAVE file image of the samples.
QByteArray WaveImage(const WaveData& wave);
// The beep: a short soft tone.
WaveData BeepWave();

// Where sounds are heard. Done is called once, on the UI thread, when the
// sound has played out or was stopped.
class WaveSink {
 public:
  virtual ~WaveSink() = default;
  virtual int DeviceCount() = 0;
  virtual bool Start(const WaveData& wave, const QString& label, std::function<void()> done) = 0;
  virtual void Stop() = 0;
  virtual bool Playing() const = 0;
  // The system's default beep (also without a device).
  virtual void Beep() = 0;
};

// A sink that plays nothing aloud: it keeps a log of what it was given, with
// start and end times, holds each sound for its length times a scale (0 ends
// it at the next pass of the event loop), and can write each sound as a WAV
// file into a folder.
class RecordingWaveSink : public WaveSink {
 public:
  struct Played {
    QString Label;
    std::uint32_t StartMs = 0;
    std::uint32_t EndMs = 0;  // 0 while it plays
    int DurationMs = 0;
    bool Stopped = false;
    QString File;  // the WAV written, when a folder was given
  };
  explicit RecordingWaveSink(double timeScale = 0.0, int devices = 1, QString folder = {});
  ~RecordingWaveSink() override;
  int DeviceCount() override { return devices_; }
  bool Start(const WaveData& wave, const QString& label, std::function<void()> done) override;
  void Stop() override;
  bool Playing() const override { return playing_; }
  // A beep is a sound of its own, "beep" in the log, where there is a device.
  void Beep() override;
  const std::vector<Played>& Log() const { return log_; }
  int Beeps() const { return beeps_; }

 private:
  void Finish(int serial, bool stopped);
  double scale_;
  int devices_;
  QString folder_;
  std::vector<Played> log_;
  std::function<void()> done_;
  bool playing_ = false;
  int serial_ = 0;
  int beeps_ = 0;
  // Times the end of the sound that plays: a sink replaced while a sound
  // plays takes its pending end with it.
  QTimer end_;
};

// Installs the sink the game plays through; nullptr puts back the system's.
void InstallWaveSink(std::unique_ptr<WaveSink> sink);
WaveSink& CurrentWaveSink();

// The number of wave output devices.
int WaveOutDeviceCount();
// The outputs of the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service); 0 when no server answers.
int SoundServerOutputCount();
// Plays a wave file (SND_FILENAME), a wave image (SND_MEMORY) or the default
// beep (SND_ALIAS with "DefaultSound"). Without SND_ASYNC it returns when the
// sound has played out; with SND_NOSTOP it fails at once while another sound
// plays, otherwise it cuts that sound short. A file or image that cannot be
// read plays nothing and fails.
bool PlaySound(const QByteArray& nameOrImage, std::uint32_t flags);
// Plays rendered samples (speech) with a notice at the end; false when the
// sink refused them.
bool PlayWave(const WaveData& wave, const QString& label, std::function<void()> done);
// Cuts the sound in progress short.
void StopWave();
bool WaveIsPlaying();

}  // namespace platform
