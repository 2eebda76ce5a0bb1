#include "board/rules/DivisionRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_set>

namespace {

// One level of the subset walk. `used` marks entries taken on the path and entries already
// walked past on this level; it is passed down by value, so marks made below do not come back up.
// Because each level marks every entry it walks over, `used` is always a run of low bits, and a
// sub-walk from the same value with the same marks can find nothing new: `visited` skips those.
void searchQuotient(int value, uint32_t used, const std::vector<int>& divisors, int count,
                    int& best, std::unordered_set<uint64_t>& visited) {
  for (int i = 0; i < count; ++i) {
    const uint32_t bit = uint32_t{1} << i;
    if (used & bit) continue;
    used |= bit;
    const std::optional<int> quotient = DivisionRules::ExactQuotient(value, divisors[i]);
    if (!quotient) continue;
    best = std::min(best, *quotient);
    const uint64_t key = (uint64_t{static_cast<uint32_t>(*quotient)} << 32) | used;
    if (!visited.insert(key).second) continue;
    searchQuotient(*quotient, used, divisors, count, best, visited);
  }
}

}  // namespace

bool DivisionRules::Divides(int a, int b) {
  if (a == 0) return false;
  if (a == -1) return true;  // avoids INT_MIN % -1
  return b % a == 0;
}

std::optional<int> DivisionRules::ExactQuotient(int b, int a) {
  if (a == 0) return std::nullopt;
  if (a == -1 && b == INT_MIN) return std::nullopt;
  if (!Divides(a, b)) return std::nullopt;
  return b / a;
}

int DivisionRules::BestQuotient(int number, const std::vector<int>& divisors) {
  const int count = std::min(static_cast<int>(divisors.size()), cMaxDivisors);
  int best = number;
  std::unordered_set<uint64_t> visited;
  searchQuotient(number, 0, divisors, count, best, visited);
  return best;
}

int DivisionRules::Factor(int old_number, int new_number) {
  if (new_number == 0) return 0;
  if (new_number == -1 && old_number == INT_MIN) return INT_MAX;
  return old_number / new_number;
}

int DivisionRules::ParticleCount(int factor) { return std::clamp(factor, 0, cMaxParticles); }
