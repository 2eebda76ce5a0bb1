// The engine's random numbers, in two streams. The rules' stream (Rules())
// gives the numbers that decide a game, the stock's supply: each game seeds it
// with the game's own seed (NextGameSeed(), or the server's), and its state is
// saved with every step, so a resumed or replayed game draws exactly what the
// game drew. The other stream (Range, Value, Generator) serves the looks:
// particles and confetti, which decide nothing, so they may draw as much as
// they like without moving the game's numbers. Seeded from the system unless a
// seed is given (--seed), so draws are reproducible only on request.
#pragma once

#include <cstdint>
#include <random>

#include "engine/random/RandomStream.h"

namespace engine {

class Random {
 public:
  // The looks' stream. An integer from min_inclusive to max_exclusive - 1 (min when the range
  // is empty).
  static int Range(int min_inclusive, int max_exclusive);
  // A float in [min, max].
  static float Range(float min, float max);
  // A float in [0, 1].
  static float Value();
  static std::mt19937_64& Generator() { return gen_; }

  // The rules' stream.
  static RandomStream& Rules() { return rules_; }
  // A seed for the next game: from the run's seed, else from the system.
  static std::uint64_t NextGameSeed() { return gameSeeds_.Next(); }

  // Seeds all three (the looks, the rules, the games' seeds), each its own way.
  static void Seed(std::uint64_t seed);
  static void SeedFromSystem();

 private:
  static inline std::mt19937_64 gen_{std::random_device{}()};
  static inline RandomStream rules_{std::random_device{}()};
  static inline RandomStream gameSeeds_{(std::uint64_t{std::random_device{}()} << 32) ^
                                        std::random_device{}()};
};

}  // namespace engine
