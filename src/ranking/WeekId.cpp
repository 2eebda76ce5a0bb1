#include "ranking/WeekId.h"

#include <cstdint>

namespace {
constexpr std::int64_t cMillisecondsPerDay = 24LL * 60 * 60 * 1000;
constexpr engine::Clock::DateTime cFirstMonday{.year = 2018, .month = 1, .day = 1};
}  // namespace

int WeekId::Of(const engine::Clock::DateTime& local) {
  const std::int64_t ms = local.ToWallClockMilliseconds() - cFirstMonday.ToWallClockMilliseconds();
  // Integer division truncates toward zero, as the day count and the week count both must.
  return static_cast<int>(ms / cMillisecondsPerDay / 7);
}

int WeekId::Current() { return Of(engine::Clock::Now()); }
