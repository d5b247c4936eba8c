// The one program of every fuzz target: started as "fuzz_<target>" (the
// links beside it), it runs that target under libFuzzer.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"

namespace {
const fuzz::Target* gTarget = nullptr;
bool gTellTimes = false;

// The nanoseconds that each thread of the process has run on a processor
// and waited in the queue for one (the kernel's scheduler statistics), by
// thread; empty where the kernel keeps none.
struct ThreadTimes {
  qint64 running = 0, waiting = 0;
};
QMap<QString, ThreadTimes> ProcessThreadTimes() {
  QMap<QString, ThreadTimes> times;
  for (const QString& thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat("/proc/self/task/" + thread + "/schedstat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    if (fields.size() < 2) return {};
    times.insert(thread, {fields[0].toLongLong(), fields[1].toLongLong()});
  }
  return times;
}

// What the threads ran and waited between the two readings; a thread that
// ended in between is left out (its wait then counts as the input's own time).
ThreadTimes Spent(const QMap<QString, ThreadTimes>& before, const QMap<QString, ThreadTimes>& after) {
  ThreadTimes spent;
  for (auto it = after.begin(); it != after.end(); ++it) {
    const ThreadTimes start = before.value(it.key());
    spent.running += it->running - start.running;
    spent.waiting += it->waiting - start.waiting;
  }
  return spent;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const QString called = QString::fromLocal8Bit(*argc > 0 ? (*argv)[0] : "");
  const QString name = called.section('/', -1).remove(QRegularExpression("^fuzz_"));
  gTarget = fuzz::Target::Find(name);
  if (!gTarget) {
    std::fprintf(stderr, "Start this program as fuzz_<target>; the targets: %s\n",
                 qPrintable(fuzz::Target::Names().join(", ")));
    std::exit(2);
  }
  // scripts/fuzz asks for each input's times when it runs an input that
  // timed out once more on its own.
  gTellTimes = qEnvironmentVariableIsSet("DURAVOZO_FUZZ_TIMES");
  fuzz::Start();
  if (gTarget->prepare) gTarget->prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!gTellTimes) return gTarget->run(data, size);
  // A busy machine makes an input wait for a processor; an input that
  // sleeps or waits on a socket is off the processor without waiting for
  // one. The time the input would take on an idle machine is the clock's
  // less the waits for a processor.
  const QMap<QString, ThreadTimes> before = ProcessThreadTimes();
  QElapsedTimer clock;
  clock.start();
  const int result = gTarget->run(data, size);
  const qint64 elapsed = clock.nsecsElapsed();
  const QMap<QString, ThreadTimes> after = ProcessThreadTimes();
  if (!before.isEmpty() && !after.isEmpty()) {
    const ThreadTimes spent = Spent(before, after);
    std::fprintf(stderr, "Input times: %lld ms on the clock, %lld ms on a processor, %lld ms waiting for one\n",
                 elapsed / 1000000, spent.running / 1000000, spent.waiting / 1000000);
  }
  return result;
}
