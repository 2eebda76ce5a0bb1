/*
 * Converts between calendar fields and a millisecond count, leaving the calendar arithmetic to
 * engine::Clock::DateTime. Adding to a time goes through the count and back, and a span is the
 * difference of two counts. The kind is a label carried along: no method here shifts a value from
 * one zone to another.
 */
#include "pn/utils/DateTime.h"

#include "engine/time/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace PN::Utils {

namespace {

// The same fields as the engine's calendar value, which does the reckoning.
engine::Clock::DateTime onTheClock(const DateTime& d) {
  return {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second(), d.Millisecond()};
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
  // Reads the system clock directly, so the fixed start of a scripted run shows in Now() but not
  // here.
  return FromWallClockMilliseconds(nowUnixMilliseconds(), DateTimeKind::Utc);
}

std::int64_t DateTime::ToWallClockMilliseconds() const {
  return onTheClock(*this).ToWallClockMilliseconds();
}

DateTime DateTime::FromWallClockMilliseconds(std::int64_t ms, DateTimeKind kind) {
  const engine::Clock::DateTime t = engine::Clock::DateTime::FromWallClockMilliseconds(ms);
  return DateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond, kind);
}

DateTime DateTime::AddMilliseconds(std::int64_t ms) const {
  // The count carries into the higher fields: 23:59:59.999 plus 1 ms is 00:00:00.000 of the next
  // day.
  return FromWallClockMilliseconds(ToWallClockMilliseconds() + ms, kind_);
}

double DateTime::SecondsBetween(const DateTime& from, const DateTime& to) {
  // The subtraction is done in integers and only the result is divided: 1500 ms gives 1.5.
  return static_cast<double>(to.ToWallClockMilliseconds() - from.ToWallClockMilliseconds()) /
         1000.0;
}

int DateTime::DayOfWeek() const { return onTheClock(*this).DayOfWeek(); }

std::ostream& operator<<(std::ostream& out, const DateTime& d) {
  char text[64];
  // A valid value takes 23 characters; longer output from out-of-range fields is cut to the
  // buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year_, d.month_, d.day_,
                d.hour_, d.minute_, d.second_, d.millisecond_);
  out << text;
  if (d.kind_ == DateTimeKind::Utc) out << " UTC";
  if (d.kind_ == DateTimeKind::Local) out << " local";
  return out;
}

}  // namespace PN::Utils
