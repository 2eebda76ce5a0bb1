/*
 * Draws share one static generator, so a seed repeats results only when the same calls follow in
 * the same order.
 */
#include "engine/random/Random.h"

namespace engine {

int Random::Range(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) return min_inclusive;
  // Both bounds are inclusive here, so Range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> d(min_inclusive, max_exclusive - 1);
  return d(gen_);
}

float Random::Range(float min, float max) {
  // Returning here leaves the generator's state unchanged.
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(gen_);
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Seed(std::uint64_t seed) { gen_.seed(seed); }

void Random::SeedFromSystem() { gen_.seed(std::random_device{}()); }

}  // namespace engine
