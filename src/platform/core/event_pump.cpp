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
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint32_t>(timer.elapsed());
}

void SetTickSource(std::function<std::uint32_t()> source) { Source() = std::move(source); }

void YieldBriefly() { QThread::usleep(500); }

void WaitForEvents(int maxMs) {
  // The timer's own event ends the sleep at the deadline.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.start(std::max(0, maxMs));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
