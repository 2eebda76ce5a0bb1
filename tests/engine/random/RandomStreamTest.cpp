// The rules' random stream: SplitMix64 (its published first outputs), a state that carries
// the whole stream, and ranges drawn without bias within their bounds; the engine's streams
// apart, so the looks' draws do not move the rules'.
#include "engine/random/RandomStream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/random/Random.h"

namespace {

using engine::RandomStream;

TEST(RandomStream, DrawsSplitMix64sPublishedSequence) {
  RandomStream s(1234567);
  const std::array<std::uint64_t, 5> expected = {6457827717110365317ULL, 3203168211198807973ULL,
                                                 9817491932198370423ULL, 4593380528125082431ULL,
                                                 16408922859458223821ULL};
  for (const std::uint64_t want : expected) EXPECT_EQ(s.Next(), want);
}

TEST(RandomStream, AStreamGivenAnothersStateDrawsWhatThatOneWould) {
  RandomStream a(99);
  // Drawing 37 times moves a away from its seed, so the copy works only if State() carries the
  // position in the stream as well as where it began.
  for (int i = 0; i < 37; ++i) a.Range(0, 1000);
  RandomStream b(5);
  b.SetState(a.State());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(2, 345), b.Range(2, 345)) << i;
}

TEST(RandomStream, RangesStayInTheirBoundsReachBothEndsAndAnEmptyOneIsItsMinimum) {
  RandomStream s(7);
  std::map<int, int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int v = s.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    ++seen[v];
  }
  // The upper bound is left out: Range(-3, 4) gives -3 to 3, which is seven values.
  ASSERT_EQ(seen.size(), 7u);
  // An even spread gives about 2857 draws a value. Chance moves a count by roughly 50 (one
  // standard deviation), so 300 lets an even stream pass and still catches a clear lean.
  for (const auto& [v, n] : seen) EXPECT_NEAR(n, 20000 / 7, 300) << "value " << v;
  EXPECT_EQ(s.Range(5, 5), 5);
  EXPECT_EQ(s.Range(9, 2), 9);
  // The widest range the game's integers hold.
  for (int i = 0; i < 1000; ++i) {
    // The span here is 4294967295, more than an int can hold, so a width computed in int would
    // overflow.
    const int v = s.Range(-2147483647 - 1, 2147483647);
    ASSERT_LT(v, 2147483647);
  }
}

TEST(Random, TheLooksDrawsDoNotMoveTheRulesStream) {
  engine::Random::Seed(42);
  std::vector<int> plain;
  for (int i = 0; i < 20; ++i) plain.push_back(engine::Random::Rules().Range(0, 100));
  // Seeding again with 42 puts the rules' stream back at its start; only the extra draws then
  // differ between the two loops.
  engine::Random::Seed(42);
  std::vector<int> amidEffects;
  for (int i = 0; i < 20; ++i) {
    engine::Random::Range(0.0f, 1.0f);
    engine::Random::Range(0, 7);
    amidEffects.push_back(engine::Random::Rules().Range(0, 100));
  }
  EXPECT_EQ(plain, amidEffects);
}

TEST(Random, GamesSeedsFollowTheRunsSeedAndDifferFromGameToGame) {
  engine::Random::Seed(3);
  const std::uint64_t first = engine::Random::NextGameSeed();
  const std::uint64_t second = engine::Random::NextGameSeed();
  EXPECT_NE(first, second);
  engine::Random::Seed(3);
  // The same run seed has to give the same first game seed again, even after two were taken.
  EXPECT_EQ(engine::Random::NextGameSeed(), first);
  engine::Random::Seed(4);
  EXPECT_NE(engine::Random::NextGameSeed(), first);
}

}  // namespace
