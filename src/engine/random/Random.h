// The engine's one uniform random generator. Seeded from the system unless a
// seed is given (--seed), so draws are reproducible only on request.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // An integer from min_inclusive to max_exclusive - 1 (min when the range is empty).
  static int Range(int min_inclusive, int max_exclusive);
  // A float in [min, max].
  static float Range(float min, float max);
  // A float in [0, 1].
  static float Value();
  static void Seed(std::uint64_t seed);
  static void SeedFromSystem();
  static std::mt19937_64& Generator() { return gen_; }

 private:
  static inline std::mt19937_64 gen_{std::random_device{}()};
};

}  // namespace engine
