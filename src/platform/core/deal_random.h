#pragma once
// The random generator behind the shuffle. Both copies of an online game and
// every saved seed depend on it dealing the same pack from the same seed on
// every machine, so it is our own fixed integer generator, never a library's
// or the standard library's distribution, and it must never change.
//
// Three operations:
//   Reset()   a fixed state that depends on nothing else;
//   Reseed(x) a new state made from the state before and x alone;
//   Draw()    the next value k of the sequence, 0 <= k < 2^24, standing for
//             the fraction r = k / 2^24 (0 <= r < 1, exact in a float).
// The state advances by a fixed odd step and each value is the state put
// through the SplitMix64 finaliser; all arithmetic is unsigned 64-bit and
// wraps, so every platform computes the same numbers.

#include <cstdint>

namespace platform {

class DealRandom {
 public:
  static constexpr std::uint32_t kScale = 1u << 24;  // Draw() < kScale

  void Reset();
  void Reseed(std::int64_t x);
  std::uint32_t Draw();
  // The drawn fraction r = Draw() / 2^24.
  float DrawFraction() { return static_cast<float>(Draw()) / static_cast<float>(kScale); }

  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = kResetState;
  static constexpr std::uint64_t kResetState = 0x5DEECE66D2B79F3AULL;
};

// The one generator of the deals. Nothing but the shuffle and its seeds may
// draw from it; phrases, tips and music use a generator of their own.
DealRandom& DealGenerator();

}  // namespace platform
