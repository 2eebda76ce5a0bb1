// The local date and time the game reads: the system's local time, or, for
// reproducible scripted runs, a fixed start that advances with game time. Its DateTime is the
// game's one calendar (std::chrono's civil calendar underneath); PN::Utils::DateTime reckons
// with it.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clock {
 public:
  // A broken-down local date and time to the millisecond.
  struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // 0 = Monday .. 6 = Sunday (ISO order, for week counting).
    int DaysSinceMonday() const { return (DayOfWeek() + 6) % 7; }
    // Milliseconds since 1970-01-01 00:00:00.000 on the same wall clock.
    std::int64_t ToWallClockMilliseconds() const;
    static DateTime FromWallClockMilliseconds(std::int64_t ms);
    // A real calendar date and time (1..9999, days per month, leap years).
    constexpr bool IsValid() const {
      return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
             std::chrono::year_month_day{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}}
                 .ok() &&
             hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
             second <= 59 && millisecond >= 0 && millisecond <= 999;
    }
    // "2018-01-07 23:59:00".
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;
  };

  // "YYYY-MM-DD HH:MM:SS" (also "YYYY-MM-DDTHH:MM:SS"), a real date and time;
  // nullopt for anything else.
  static std::optional<DateTime> Parse(std::string_view text);

  // The span of the date texts (four-digit years): the clock never reads
  // outside it.
  static constexpr DateTime cEarliest{1, 1, 1, 0, 0, 0, 0};
  static constexpr DateTime cLatest{9999, 12, 31, 23, 59, 59, 999};
  // `t` held within [cEarliest, cLatest].
  static DateTime Clamp(const DateTime& t);

  // The current local time: the system's, or the fixed start plus the game
  // time that has passed since it was set; held at cLatest once it gets there.
  static DateTime Now();
  // Starts the clock at `start` from the current game time on. A start that
  // is no valid date and time (IsValid: years 1 to 9999) is refused: false,
  // and the clock is left as it was.
  static bool SetFixedStart(const DateTime& start);
  // Back to the system's local time.
  static void UseSystemTime();
  static bool IsFixed() { return fixed_.has_value(); }

  // The system's local time read through game time: the clock starts at the system's time and
  // advances with game time, and is set to the system's again at the first Resync() after the
  // two have parted by more than cMaxDriftMs (the game was in the background, the system's
  // clock was set). The game reads in between what a replay of it computes from the record.
  static constexpr std::int64_t cMaxDriftMs = 1000;
  // Frames between two looks at the system's clock.
  static constexpr int cResyncEveryFrames = 15;
  static void FollowSystemTime();
  static bool IsFollowingSystemTime() { return fixed_.has_value() && following_; }
  // Once a frame (the engine): while following the system, every cResyncEveryFrames frames,
  // sets the clock to the system's time when they have parted; true when it did.
  static bool Resync();
  // The clock as a fixed start: wall-clock milliseconds since 1970 of its start and the game
  // time (seconds) it was set at; nullopt on the system's time. A clock given the same state
  // reads the same at the same game time.
  struct State {
    std::int64_t startMs = 0;
    double gameTimeAtStart = 0;
  };
  static std::optional<State> FixedState();
  // A fixed start from a state (no longer following the system); a start outside the years 1
  // to 9999 is refused (false).
  static bool SetFixedState(State state);

  // The system's local time, whatever the clock is set to.
  static DateTime SystemNow();

 private:
  struct Fixed {
    std::int64_t startMs;    // wall-clock milliseconds of the start
    double gameTimeAtStart;  // Time::timeAsDouble() when it was set, in seconds
  };
  static inline std::optional<Fixed> fixed_;
  static inline bool following_ = false;
};

}  // namespace engine
