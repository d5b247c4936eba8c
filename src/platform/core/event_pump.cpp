#include "platform/core/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {
std::function<std::uint32_t()>& Source() {
  static std::function<std::uint32_t()> source;
  return source;
}

// How many passes of the pump are under way, one inside the other.
int pumpDepth = 0;

struct PumpPass {
  PumpPass() { ++pumpDepth; }
  ~PumpPass() { --pumpDepth; }
  PumpPass(const PumpPass&) = delete;
  PumpPass& operator=(const PumpPass&) = delete;
};
}  // namespace

void ProcessPendingEvents() {
  const PumpPass pass;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool AtMainEventLoop() { return pumpDepth == 0 && QThread::currentThread()->loopLevel() <= 1; }

std::uint32_t TickCount() {
  if (Source()) return Source()();
  // The system's monotonic clock, counted from the system's start like a tick
  // count, not from the program's: a reading early in a run is not 0, which
  // the callers keep for "not yet" (a round trip not started, an address
  // never read).
  QElapsedTimer now;
  now.start();
  return static_cast<std::uint32_t>(now.msecsSinceReference());
}

void SetTickSource(std::function<std::uint32_t()> source) { Source() = std::move(source); }

void YieldBriefly() { QThread::usleep(500); }

void WaitForEventsOrTicks(int maxTicks) {
  if (Source()) {
    YieldBriefly();
    return;
  }
  WaitForEvents(maxTicks);
}

void WaitForEvents(int maxMs) {
  // The timer's own event ends the sleep at the deadline.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  deadline.start(std::max(0, maxMs));
  const PumpPass pass;
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
