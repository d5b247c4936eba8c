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
}  // namespace

void ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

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
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
