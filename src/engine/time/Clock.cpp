#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr std::int64_t cMsPerDay = 86'400'000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `width` decimal digits at `pos`.
bool digits(std::string_view s, size_t pos, size_t width, int& out) {
  if (pos + width > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

int Clock::DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday (4).
  const std::int64_t days = daysFromCivil(year, month, day);
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::int64_t Clock::DateTime::ToWallClockMilliseconds() const {
  return daysFromCivil(year, month, day) * cMsPerDay +
         ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

Clock::DateTime Clock::DateTime::FromWallClockMilliseconds(std::int64_t ms) {
  const std::int64_t days = floorDiv(ms, cMsPerDay);
  std::int64_t rest = ms - days * cMsPerDay;
  DateTime t;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  t.minute = static_cast<int>(rest / 60'000);
  rest %= 60'000;
  t.second = static_cast<int>(rest / 1000);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

bool Clock::DateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
}

std::string Clock::DateTime::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

std::optional<Clock::DateTime> Clock::Parse(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS is 19 characters exactly.
  if (text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  DateTime t;
  if (!digits(text, 0, 4, t.year) || !digits(text, 5, 2, t.month) || !digits(text, 8, 2, t.day) ||
      !digits(text, 11, 2, t.hour) || !digits(text, 14, 2, t.minute) ||
      !digits(text, 17, 2, t.second))
    return std::nullopt;
  if (!t.IsValid()) return std::nullopt;
  return t;
}

Clock::DateTime Clock::SystemNow() {
  using namespace std::chrono;
  const std::int64_t ms =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(floorDiv(ms, 1000));
  std::tm local{};
  // No zone data: the UTC wall clock is the best there is.
  if (localtime_r(&secs, &local) == nullptr) return DateTime::FromWallClockMilliseconds(ms);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
  t.millisecond = static_cast<int>(ms - floorDiv(ms, 1000) * 1000);
  return t;
}

Clock::DateTime Clock::Clamp(const DateTime& t) {
  if (t < cEarliest) return cEarliest;
  if (t > cLatest) return cLatest;
  return t;
}

Clock::DateTime Clock::Now() {
  if (!fixed_) return Clamp(SystemNow());
  double elapsed = Time::timeAsDouble() - fixed_->gameTimeAtStart;  // seconds
  if (!(elapsed > 0)) elapsed = 0;                                  // game time was reset under us
  // Past the last date the text can hold, the clock stays on it.
  const std::int64_t latestMs = cLatest.ToWallClockMilliseconds();
  const double leftMs = static_cast<double>(latestMs - fixed_->startMs);
  const double elapsedMs = std::floor(elapsed * 1000.0 + 1e-6);
  if (!(elapsedMs < leftMs)) return cLatest;
  return DateTime::FromWallClockMilliseconds(fixed_->startMs +
                                             static_cast<std::int64_t>(elapsedMs));
}

bool Clock::SetFixedStart(const DateTime& start) {
  if (!start.IsValid()) return false;
  fixed_ = Fixed{start.ToWallClockMilliseconds(), Time::timeAsDouble()};
  return true;
}

void Clock::UseSystemTime() { fixed_.reset(); }

}  // namespace engine
