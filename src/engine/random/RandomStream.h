// A reproducible stream of random numbers whose whole state is one 64-bit word
// (SplitMix64), with whole numbers in a range drawn the same way by every
// compiler and standard library. The rules draw from one (engine::Random::
// Rules()), so a game's numbers follow from its seed alone, its state can be
// saved with each step and put back, and a replay draws exactly what the game
// drew.
#pragma once

#include <cstdint>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0) : state_(seed) {}

  void Seed(std::uint64_t seed) { state_ = seed; }
  // The next 64 random bits.
  std::uint64_t Next();
  // A whole number from min_inclusive to max_exclusive - 1, every one as
  // likely (min_inclusive when the range is empty).
  int Range(int min_inclusive, int max_exclusive);

  // Everything the stream is: a stream given another's state draws what that one would.
  std::uint64_t State() const { return state_; }
  void SetState(std::uint64_t state) { state_ = state; }

 private:
  std::uint64_t state_;
};

}  // namespace engine
