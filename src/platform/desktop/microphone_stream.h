#pragma once
// The microphone: a record stream on the sound server's default input, read
// on a thread of its own. It hands on every sample it records, in the order
// recorded, and knows nothing of what hears them.

#include <QByteArray>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace platform {

class MicrophoneStream {
 public:
  // Samples as recorded: 16-bit mono at the rate asked for.
  using Samples = std::function<void(const QByteArray&)>;

  MicrophoneStream() = default;
  ~MicrophoneStream();
  MicrophoneStream(const MicrophoneStream&) = delete;
  MicrophoneStream& operator=(const MicrophoneStream&) = delete;

  // Starts recording the server's default input, and whichever input the
  // player makes the default while it records; the server is asked to
  // deliver the samples in pieces of about pieceBytes. Each delivery is
  // handed to heard on the recording thread. False when the stream cannot
  // be opened (returns once it records, or has failed).
  bool Start(int sampleRate, int pieceBytes, Samples heard);
  // Ends the recording; no samples are handed on once it returns.
  void Stop();
  bool Recording() const { return thread_.joinable(); }

 private:
  void Run(std::promise<bool>& opened);
  pa_stream* Open(pa_context* context);
  void TakeRecorded(pa_stream* stream);

  std::thread thread_;
  pa_mainloop* loop_ = nullptr;
  std::atomic<bool> ends_{false};
  int sampleRate_ = 16000;
  int pieceBytes_ = 0;
  Samples heard_;
};

}  // namespace platform
