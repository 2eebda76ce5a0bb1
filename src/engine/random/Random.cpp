/*
 * Draws the looks' numbers from gen_ and seeds all three generators, either from one given number
 * or from the system.
 */
#include "engine/random/Random.h"

namespace engine {

int Random::Range(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) return min_inclusive;
  // This distribution includes its upper bound, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(min_inclusive, max_exclusive - 1);
  return d(gen_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(gen_);
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Seed(std::uint64_t seed) {
  gen_.seed(seed);
  rules_.Seed(seed);
  // The games' seeds follow from the run's, but are not its first draws.
  gameSeeds_.Seed(seed ^ 0x51a7e5eed0f9a3e1ULL);
}

void Random::SeedFromSystem() {
  std::random_device device;
  auto wide = [&device] { return (std::uint64_t{device()} << 32) ^ device(); };
  gen_.seed(wide());
  rules_.Seed(wide());
  gameSeeds_.Seed(wide());
}

}  // namespace engine
