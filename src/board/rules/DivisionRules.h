// The arithmetic of one block's division: exact divisibility, the smallest reachable quotient,
// the factor it was divided by and the size of the particle burst that shows it.
#pragma once

#include <optional>
#include <vector>

class DivisionRules {
 public:
  // Only the first 32 divisors of a list take part; the walk marks used entries in a 32-bit mask.
  static constexpr int cMaxDivisors = 32;
  // Upper bound of the particle count of one division effect.
  static constexpr int cMaxParticles = 16;

  // True when b modulo a is 0. A zero divisor divides nothing; -1 divides everything.
  static bool Divides(int a, int b);

  // b / a when a divides b and the quotient fits in 32 bits (so never for a zero divisor or for
  // the minimum integer divided by -1); nothing otherwise.
  static std::optional<int> ExactQuotient(int b, int a);

  // The smallest value reachable by dividing `number` exactly, step by step, by a set of entries
  // of `divisors`, each entry used at most once; `number` itself when nothing divides it.
  static int BestQuotient(int number, const std::vector<int>& divisors);

  // old_number / new_number, rounded toward zero; 0 when new_number is 0, and the largest integer
  // when the quotient does not fit.
  static int Factor(int old_number, int new_number);

  // Particles of the division effect: the factor, at most 16, never negative.
  static int ParticleCount(int factor);
};
