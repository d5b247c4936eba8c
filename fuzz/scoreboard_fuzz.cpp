// The scoreboard's reader: any bytes are either a scoreboard or corrupt.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "records/scoreboard.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  CheckScoreboardBytes(fuzz::Bytes(data, size));
  return 0;
}

const fuzz::Target target("scoreboard", RunOne);

}  // namespace
