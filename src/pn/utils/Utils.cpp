/*
 * Implements the text form of date-times, child lookup, colour unpacking and Unix time as
 * functions without shared state. Reading a date-time splits the text, passes each part through
 * parseInt and checks the six numbers together at the end, so a caller gets either a valid value
 * or nullopt.
 */
#include "pn/utils/Utils.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <vector>

#include "engine/scene/Transform.h"

namespace PN::Utils {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A whole 32-bit decimal integer with an optional sign and surrounding white space.
std::optional<int> parseInt(std::string_view part) {
  part = trim(part);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  // Demands a digit after the sign, because from_chars would accept a minus of its own and let
  // "+-5" or "--5" through.
  if (part.empty() || part.front() < '0' || part.front() > '9') return std::nullopt;
  std::int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), magnitude);
  // Trailing characters count as failure too, so "12a" is refused instead of read as 12.
  if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // The 64-bit magnitude lets -2147483648 be formed before this check, while 2147483648 is
  // refused.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::uint8_t byteAt(std::uint32_t v, int shift) {
  return static_cast<std::uint8_t>((v >> shift) & 0xFFu);
}

}  // namespace

std::string Utils::DateTimeToString(const DateTime& date_time) {
  return DateTimeToString(date_time, ',');
}

std::string Utils::DateTimeToString(const DateTime& date_time, char separator) {
  const int parts[6] = {date_time.Year(), date_time.Month(),  date_time.Day(),
                        date_time.Hour(), date_time.Minute(), date_time.Second()};
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) text.push_back(separator);
    text += std::to_string(parts[i]);
  }
  return text;
}

std::optional<DateTime> Utils::StringToDateTime(std::string_view date_time_str) {
  return StringToDateTime(date_time_str, ',');
}

std::optional<DateTime> Utils::StringToDateTime(std::string_view date_time_str, char separator) {
  int values[6] = {};
  std::size_t start = 0;
  for (int i = 0; i < 6; ++i) {
    if (start > date_time_str.size()) return std::nullopt;  // fewer than six parts
    const std::size_t comma = date_time_str.find(separator, start);
    const std::size_t end = comma == std::string_view::npos ? date_time_str.size() : comma;
    const auto value = parseInt(date_time_str.substr(start, end - start));
    if (!value) return std::nullopt;
    values[i] = *value;
    // One past the end marks that the last part was taken. "2018,1,5" has 8 characters, so start
    // becomes 9 after the third part and the next round returns nullopt. A trailing separator
    // leaves start at 8 or whatever the size is, giving an empty part that parseInt refuses.
    start = comma == std::string_view::npos ? date_time_str.size() + 1 : comma + 1;
  }
  if (!DateTime::IsValid(values[0], values[1], values[2], values[3], values[4], values[5], 0)) {
    return std::nullopt;
  }
  return DateTime(values[0], values[1], values[2], values[3], values[4], values[5]);
}

engine::Transform* Utils::FindChildRecursively(engine::Transform* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  if (engine::Transform* direct = parent->Find(name)) return direct;
  // Each child's whole subtree is searched before the next child's: with A/B/X and C/X below the
  // parent, A/B/X is found although C/X is less deep.
  for (int i = 0; i < parent->ChildCount(); ++i) {
    if (engine::Transform* found = FindChildRecursively(parent->GetChild(i), name)) return found;
  }
  return nullptr;
}

engine::Color Utils::GetRgbColor(std::uint32_t color) {
  // 0xFF800040 gives red 255, green 128, blue 0, alpha 64, and 0x00FF8000 gives 255, 128, 0 at
  // full opacity. A colour without red therefore cannot carry an alpha in this form.
  if (byteAt(color, 24) != 0) {
    return engine::Color::FromBytes(byteAt(color, 24), byteAt(color, 16), byteAt(color, 8),
                                    byteAt(color, 0));
  }
  return engine::Color::FromBytes(byteAt(color, 16), byteAt(color, 8), byteAt(color, 0), 255);
}

std::int64_t Utils::GetUnixTime(const DateTime& target) {
  std::int64_t utcMs = target.ToWallClockMilliseconds();
  if (target.Kind() != DateTimeKind::Utc) {
    // Let the C library resolve the local zone (and daylight saving) for the whole seconds.
    std::tm local{};
    // The C structure counts years from 1900 and months from 0, so January 2018 is stored as 118
    // and 0.
    local.tm_year = target.Year() - 1900;
    local.tm_mon = target.Month() - 1;
    local.tm_mday = target.Day();
    local.tm_hour = target.Hour();
    local.tm_min = target.Minute();
    local.tm_sec = target.Second();
    // A negative value asks mktime to find out itself whether daylight saving applies.
    local.tm_isdst = -1;
    errno = 0;
    const std::time_t secs = std::mktime(&local);
    // -1 is also the proper answer for one second before the epoch, so it counts as failure only
    // when errno was set as well.
    if (!(secs == static_cast<std::time_t>(-1) && errno != 0)) {
      // mktime knows whole seconds only; the milliseconds are added back here.
      utcMs = static_cast<std::int64_t>(secs) * 1000 + target.Millisecond();
    }
    // Otherwise the zone is unknown for this date; the wall clock is taken as UTC.
  }
  const std::int64_t epochMs = cUNIXEpoch.ToWallClockMilliseconds();
  return (utcMs - epochMs) / 1000;  // integer division truncates toward zero
}

int Utils::CountChar(std::string_view str, char c) {
  int count = 0;
  for (char ch : str) count += ch == c;
  return count;
}

}  // namespace PN::Utils
