#include "platform/desktop/microphone_stream.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "platform/desktop/sound_server_query.h"

namespace platform {

namespace {

// How often a recording the server broke off is tried again: as often as
// the speakers' mixer is looked for again, so that the game hears the
// player within seconds of the desktop's sound service coming back.
constexpr auto kTryAgainEvery = std::chrono::seconds(3);

}  // namespace

MicrophoneStream::~MicrophoneStream() { Stop(); }

bool MicrophoneStream::Start(int sampleRate, int pieceBytes, Samples heard, BrokenOff brokenOff) {
  if (Recording()) return true;
  loop_ = pa_mainloop_new();
  if (!loop_) return false;
  sampleRate_ = sampleRate;
  pieceBytes_ = pieceBytes;
  heard_ = std::move(heard);
  brokenOff_ = std::move(brokenOff);
  ends_ = false;
  std::promise<bool> opened;
  std::future<bool> begun = opened.get_future();
  thread_ = std::thread([this, opened = std::move(opened)]() mutable { Run(opened); });
  const bool recording = begun.get();
  if (!recording) Stop();
  return recording;
}

void MicrophoneStream::Stop() {
  if (!thread_.joinable()) return;
  {
    // Under the lock, so that a thread about to rest sees it.
    const std::lock_guard<std::mutex> hold(restLock_);
    ends_ = true;
  }
  rest_.notify_all();
  pa_mainloop_wakeup(loop_);
  thread_.join();
  pa_mainloop_free(std::exchange(loop_, nullptr));
  heard_ = {};
  brokenOff_ = {};
}

// Records the sound server's default input until ends_ is set and the
// thread woken; opened learns whether the recording began. A recording that
// began and is broken off by the server is opened again, a try every few
// seconds, so that spoken commands are heard again once the server is back;
// a try is one refused connection while it is gone, and none is made while
// it is known to have stopped answering.
void MicrophoneStream::Run(std::promise<bool>& opened) {
  bool recorded = Record([&opened] { opened.set_value(true); });
  if (!recorded) {
    opened.set_value(false);
    return;
  }
  while (!ends_) {
    if (recorded && brokenOff_) brokenOff_();
    recorded = Rest() && !SoundServerStalled() && Record({});
  }
}

// One connection to the server and a recording on it, until either fails
// or ends_ is set; begun is called once the recording has begun. True when
// it had begun. The stream names no input: the server places it on its
// default input, and when the player chooses another default in the
// desktop's sound settings the server moves it there.
bool MicrophoneStream::Record(const std::function<void()>& begun) {
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop_), "Duravozo");
  pa_stream* stream = nullptr;
  bool recording = false;
  if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    while (!ends_) {
      if (!stream) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (!PA_CONTEXT_IS_GOOD(state)) break;
        if (state == PA_CONTEXT_READY && !(stream = Open(context))) break;
      } else {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (!PA_STREAM_IS_GOOD(state)) break;
        if (state == PA_STREAM_READY && !std::exchange(recording, true) && begun) begun();
      }
      if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) break;
    }
  }
  if (stream) {
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
  }
  if (context) {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
  return recording;
}

// Waits before the next try to open the recording; false once Stop asks
// the thread to end.
bool MicrophoneStream::Rest() {
  std::unique_lock<std::mutex> hold(restLock_);
  return !rest_.wait_for(hold, kTryAgainEvery, [this] { return ends_.load(); });
}

// A record stream of 16-bit mono samples on the server's default input,
// delivered in the pieces asked for.
pa_stream* MicrophoneStream::Open(pa_context* context) {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(sampleRate_), 1};
  pa_stream* stream = pa_stream_new(context, "Spoken commands", &spec, nullptr);
  if (!stream) return nullptr;
  pa_stream_set_read_callback(
      stream, [](pa_stream* s, size_t, void* data) { static_cast<MicrophoneStream*>(data)->TakeRecorded(s); }, this);
  pa_buffer_attr attr;
  attr.maxlength = std::uint32_t(-1);
  attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
  attr.fragsize = std::uint32_t(pieceBytes_);
  if (pa_stream_connect_record(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
    pa_stream_unref(stream);
    return nullptr;
  }
  return stream;
}

// Hands on what the stream has recorded (on the recording thread).
void MicrophoneStream::TakeRecorded(pa_stream* stream) {
  QByteArray samples;
  const void* data = nullptr;
  size_t size = 0;
  while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &size) >= 0 && size > 0) {
    // A hole (samples the server lost) is passed over.
    if (data) samples.append(static_cast<const char*>(data), qsizetype(size));
    pa_stream_drop(stream);
  }
  if (!samples.isEmpty() && heard_) heard_(samples);
}

}  // namespace platform
