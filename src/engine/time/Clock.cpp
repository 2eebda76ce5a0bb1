/*
 * Supplies the game's wall clock, either straight from the system's local time or from a fixed
 * start moved on by game time. The shared state is fixed_, a start in milliseconds paired with the
 * game time at which it held; while it is set, Now adds the game time passed since then.
 * following_ records that the start came from the system, and Resync, called regularly, pulls such
 * a clock back when it drifts. Arithmetic is done on milliseconds that treat the wall clock as if
 * it had no time zone.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/time/Time.h"

namespace engine {

namespace {

namespace ch = std::chrono;

// The month must be 1 to 12; outside that the library leaves the converted date unspecified.
ch::sys_days dateOf(const Clock::DateTime& t) {
  return ch::sys_days{ch::year{t.year} / ch::month{static_cast<unsigned>(t.month)} /
                      ch::day{static_cast<unsigned>(t.day)}};
}

// Rounds down where C++ division rounds toward zero: for -1500 and 1000, q is -1 with a remainder
// of -500, so the result is -2.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `width` decimal digits at `pos`.
bool digits(std::string_view s, size_t pos, size_t width, int& out) {
  // out is written only after the whole field has passed; signs and blanks are refused.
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
  // c_encoding counts from 0 for Sunday to 6 for Saturday.
  return static_cast<int>(ch::weekday{dateOf(*this)}.c_encoding());
}

std::int64_t Clock::DateTime::ToWallClockMilliseconds() const {
  const auto sinceEpoch = dateOf(*this).time_since_epoch() + ch::hours{hour} + ch::minutes{minute} +
                          ch::seconds{second} + ch::milliseconds{millisecond};
  return ch::duration_cast<ch::milliseconds>(sinceEpoch).count();
}

Clock::DateTime Clock::DateTime::FromWallClockMilliseconds(std::int64_t ms) {
  const ch::sys_time<ch::milliseconds> at{ch::milliseconds{ms}};
  // floor rather than a cast keeps the time of day non-negative before 1970: -1 ms becomes
  // 1969-12-31 23:59:59.999.
  const ch::sys_days date = ch::floor<ch::days>(at);
  const ch::year_month_day ymd{date};
  const ch::hh_mm_ss clock{at - date};
  DateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(clock.hours().count());
  t.minute = static_cast<int>(clock.minutes().count());
  t.second = static_cast<int>(clock.seconds().count());
  t.millisecond = static_cast<int>(clock.subseconds().count());
  return t;
}

// Milliseconds are left out, so a trip through this text and Parse loses them.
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
  // digits proves only the form and would accept 13 as a month, so the values are tested last.
  if (!t.IsValid()) return std::nullopt;
  return t;
}

Clock::DateTime Clock::SystemNow() {
  using namespace std::chrono;
  const std::int64_t ms =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Rounding down here, and again for the millisecond field, keeps that field in 0 to 999 for
  // times before 1970 as well: -1 ms gives second -1 and millisecond 999.
  const std::time_t secs = static_cast<std::time_t>(floorDiv(ms, 1000));
  std::tm local{};
  // No zone data: the UTC wall clock is the best there is.
  if (localtime_r(&secs, &local) == nullptr) return DateTime::FromWallClockMilliseconds(ms);
  DateTime t;
  // tm counts years from 1900 and months from 0.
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
  // Written as a negation so that NaN also becomes 0.
  if (!(elapsed > 0)) elapsed = 0;                                  // game time was reset under us
  // Past the last date the text can hold, the clock stays on it.
  const std::int64_t latestMs = cLatest.ToWallClockMilliseconds();
  const double leftMs = static_cast<double>(latestMs - fixed_->startMs);
  // The small addend makes up for binary rounding: 1.005 * 1000.0 can come out just under 1005 and
  // would otherwise floor to 1004.
  const double elapsedMs = std::floor(elapsed * 1000.0 + 1e-6);
  // Compared as doubles before the cast below, because converting a double too large for int64 is
  // undefined.
  if (!(elapsedMs < leftMs)) return cLatest;
  return DateTime::FromWallClockMilliseconds(fixed_->startMs +
                                             static_cast<std::int64_t>(elapsedMs));
}

bool Clock::SetFixedStart(const DateTime& start) {
  if (!start.IsValid()) return false;
  // Pairing the start with the present game time makes Now begin at start and advance only as game
  // time does.
  fixed_ = Fixed{start.ToWallClockMilliseconds(), Time::timeAsDouble()};
  following_ = false;
  return true;
}

void Clock::UseSystemTime() {
  fixed_.reset();
  following_ = false;
}

// Unlike UseSystemTime, this samples the system once; Now then runs on game time until Resync
// takes a new sample.
void Clock::FollowSystemTime() {
  fixed_ = Fixed{SystemNow().ToWallClockMilliseconds(), Time::timeAsDouble()};
  following_ = true;
}

bool Clock::Resync() {
  if (!IsFollowingSystemTime()) return false;
  // Reading the system's local time costs a time zone lookup: four times a second is enough.
  if (Time::frameCount() % cResyncEveryFrames != 0) return false;
  // Clamped because Now does not go past cLatest; a later system date would otherwise keep
  // counting as drift.
  const std::int64_t system = Clamp(SystemNow()).ToWallClockMilliseconds();
  const std::int64_t read = Now().ToWallClockMilliseconds();
  // Drift of exactly cMaxDriftMs, ahead or behind, is tolerated. Beyond it the clock jumps to the
  // system time, possibly backwards, and the caller gets true.
  if (read - system <= cMaxDriftMs && system - read <= cMaxDriftMs) return false;
  fixed_ = Fixed{system, Time::timeAsDouble()};
  return true;
}

std::optional<Clock::State> Clock::FixedState() {
  if (!fixed_) return std::nullopt;
  return State{fixed_->startMs, fixed_->gameTimeAtStart};
}

bool Clock::SetFixedState(State state) {
  if (state.startMs < cEarliest.ToWallClockMilliseconds() ||
      state.startMs > cLatest.ToWallClockMilliseconds())
    return false;
  // gameTimeAtStart is kept as given, not replaced by the present game time, so the state fits
  // only a matching game time. While game time is below it, Now stays at startMs.
  fixed_ = Fixed{state.startMs, state.gameTimeAtStart};
  following_ = false;
  return true;
}

}  // namespace engine
