#include <gtest/gtest.h>

#include <type_traits>

#include "pn/utils/Singleton.h"

namespace {

int gCountersBuilt = 0;
int gLazyBuilt = 0;

// Used by one test only, so its first use there is the first use in the run.
class Lazy : public PN::Utils::Singleton<Lazy> {
 private:
  friend class PN::Utils::Singleton<Lazy>;
  Lazy() { ++gLazyBuilt; }
};

class Counter : public PN::Utils::Singleton<Counter> {
 public:
  int value = 0;

 private:
  friend class PN::Utils::Singleton<Counter>;
  Counter() { ++gCountersBuilt; }
};

class Other : public PN::Utils::Singleton<Other> {
 public:
  Other() = default;
  int value = 0;
};

TEST(Singleton, NotBuiltBeforeFirstUse) {
  static bool ranBefore = false;  // the suite may be repeated in one run
  if (!ranBefore) {
    EXPECT_EQ(gLazyBuilt, 0);
  }
  ranBefore = true;
  Lazy::Instance();
  Lazy::Instance();
  EXPECT_EQ(gLazyBuilt, 1);
}

TEST(Singleton, BuiltOnceThenShared) {
  Counter& first = Counter::Instance();
  EXPECT_EQ(gCountersBuilt, 1);
  first.value = 42;
  Counter& again = Counter::Instance();
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.value, 42);
  EXPECT_EQ(gCountersBuilt, 1);
}

TEST(Singleton, EachTypeHasItsOwnInstance) {
  Other::Instance().value = 7;
  Counter::Instance().value = 3;
  EXPECT_EQ(Other::Instance().value, 7);
  EXPECT_NE(static_cast<void*>(&Other::Instance()), static_cast<void*>(&Counter::Instance()));
  static_assert(!std::is_copy_constructible_v<Other>);
}

}  // namespace
