#include "platform/desktop/wave_out.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include "platform/core/event_pump.h"

namespace platform {

namespace {

// Sound files larger than this are not effects; they are refused unread.
constexpr qint64 kLargestWaveFile = 32 * 1024 * 1024;
constexpr int kShortestHeardMs = 5;

std::uint32_t Le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
std::uint16_t Le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

void PutLe32(QByteArray& b, std::uint32_t v) {
  char c[4];
  qToLittleEndian<quint32>(v, c);
  b.append(c, 4);
}
void PutLe16(QByteArray& b, std::uint16_t v) {
  char c[2];
  qToLittleEndian<quint16>(v, c);
  b.append(c, 2);
}

// Plays through the desktop's default audio output.
class SystemWaveSink : public WaveSink {
 public:
  ~SystemWaveSink() override { Stop(); }
  int DeviceCount() override { return int(QMediaDevices::audioOutputs().size()); }

  bool Start(const WaveData& wave, const QString&, std::function<void()> done) override {
    Stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(wave.SampleRate);
    format.setChannelCount(wave.Channels);
    format.setSampleFormat(wave.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(wave.Samples);
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    done_ = std::move(done);
    const int serial = ++serial_;
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this, serial](QAudio::State state) {
      if (state == QAudio::IdleState || state == QAudio::StoppedState) {
        // The sink is deleted outside its own signal, and only when it is still this sound's.
        QTimer::singleShot(0, qApp, [this, serial] {
          if (serial == serial_) Finish();
        });
      }
    });
    sink_->start(buffer_.get());
    if (sink_->error() != QAudio::NoError) {
      sink_.reset();
      buffer_.reset();
      done_ = nullptr;
      return false;
    }
    return true;
  }

  void Stop() override {
    if (sink_) sink_->stop();
    Finish();
  }

  bool Playing() const override { return sink_ != nullptr; }
  void Beep() override { QApplication::beep(); }

 private:
  void Finish() {
    if (!sink_) return;
    sink_->disconnect();
    sink_.reset();
    buffer_.reset();
    if (auto done = std::exchange(done_, nullptr)) done();
  }
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QAudioSink> sink_;
  std::function<void()> done_;
  int serial_ = 0;
};

std::unique_ptr<WaveSink>& Sink() {
  static std::unique_ptr<WaveSink> sink;
  return sink;
}

}  // namespace

int WaveData::DurationMs() const {
  const int frameBytes = Channels * BitsPerSample / 8;
  if (SampleRate <= 0 || frameBytes <= 0) return 0;
  return int(qint64(Samples.size() / frameBytes) * 1000 / SampleRate);
}

std::optional<WaveData> ParseWave(const QByteArray& image) {
  if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE") return std::nullopt;
  WaveData wave;
  bool format = false;
  int at = 12;
  while (at + 8 <= image.size()) {
    const QByteArray id = image.mid(at, 4);
    const qint64 size = Le32(image, at + 4);
    const int body = at + 8;
    if (size > image.size() - body) {
      // A data chunk that claims more than the file holds keeps what is there.
      if (id != "data") return std::nullopt;
    }
    const int length = int(std::min<qint64>(size, image.size() - body));
    if (id == "fmt ") {
      if (length < 16 || Le16(image, body) != 1) return std::nullopt;
      wave.Channels = Le16(image, body + 2);
      wave.SampleRate = int(Le32(image, body + 4));
      wave.BitsPerSample = Le16(image, body + 14);
      if (wave.Channels < 1 || wave.Channels > 2 || wave.SampleRate < 1000 || wave.SampleRate > 192000 ||
          (wave.BitsPerSample != 8 && wave.BitsPerSample != 16))
        return std::nullopt;
      format = true;
    } else if (id == "data") {
      if (!format) return std::nullopt;
      wave.Samples = image.mid(body, length);
      return wave;
    }
    at = body + length + (length & 1);
  }
  return std::nullopt;
}

QByteArray WaveImage(const WaveData& wave) {
  QByteArray out;
  const int blockAlign = wave.Channels * wave.BitsPerSample / 8;
  out.append("RIFF");
  PutLe32(out, std::uint32_t(36 + wave.Samples.size()));
  out.append("WAVEfmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);
  PutLe16(out, std::uint16_t(wave.Channels));
  PutLe32(out, std::uint32_t(wave.SampleRate));
  PutLe32(out, std::uint32_t(wave.SampleRate * blockAlign));
  PutLe16(out, std::uint16_t(blockAlign));
  PutLe16(out, std::uint16_t(wave.BitsPerSample));
  out.append("data");
  PutLe32(out, std::uint32_t(wave.Samples.size()));
  out.append(wave.Samples);
  return out;
}

RecordingWaveSink::RecordingWaveSink(double timeScale, int devices, QString folder)
    : scale_(timeScale), devices_(devices), folder_(std::move(folder)) {}

RecordingWaveSink::~RecordingWaveSink() { done_ = nullptr; }

bool RecordingWaveSink::Start(const WaveData& wave, const QString& label, std::function<void()> done) {
  if (devices_ < 1) return false;
  Stop();
  Played p;
  p.Label = label;
  p.StartMs = TickCount();
  p.DurationMs = wave.DurationMs();
  if (!folder_.isEmpty()) {
    p.File = QDir(folder_).filePath(QString("%1.wav").arg(log_.size() + 1, 3, 10, QChar('0')));
    QFile file(p.File);
    if (file.open(QIODevice::WriteOnly)) file.write(WaveImage(wave));
  }
  log_.push_back(p);
  playing_ = true;
  done_ = std::move(done);
  const int serial = ++serial_;
  QTimer::singleShot(int(p.DurationMs * scale_), qApp, [this, serial] { Finish(serial, false); });
  return true;
}

void RecordingWaveSink::Stop() {
  if (playing_) Finish(serial_, true);
}

void RecordingWaveSink::Finish(int serial, bool stopped) {
  if (serial != serial_ || !playing_) return;
  playing_ = false;
  Played& p = log_.back();
  p.EndMs = std::max<std::uint32_t>(TickCount(), p.StartMs + 1);
  p.Stopped = stopped;
  if (auto done = std::exchange(done_, nullptr)) done();
}

void InstallWaveSink(std::unique_ptr<WaveSink> sink) {
  if (Sink()) Sink()->Stop();
  Sink() = std::move(sink);
}

WaveSink& CurrentWaveSink() {
  if (!Sink()) Sink() = std::make_unique<SystemWaveSink>();
  return *Sink();
}

int WaveOutDeviceCount() { return CurrentWaveSink().DeviceCount(); }

bool PlaySound(const QByteArray& nameOrImage, std::uint32_t flags) {
  WaveSink& sink = CurrentWaveSink();
  if (flags & SND_ALIAS) {
    if (nameOrImage != "DefaultSound") return false;
    sink.Beep();
    return true;
  }
  if ((flags & SND_NOSTOP) && sink.Playing()) return false;
  QByteArray image;
  if (flags & SND_MEMORY) {
    image = nameOrImage;
  } else {
    QFile file(QString::fromUtf8(nameOrImage));
    if (file.size() > kLargestWaveFile || !file.open(QIODevice::ReadOnly)) return false;
    image = file.readAll();
  }
  const std::optional<WaveData> wave = ParseWave(image);
  if (!wave) return false;
  // A sound too short to hear (the silence probe's four samples) succeeds
  // without troubling the device.
  if (wave->DurationMs() < kShortestHeardMs) return true;
  if (flags & SND_ASYNC) return sink.Start(*wave, QString::fromUtf8((flags & SND_MEMORY) ? "memory" : nameOrImage), {});
  bool finished = false;
  if (!sink.Start(*wave, QString::fromUtf8((flags & SND_MEMORY) ? "memory" : nameOrImage),
                  [&finished] { finished = true; }))
    return false;
  // A sound held to its end never holds the game longer than its own length.
  const std::uint32_t start = TickCount();
  const std::uint32_t limit = std::uint32_t(wave->DurationMs()) + 2000;
  while (!finished && TickCount() - start < limit) {
    ProcessPendingEvents();
    if (!finished) YieldBriefly();
  }
  if (!finished) sink.Stop();
  return true;
}

bool PlayWave(const WaveData& wave, const QString& label, std::function<void()> done) {
  return CurrentWaveSink().Start(wave, label, std::move(done));
}

void StopWave() { CurrentWaveSink().Stop(); }

bool WaveIsPlaying() { return CurrentWaveSink().Playing(); }

}  // namespace platform
