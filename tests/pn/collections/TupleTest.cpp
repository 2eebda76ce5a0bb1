/*
 * Checks that a tuple of two or three items keeps them in order, lets them be changed in place,
 * compares each and accepts move-only values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "pn/collections/Tuple.h"

using PN::Collections::Tuple;

namespace {

TEST(Tuple, ConstructorFillsItemsInOrder) {
  const Tuple<std::string, int> pair("S", 3000);
  EXPECT_EQ(pair.Item1, "S");
  EXPECT_EQ(pair.Item2, 3000);

  const Tuple<int, std::string, double> triple(1, "two", 3.5);
  EXPECT_EQ(triple.Item1, 1);
  EXPECT_EQ(triple.Item2, "two");
  EXPECT_DOUBLE_EQ(triple.Item3, 3.5);
}

TEST(Tuple, ItemsAreWritable) {
  // Item2 doubles as the fill index: the writes go to slots 0 and 1, and it ends at 2, the number
  // filled.
  Tuple<std::vector<int>, int> found({0, 0, 0}, 0);
  found.Item1[found.Item2++] = 6;
  found.Item1[found.Item2++] = 9;
  EXPECT_EQ(found.Item1, (std::vector<int>{6, 9, 0}));
  EXPECT_EQ(found.Item2, 2);
}

TEST(Tuple, EqualityComparesEveryItem) {
  using T3 = Tuple<int, int, int>;
  EXPECT_EQ(T3(1, 2, 3), T3(1, 2, 3));
  // One item differs at a time, so a comparison that skips one fails here.
  EXPECT_NE(T3(1, 2, 3), T3(0, 2, 3));
  EXPECT_NE(T3(1, 2, 3), T3(1, 0, 3));
  EXPECT_NE(T3(1, 2, 3), T3(1, 2, 0));
  EXPECT_NE((Tuple<std::string, int>("A", 1)), (Tuple<std::string, int>("A", 2)));
}

TEST(Tuple, MoveOnlyItemsAreMovedIn) {
  auto p = std::make_unique<int>(7);
  int* raw = p.get();
  Tuple<std::unique_ptr<int>, int> t(std::move(p), 1);
  // The same address proves that ownership moved in, with no new allocation.
  EXPECT_EQ(t.Item1.get(), raw);
  EXPECT_EQ(p, nullptr);
}

TEST(Tuple, DeducesItemTypes) {
  const Tuple t(std::string("B"), 5);
  // A wrong deduction stops the build instead of failing a run.
  static_assert(std::is_same_v<decltype(t), const Tuple<std::string, int>>);
  EXPECT_EQ(t.Item2, 5);
}

}  // namespace
