// Static helpers of the maker's library: the comma-separated date-time text, packed colours,
// recursive child lookup by name and a few small conveniences.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Vector.h"
#include "pn/utils/DateTime.h"

namespace engine {
class Transform;
}

namespace PN::Utils {

class Utils {
 public:
  Utils() = delete;

  // 1970-01-01 00:00:00.000, with no zone marking.
  static constexpr DateTime cUNIXEpoch{1970, 1, 1};

  // "year,month,day,hour,minute,second" with no leading zeros; milliseconds and the zone
  // marking are dropped. 2018-01-05 09:03:07 -> "2018,1,5,9,3,7".
  static std::string DateTimeToString(const DateTime& date_time);
  // The same six integers joined by `separator` instead of a comma.
  static std::string DateTimeToString(const DateTime& date_time, char separator);
  // The reverse. Parts are 32-bit decimal integers (surrounding white space and a sign are
  // accepted); parts after the sixth are ignored. Fewer than six parts, a part that is not an
  // integer, or values that form no valid date-time give nullopt. The result has no zone marking.
  static std::optional<DateTime> StringToDateTime(std::string_view date_time_str);
  // The same with parts split at `separator` instead of a comma.
  static std::optional<DateTime> StringToDateTime(std::string_view date_time_str, char separator);

  // The first descendant named `name`: at each level a direct child with the name wins over
  // deeper matches, which are searched depth first in child order. nullptr when none.
  static engine::Transform* FindChildRecursively(engine::Transform* parent, std::string_view name);

  // 0xRRGGBBAA when the top byte is non-zero, else 0x00RRGGBB with full opacity.
  static engine::Color GetRgbColor(std::uint32_t color);

  // Whole seconds from the epoch (UTC) to `target`, truncated toward zero. A target not marked
  // UTC is taken as local time.
  static std::int64_t GetUnixTime(const DateTime& target);

  // Occurrences of the byte `c` in `str` (for UTF-8 text, any ASCII character counts exactly).
  static int CountChar(std::string_view str, char c);

  // -1 or +1 with equal probability, drawn from `random` (for example
  // engine::Random::Generator()).
  template <class UniformRandomBitGenerator>
  static int GetRandomSign(UniformRandomBitGenerator& random) {
    return std::uniform_int_distribution<int>(0, 1)(random) * 2 - 1;
  }

  template <class T>
  static void Swap(T& lhs, T& rhs) {
    using std::swap;
    swap(lhs, rhs);
  }
};

}  // namespace PN::Utils
