// Targets that the fuzzing gate must fail, for its own check
// (scripts/fuzz-self-test), and one that it must let through: never part of
// the ordinary run. Each misbehaves only on its seed's first bytes.
//
//   gate_leak         loses memory that nothing points to any more
//   gate_sleep        sleeps past its time-out, off the processor
//   gate_sleep_crowd  sleeps past its time-out while threads that the
//                     process keeps wait for a processor all the while (on
//                     a machine busy enough that they get next to none)
//   gate_socket_wait  waits past its time-out on a socket that never answers
//   gate_busy         computes for a second of processor time: past its
//                     time-out only on a machine busy enough to slow it

#include <pthread.h>
#include <sched.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

bool Says(const std::uint8_t* data, std::size_t size, const char* word) {
  const std::size_t n = std::strlen(word);
  return size >= n && std::memcmp(data, word, n) == 0;
}

// Far enough past the self-test's time-out of two seconds that libFuzzer's
// alarm (every two seconds there) sees it, and well short of the time on the
// clock that the gate gives an input run alone: only the gate's look at the
// input's own time can fail it.
constexpr int kBlockedMs = 5000;

void* volatile gLast = nullptr;

int Leak(const std::uint8_t* data, std::size_t size) {
  if (Says(data, size, "leak")) {
    gLast = std::malloc(4096);
    std::memset(gLast, 1, 4096);
    gLast = nullptr;
  }
  return 0;
}

int Sleep(const std::uint8_t* data, std::size_t size) {
  if (Says(data, size, "sleep")) QThread::msleep(kBlockedMs);
  return 0;
}

// Threads of the process that live as long as it does, as a library's
// threads would: they rest, off the processor, until an input sets them to
// work. While they work they take the processor only when nothing else
// wants it, so on a busy machine they wait for it the whole time and use
// next to none; when the input ends they get their ordinary share back to
// go to rest at once.
constexpr int kCrowdSize = 4;
struct Crowd {
  std::mutex lock;
  std::condition_variable wake, rested;
  std::atomic<bool> working{false};
  int resting = 0;
  std::vector<pthread_t> threads;
};
Crowd* gCrowd = nullptr;  // lives as long as the process

void SetPolicy(pthread_t thread, int policy) {
  sched_param priority{};
  pthread_setschedparam(thread, policy, &priority);
}

void StartCrowd() {
  gCrowd = new Crowd;
  for (int i = 0; i < kCrowdSize; ++i) {
    std::thread member([] {
      for (;;) {
        {
          std::unique_lock<std::mutex> hold(gCrowd->lock);
          ++gCrowd->resting;
          gCrowd->rested.notify_all();
          gCrowd->wake.wait(hold, [] { return gCrowd->working.load(); });
          --gCrowd->resting;
        }
        SetPolicy(pthread_self(), SCHED_IDLE);
        while (gCrowd->working.load(std::memory_order_relaxed)) {
        }
      }
    });
    gCrowd->threads.push_back(member.native_handle());
    member.detach();
  }
  std::unique_lock<std::mutex> hold(gCrowd->lock);
  gCrowd->rested.wait(hold, [] { return gCrowd->resting == kCrowdSize; });
}

int SleepCrowded(const std::uint8_t* data, std::size_t size) {
  if (!Says(data, size, "crowd")) return 0;
  {
    const std::lock_guard<std::mutex> hold(gCrowd->lock);
    gCrowd->working = true;
  }
  gCrowd->wake.notify_all();
  QThread::msleep(kBlockedMs);
  gCrowd->working = false;
  for (const pthread_t thread : gCrowd->threads) SetPolicy(thread, SCHED_OTHER);
  std::unique_lock<std::mutex> hold(gCrowd->lock);
  gCrowd->rested.wait(hold, [] { return gCrowd->resting == kCrowdSize; });
  return 0;
}

int SocketWait(const std::uint8_t* data, std::size_t size) {
  if (!Says(data, size, "wait")) return 0;
  // A server on the loopback interface that takes the connection and never says a word.
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
  if (socket.waitForConnected(1000)) socket.waitForReadyRead(kBlockedMs);
  return 0;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int Busy(const std::uint8_t* data, std::size_t size) {
  if (!Says(data, size, "busy")) return 0;
  const double start = ThreadSeconds();
  volatile std::uint64_t x = 1;
  while (ThreadSeconds() - start < 1.0)
    for (int i = 0; i < 100000; ++i) x = x * 6364136223846793005u + 1442695040888963407u;
  return 0;
}

const fuzz::Target leak("gate_leak", Leak);
const fuzz::Target sleep("gate_sleep", Sleep);
const fuzz::Target sleepCrowded("gate_sleep_crowd", SleepCrowded, StartCrowd);
const fuzz::Target socketWait("gate_socket_wait", SocketWait);
const fuzz::Target busy("gate_busy", Busy);

}  // namespace
