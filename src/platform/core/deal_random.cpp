#include "platform/core/deal_random.h"

namespace platform {

namespace {

constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ULL;  // the golden-ratio increment

constexpr std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void DealRandom::Reset() { state_ = kResetState; }

void DealRandom::Reseed(std::int64_t x) {
  // Two's complement makes the conversion of a negative seed the same everywhere.
  state_ = Mix(state_ ^ Mix(static_cast<std::uint64_t>(x) + kStep));
}

std::uint32_t DealRandom::Draw() {
  state_ += kStep;
  return static_cast<std::uint32_t>(Mix(state_) >> 40);
}

DealRandom& DealGenerator() {
  static DealRandom generator;
  return generator;
}

}  // namespace platform
