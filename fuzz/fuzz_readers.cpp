// The one program of every fuzz target: started as "fuzz_<target>" (the
// links beside it), it runs that target under libFuzzer.

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "fuzz/fuzz_support.h"

namespace {
const fuzz::Target* gTarget = nullptr;
bool gTellTimes = false;

// The nanoseconds that the calling thread has run on a processor and waited
// in the queue for one (the kernel's scheduler statistics); nullopt where
// the kernel keeps none. Only the thread that runs the input counts: the
// other threads of the process wait for a processor whenever the machine is
// busy, also while the input's own thread sleeps.
struct ThreadTimes {
  qint64 running = 0, waiting = 0;
};
std::optional<ThreadTimes> InputThreadTimes() {
  QFile stat("/proc/thread-self/schedstat");
  if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
  if (fields.size() < 2) return std::nullopt;
  return ThreadTimes{fields[0].toLongLong(), fields[1].toLongLong()};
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
  // less its thread's waits for a processor.
  const auto before = InputThreadTimes();
  QElapsedTimer clock;
  clock.start();
  const int result = gTarget->run(data, size);
  const qint64 elapsed = clock.nsecsElapsed();
  const auto after = InputThreadTimes();
  if (before && after) {
    std::fprintf(stderr, "Input times: %lld ms on the clock, %lld ms on a processor, %lld ms waiting for one\n",
                 elapsed / 1000000, (after->running - before->running) / 1000000,
                 (after->waiting - before->waiting) / 1000000);
  }
  return result;
}
