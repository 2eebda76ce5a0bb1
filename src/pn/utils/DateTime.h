// A calendar date and wall-clock time to the millisecond, with a marking of the time zone
// it was read in (none, local or UTC). The reckoning (validity, wall-clock milliseconds, the
// weekday) is the engine's calendar, engine::Clock::DateTime.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <tuple>

#include "engine/time/Clock.h"

namespace PN::Utils {

enum class DateTimeKind { Unspecified, Local, Utc };

class DateTime {
 public:
  // 0001-01-01 00:00:00.000, the earliest valid value.
  constexpr DateTime() = default;
  // Stores the fields as given; IsValid() tells whether they form a real date and time.
  constexpr DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                     int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified)
      : year_(year),
        month_(month),
        day_(day),
        hour_(hour),
        minute_(minute),
        second_(second),
        millisecond_(millisecond),
        kind_(kind) {}

  // The current local time, to the millisecond.
  static DateTime Now();
  // The current time in UTC, to the millisecond.
  static DateTime UtcNow();

  constexpr int Year() const { return year_; }
  constexpr int Month() const { return month_; }  // 1..12
  constexpr int Day() const { return day_; }      // 1..31
  constexpr int Hour() const { return hour_; }    // 0..23
  constexpr int Minute() const { return minute_; }
  constexpr int Second() const { return second_; }
  constexpr int Millisecond() const { return millisecond_; }
  constexpr DateTimeKind Kind() const { return kind_; }

  // Year 1..9999, month 1..12, a day that exists in that month, 0..23 h, 0..59 min, 0..59 s,
  // 0..999 ms.
  constexpr bool IsValid() const {
    return IsValid(year_, month_, day_, hour_, minute_, second_, millisecond_);
  }
  static constexpr bool IsValid(int year, int month, int day, int hour, int minute, int second,
                                int millisecond) {
    return engine::Clock::DateTime{year, month, day, hour, minute, second, millisecond}.IsValid();
  }

  // Milliseconds from 1970-01-01 00:00:00.000 on the same wall clock (the zone marking is
  // ignored). Differences of these are time spans; only meaningful for valid values.
  std::int64_t ToWallClockMilliseconds() const;
  static DateTime FromWallClockMilliseconds(std::int64_t ms,
                                            DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime AddMilliseconds(std::int64_t ms) const;
  // Seconds from `from` to `to` on the wall clock (negative when `to` is earlier).
  static double SecondsBetween(const DateTime& from, const DateTime& to);
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;

  // Same wall-clock moment; the zone marking is not compared.
  constexpr bool operator==(const DateTime& other) const { return fields_() == other.fields_(); }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const {
    return fields_() <=> other.fields_();
  }

  // "2018-01-05 09:03:07.450" (with " UTC" or " local" when marked), for logs and test output.
  friend std::ostream& operator<<(std::ostream& out, const DateTime& d);

 private:
  using Fields = std::tuple<const int&, const int&, const int&, const int&, const int&, const int&,
                            const int&>;
  constexpr Fields fields_() const {
    return std::tie(year_, month_, day_, hour_, minute_, second_, millisecond_);
  }

  int year_ = 1;
  int month_ = 1;
  int day_ = 1;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  int millisecond_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace PN::Utils
