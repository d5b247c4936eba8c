#include "platform/desktop/wave_out.h"

#include <pulse/pulseaudio.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/event_pump.h"
#include "platform/core/safe_write.h"
#include "platform/desktop/sound_server_query.h"

namespace platform {

namespace {

// Sound files larger than this are not effects; they are refused unread.
constexpr qint64 kLargestWaveFile = 32 * 1024 * 1024;
constexpr int kShortestHeardMs = 5;
// How long past its length a sound that the server never finishes may hold
// the game; the server's buffer; the pieces a sound is written in (a sound
// cut short stops at the next piece).
constexpr int kOverdueMs = 3000;
constexpr pa_usec_t kBufferUs = 100'000;
constexpr pa_usec_t kChunkUs = 20'000;
// The longest a sound's last sample is waited for once the server has taken
// it: an output that reports more than this is not believed.
constexpr pa_usec_t kLongestPlayOutUs = 2'000'000;
// How long the stream stays open after a sound: the sounds of one move
// follow each other on an open stream; a new one opens in a few milliseconds.
constexpr std::chrono::milliseconds kIdleCloseAfter{1000};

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

}  // namespace

// A short soft tone, faded in and out so that it does not click.
WaveData BeepWave() {
  constexpr int kRate = 22050, kLengthMs = 150, kFadeMs = 15;
  constexpr double kHz = 880.0, kLevel = 0.35 * 32767;
  WaveData wave;
  wave.SampleRate = kRate;
  const int count = kRate * kLengthMs / 1000, fade = kRate * kFadeMs / 1000;
  wave.Samples.resize(count * 2);
  for (int i = 0; i < count; ++i) {
    const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
    const auto sample = qint16(std::lround(kLevel * envelope * std::sin(2 * M_PI * kHz * i / kRate)));
    qToLittleEndian<qint16>(sample, wave.Samples.data() + 2 * i);
  }
  return wave;
}

int SoundServerOutputCount() {
  int outputs = 0;
  bool answered = false;
  struct Count {
    int* outputs;
    bool* answered;
  } count{&outputs, &answered};
  const bool asked = AskSoundServer(
      [&count](pa_context* context) {
        return pa_context_get_sink_info_list(
            context,
            [](pa_context*, const pa_sink_info* sink, int last, void* data) {
              auto* c = static_cast<Count*>(data);
              if (last)
                *c->answered = true;
              else if (sink)
                ++*c->outputs;
            },
            &count);
      },
      answered);
  return asked ? outputs : 0;
}

namespace {

// Plays through the desktop's sound server. A thread of its own writes each
// sound to the server and waits until its last sample has been played out of
// the speakers: only then is the sound over. The game's waits pump the events of the
// user-interface thread in loops of their own, which starve an audio output
// fed from that thread's timers (its sounds stall or lose their tails), and
// tearing such an output down runs the game's pending events in the middle
// of it. Here no game event ever runs inside a sound's end: the end comes to
// the user-interface thread as an event of its own, and a sound started
// while another is still ending waits its turn on the sound thread.
class SystemWaveSink : public WaveSink {
 public:
  SystemWaveSink() {
    overdue_.setSingleShot(true);
    QObject::connect(&overdue_, &QTimer::timeout, [this] { Finish(); });
  }
  ~SystemWaveSink() override {
    done_ = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      quit_ = true;
      jobs_.clear();
      stopSerial_ = serial_;
    }
    wake_.notify_all();
    if (player_.joinable()) player_.join();
  }
  int DeviceCount() override { return SoundServerOutputCount(); }

  // The server's default output takes the sound. The desktop's list of
  // outputs is not asked: it is rebuilt while outputs change state, which
  // they do as each sound starts and ends, and may be empty for a moment.
  bool Start(const WaveData& wave, const QString&, std::function<void()> done) override {
    Stop();
    {
      std::lock_guard<std::mutex> guard(lock_);
      jobs_.push_back({++serial_, wave});
    }
    // The sound thread is started by the first sound, not before.
    if (!player_.joinable()) player_ = std::thread([this] { Run(); });
    wake_.notify_all();
    playing_ = true;
    done_ = std::move(done);
    // A server that never plays the sound out holds the game no longer than this.
    overdue_.start(int(wave.DurationMs() + kOverdueMs));
    return true;
  }

  // Cuts the sound short: it is over for the game at once, and the sound
  // thread drops what the server still holds of it.
  void Stop() override {
    if (!playing_) return;
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopSerial_ = serial_;
    }
    wake_.notify_all();
    Finish();
  }

  bool Playing() const override { return playing_; }
  // The desktop's own beep is often silent or missing: the beep is a short
  // tone of our own through the same output.
  void Beep() override { Start(BeepWave(), "beep", {}); }

 private:
  struct Job {
    int serial;
    WaveData wave;
  };

  void Finish() {
    overdue_.stop();
    if (!playing_) return;
    playing_ = false;
    if (auto done = std::exchange(done_, nullptr)) done();
  }

  // On the user-interface thread: the sound thread has played the sound out.
  void Ended(int serial) {
    if (serial == serial_) Finish();
  }

  bool Stopped(int serial) {
    std::lock_guard<std::mutex> guard(lock_);
    return quit_ || stopSerial_ >= serial;
  }

  // The sound thread.
  void Run() {
    PulseOutput output;
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> guard(lock_);
        const auto ready = [this] { return quit_ || !jobs_.empty(); };
        // An open stream keeps the server (and a real sound card) awake:
        // once the game has been quiet for a moment the stream is closed,
        // and the next sound opens it.
        if (output.IsOpen() && !wake_.wait_for(guard, kIdleCloseAfter, ready)) {
          guard.unlock();
          output.Close();
          continue;
        }
        wake_.wait(guard, ready);
        if (quit_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      const pa_usec_t heardIn = output.Play(job.wave, [&] { return Stopped(job.serial); });
      // The server has taken the last sample; the speakers play it once
      // what the output still holds before it has played (a sound card's
      // buffer): the sound is over then, or when it is cut short.
      if (heardIn > 0) {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait_for(guard, std::chrono::microseconds(std::min(heardIn, kLongestPlayOutUs)),
                       [&] { return quit_ || stopSerial_ >= job.serial; });
      }
      QMetaObject::invokeMethod(
          &context_, [this, serial = job.serial] { Ended(serial); }, Qt::QueuedConnection);
    }
  }

  // One stream to the sound server, kept while sounds of its format follow,
  // driven on the sound thread by a loop of its own.
  class PulseOutput {
   public:
    ~PulseOutput() { Close(); }
    // Hands the sound to the server and returns once the server has taken
    // its last sample, with the time until the speakers play that sample (0
    // when it was cut short or the server failed).
    pa_usec_t Play(const WaveData& wave, const std::function<bool()>& stopped) {
      if (!Open(wave, stopped)) return 0;
      const size_t frame = pa_frame_size(&spec_);
      const size_t chunk = std::max(frame, pa_usec_to_bytes(kChunkUs, &spec_) / frame * frame);
      const size_t size = size_t(wave.Samples.size()) / frame * frame;
      for (size_t at = 0; at < size;) {
        size_t room = 0;
        const Wait waited = Until(
            [&] {
              room = pa_stream_writable_size(stream_);
              return room != size_t(-1) && room >= frame;
            },
            stopped);
        if (waited == Wait::Stopped) return Flush();
        if (waited == Wait::Failed) return Fail();
        const size_t n = std::min({room, chunk, size - at}) / frame * frame;
        if (pa_stream_write(stream_, wave.Samples.constData() + at, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
          return Fail();
        at += n;
      }
      if (size == 0) return 0;
      // The sound ends at the speakers once all that the server and the
      // output hold before its last sample has played. The server is asked
      // for that while the sound is still queued, just after the drain that
      // starts a sound shorter than the server's prebuffer: once drained, the
      // output goes on taking silence that the stream's timings count as if
      // it were the sound; and timings worked out ahead from earlier answers
      // run on as if the server kept playing, which on a busy machine, where
      // it falls behind, comes out near nothing while the speakers still have
      // a good part of the sound to play.
      bool drained = false, timed = false;
      pa_operation* drain = pa_stream_drain(stream_, Succeeded, &drained);
      Wait waited = Await(pa_stream_update_timing_info(stream_, Succeeded, &timed), timed, stopped);
      auto end = std::chrono::steady_clock::now();
      pa_usec_t latency = 0;
      int negative = 0;
      if (waited == Wait::Done && pa_stream_get_latency(stream_, &latency, &negative) >= 0 && !negative)
        end += std::chrono::microseconds(latency);
      waited = waited == Wait::Done ? Await(drain, drained, stopped) : Drop(drain, waited);
      if (waited == Wait::Stopped) return Flush();
      if (waited == Wait::Failed) return Fail();
      return pa_usec_t(std::max<std::int64_t>(
          0, std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now()).count()));
    }

    bool IsOpen() const { return stream_ != nullptr; }
    void Close() {
      if (stream_) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
      }
      if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
      }
      if (loop_) pa_mainloop_free(std::exchange(loop_, nullptr));
    }

   private:
    enum class Wait { Done, Stopped, Failed };

    bool Open(const WaveData& wave, const std::function<bool()>& stopped) {
      pa_sample_spec spec;
      spec.format = wave.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
      spec.rate = std::uint32_t(wave.SampleRate);
      spec.channels = std::uint8_t(wave.Channels);
      // A server that has just left the game unanswered is not waited on
      // again for every sound: they are not heard meanwhile.
      if (SoundServerStalled()) {
        Close();
        return false;
      }
      if (stream_ && pa_sample_spec_equal(&spec, &spec_)) return true;
      Close();
      spec_ = spec;
      loop_ = pa_mainloop_new();
      if (!loop_) return false;
      context_ = pa_context_new(pa_mainloop_get_api(loop_), "Duravozo");
      if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
          Until([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, stopped) != Wait::Done) {
        Close();
        return false;
      }
      pa_buffer_attr attr;
      attr.maxlength = std::uint32_t(-1);
      attr.tlength = std::uint32_t(pa_usec_to_bytes(kBufferUs, &spec_));
      attr.prebuf = std::uint32_t(-1);
      attr.minreq = std::uint32_t(-1);
      attr.fragsize = std::uint32_t(-1);
      // Timings are asked for when they are needed, and taken as the server
      // gives them.
      const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
      stream_ = pa_stream_new(context_, "Sound", &spec_, nullptr);
      if (!stream_ || pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0 ||
          Until([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; }, stopped) != Wait::Done) {
        Close();
        return false;
      }
      return true;
    }

    // Runs the loop until done() holds; a sound cut short is noticed within
    // a few milliseconds, whatever the server does. A server that leaves it
    // unanswered as long as a question is waited for has stopped answering:
    // the sound fails, and the next ones do not wait on it again.
    template <typename Done>
    Wait Until(Done done, const std::function<bool()>& stopped) {
      constexpr int kLookUs = 10'000;
      const auto giveUp = std::chrono::steady_clock::now() + kSoundServerAnswersWithin;
      for (;;) {
        if (done()) return Wait::Done;
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
            (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))))
          return Wait::Failed;
        if (stopped && stopped()) return Wait::Stopped;
        if (std::chrono::steady_clock::now() >= giveUp) {
          NoteSoundServerStalled();
          return Wait::Failed;
        }
        if (pa_mainloop_prepare(loop_, kLookUs) < 0 || pa_mainloop_poll(loop_) < 0 ||
            pa_mainloop_dispatch(loop_) < 0)
          return Wait::Failed;
      }
    }

    // Waits for the server's answer to an operation whose callback is
    // Succeeded with the flag given.
    Wait Await(pa_operation* operation, const bool& succeeded, const std::function<bool()>& stopped) {
      if (!operation) return Wait::Failed;
      Wait waited = Until([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, stopped);
      if (waited == Wait::Done && !(pa_operation_get_state(operation) == PA_OPERATION_DONE && succeeded))
        waited = Wait::Failed;
      return Drop(operation, waited);
    }
    // Gives an operation up: its answer, should it still come, is not taken.
    static Wait Drop(pa_operation* operation, Wait waited) {
      if (!operation) return waited;
      if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
      pa_operation_unref(operation);
      return waited;
    }

    static void Succeeded(pa_stream*, int success, void* flag) { *static_cast<bool*>(flag) = success != 0; }

    // Drops what the server still holds of a sound cut short. A server
    // that does not answer in a while has the stream closed instead: the
    // game may be ending, and waits for this thread.
    pa_usec_t Flush() {
      constexpr auto kFlushAnsweredWithin = std::chrono::seconds(1);
      const auto giveUp = std::chrono::steady_clock::now() + kFlushAnsweredWithin;
      bool flushed = false;
      if (Await(pa_stream_flush(stream_, Succeeded, &flushed), flushed,
                [&] { return std::chrono::steady_clock::now() > giveUp; }) != Wait::Done)
        Close();
      return 0;
    }
    pa_usec_t Fail() {
      Close();
      return 0;
    }

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_sample_spec spec_{};
  };

  QObject context_;  // the sound thread's notices are events of this object's thread
  QTimer overdue_;
  std::function<void()> done_;
  bool playing_ = false;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  int serial_ = 0;      // the sound started last
  int stopSerial_ = 0;  // sounds up to this one are cut short
  bool quit_ = false;
  std::thread player_;  // started by the first sound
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
    : scale_(timeScale), devices_(devices), folder_(std::move(folder)) {
  end_.setSingleShot(true);
  QObject::connect(&end_, &QTimer::timeout, [this] { Finish(serial_, false); });
}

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
    WriteFileWhole(p.File, WaveImage(wave));
  }
  log_.push_back(p);
  playing_ = true;
  done_ = std::move(done);
  ++serial_;
  end_.start(int(p.DurationMs * scale_));
  return true;
}

void RecordingWaveSink::Beep() {
  ++beeps_;
  if (devices_ > 0) Start(BeepWave(), "beep", {});
}

void RecordingWaveSink::Stop() {
  if (playing_) Finish(serial_, true);
}

void RecordingWaveSink::Finish(int serial, bool stopped) {
  if (serial != serial_ || !playing_) return;
  end_.stop();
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
    // No name, no sound (and no file to look for).
    if (nameOrImage.trimmed().isEmpty()) return false;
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
