#include "platform/desktop/microphone_stream.h"

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <utility>

namespace platform {

MicrophoneStream::~MicrophoneStream() { Stop(); }

bool MicrophoneStream::Start(int sampleRate, int pieceBytes, Samples heard) {
  if (Recording()) return true;
  loop_ = pa_mainloop_new();
  if (!loop_) return false;
  sampleRate_ = sampleRate;
  pieceBytes_ = pieceBytes;
  heard_ = std::move(heard);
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
  ends_ = true;
  pa_mainloop_wakeup(loop_);
  thread_.join();
  pa_mainloop_free(std::exchange(loop_, nullptr));
  heard_ = {};
}

// Records the sound server's default input until ends_ is set and the loop
// woken; opened learns whether the recording began. The stream names no
// input: the server places it on its default input, and when the player
// chooses another default in the desktop's sound settings the server moves
// it there.
void MicrophoneStream::Run(std::promise<bool>& opened) {
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop_), "Duravozo");
  pa_stream* stream = nullptr;
  bool told = false;
  const auto tell = [&](bool begun) {
    if (!std::exchange(told, true)) opened.set_value(begun);
  };
  if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    while (!ends_) {
      if (!stream) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (!PA_CONTEXT_IS_GOOD(state)) break;
        if (state == PA_CONTEXT_READY && !(stream = Open(context))) break;
      } else {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (!PA_STREAM_IS_GOOD(state)) break;
        if (state == PA_STREAM_READY) tell(true);
      }
      if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) break;
    }
  }
  tell(false);
  if (stream) {
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
  }
  if (context) {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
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
