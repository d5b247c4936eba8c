// The scoreboard's reader: any bytes are either a scoreboard or corrupt.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "records/scoreboard.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  CheckScoreboardBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
