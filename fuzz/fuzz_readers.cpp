// The one program of every fuzz target: started as "fuzz_<target>" (the
// links beside it), it runs that target under libFuzzer.

#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"

namespace {
const fuzz::Target* gTarget = nullptr;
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
  fuzz::Start();
  if (gTarget->prepare) gTarget->prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return gTarget->run(data, size); }
