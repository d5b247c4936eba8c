#pragma once
// The microphone: a record stream on the sound server's default input, read
// on a thread of its own. It hands on every sample it records, in the order
// recorded, and knows nothing of what hears them. A recording the sound
// server breaks off (it ended, or was restarted by the desktop) is opened
// again once the server is back.

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace platform {

class MicrophoneStream {
 public:
  // Samples as recorded: 16-bit mono at the rate asked for.
  using Samples = std::function<void(const QByteArray&)>;
  // The recording was broken off: what is handed on next does not follow on
  // from what was handed on before.
  using BrokenOff = std::function<void()>;

  MicrophoneStream() = default;
  ~MicrophoneStream();
  MicrophoneStream(const MicrophoneStream&) = delete;
  MicrophoneStream& operator=(const MicrophoneStream&) = delete;

  // Starts recording the server's default input, and whichever input the
  // player makes the default while it records; the server is asked to
  // deliver the samples in pieces of about pieceBytes. Each delivery is
  // handed to heard on the recording thread. False when the stream cannot
  // be opened (returns once it records, or has failed). Once it has begun,
  // the recording goes on until Stop: when the server breaks it off, it is
  // opened again on the server's default input as soon as the server is
  // back, and the samples recorded then are handed on as before; brokenOff
  // is called (on the recording thread) each time it breaks off.
  bool Start(int sampleRate, int pieceBytes, Samples heard, BrokenOff brokenOff = {});
  // Ends the recording, also while it waits for the server to come back;
  // no samples are handed on once it returns.
  void Stop();
  bool Recording() const { return thread_.joinable(); }

 private:
  void Run(std::promise<bool>& opened);
  bool Record(const std::function<void()>& begun);
  bool Rest();
  pa_stream* Open(pa_context* context);
  void TakeRecorded(pa_stream* stream);

  std::thread thread_;
  pa_mainloop* loop_ = nullptr;
  std::atomic<bool> ends_{false};
  // Wakes the thread that waits to open the recording again.
  std::mutex restLock_;
  std::condition_variable rest_;
  int sampleRate_ = 16000;
  int pieceBytes_ = 0;
  Samples heard_;
  BrokenOff brokenOff_;
};

}  // namespace platform
