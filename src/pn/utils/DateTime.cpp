#include "pn/utils/DateTime.h"

#include "engine/time/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace PN::Utils {

namespace {

constexpr std::int64_t cMsPerDay = 86'400'000;

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t nowUnixMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The engine's local clock: the system's, or the fixed start of a scripted run.
DateTime DateTime::Now() {
  const engine::Clock::DateTime now = engine::Clock::Now();
  return DateTime(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond,
                  DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
  return FromWallClockMilliseconds(nowUnixMilliseconds(), DateTimeKind::Utc);
}

std::int64_t DateTime::ToWallClockMilliseconds() const {
  const std::int64_t days =
      daysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_));
  return days * cMsPerDay + ((hour_ * 60LL + minute_) * 60LL + second_) * 1000LL + millisecond_;
}

DateTime DateTime::FromWallClockMilliseconds(std::int64_t ms, DateTimeKind kind) {
  const std::int64_t days = floorDiv(ms, cMsPerDay);
  std::int64_t rest = ms - days * cMsPerDay;
  int y = 0, m = 0, d = 0;
  civilFromDays(days, y, m, d);
  const int millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  const int second = static_cast<int>(rest % 60);
  rest /= 60;
  const int minute = static_cast<int>(rest % 60);
  const int hour = static_cast<int>(rest / 60);
  return DateTime(y, m, d, hour, minute, second, millisecond, kind);
}

DateTime DateTime::AddMilliseconds(std::int64_t ms) const {
  return FromWallClockMilliseconds(ToWallClockMilliseconds() + ms, kind_);
}

double DateTime::SecondsBetween(const DateTime& from, const DateTime& to) {
  return static_cast<double>(to.ToWallClockMilliseconds() - from.ToWallClockMilliseconds()) /
         1000.0;
}

int DateTime::DayOfWeek() const {
  const std::int64_t days =
      daysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_));
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::ostream& operator<<(std::ostream& out, const DateTime& d) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year_, d.month_, d.day_,
                d.hour_, d.minute_, d.second_, d.millisecond_);
  out << text;
  if (d.kind_ == DateTimeKind::Utc) out << " UTC";
  if (d.kind_ == DateTimeKind::Local) out << " local";
  return out;
}

}  // namespace PN::Utils
