/*
 * Reads typed values from a record's JSON fields, giving the caller's default instead of throwing
 * when a field has another type.
 */
#include "ranking/ParseObject.h"

#include <cmath>
#include <limits>

std::string ParseObject::GetString(std::string_view key, std::string_view def) const {
  auto it = fields_.find(key);
  if (it == fields_.end() || !it->is_string()) return std::string(def);
  return it->get<std::string>();
}

std::int32_t ParseObject::GetInt(std::string_view key, std::int32_t def) const {
  auto it = fields_.find(key);
  if (it == fields_.end() || !it->is_number()) return def;
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (it->is_number_integer()) {
    // Unsigned values also count as integers, and one above the int64 range would turn negative if
    // read as signed.
    if (it->is_number_unsigned()) {
      const auto v = it->get<std::uint64_t>();
      return v > static_cast<std::uint64_t>(hi) ? hi : static_cast<std::int32_t>(v);
    }
    const auto v = it->get<std::int64_t>();
    return v < lo ? lo : v > hi ? hi : static_cast<std::int32_t>(v);
  }
  const double v = it->get<double>();
  if (std::isnan(v)) return def;
  // Limits come before the cast, which is undefined out of range; -2.7 passes both and gives -2.
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return static_cast<std::int32_t>(std::trunc(v));
}
