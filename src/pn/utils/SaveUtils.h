// Stores and reads date-times in the string preferences, one integer per line.
#pragma once

#include <optional>
#include <string_view>

#include "pn/utils/DateTime.h"

class SaveUtils {
 public:
  SaveUtils() = delete;

  // Writes year, month, day, hour, minute and second joined by "\n" under `key`.
  static void SetDate(std::string_view key, const PN::Utils::DateTime& date);
  // `date` when nothing (or an empty text) is stored under `key`; otherwise the stored value, or
  // nullopt when the stored text is not six line-separated integers forming a valid date-time.
  static std::optional<PN::Utils::DateTime> GetDate(std::string_view key,
                                                    const PN::Utils::DateTime& date);
};
