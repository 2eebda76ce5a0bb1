#include "engine/random/RandomStream.h"

namespace engine {

std::uint64_t RandomStream::Next() {
  // SplitMix64 (Steele, Lea and Flood): a Weyl sequence through a 64-bit mixer.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int RandomStream::Range(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) return min_inclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) -
                                                        static_cast<std::int64_t>(min_inclusive));
  // Lemire's multiply-and-shift with rejection: unbiased, and the same on every platform.
  unsigned __int128 m = static_cast<unsigned __int128>(Next()) * span;
  auto low = static_cast<std::uint64_t>(m);
  if (low < span) {
    const std::uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(Next()) * span;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min_inclusive) +
                          static_cast<std::int64_t>(m >> 64));
}

}  // namespace engine
