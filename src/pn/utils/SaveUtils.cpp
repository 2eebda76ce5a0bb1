/*
 * Passes date-times through the Utils text conversions on their way to and from the preferences.
 * Both directions must use the same separator, and milliseconds and the kind are lost.
 */
#include "pn/utils/SaveUtils.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "pn/utils/Utils.h"

using PN::Utils::DateTime;
using PN::Utils::Utils;

void SaveUtils::SetDate(std::string_view key, const DateTime& date) {
  engine::PlayerPrefs::SetString(key, Utils::DateTimeToString(date, '\n'));
}

std::optional<DateTime> SaveUtils::GetDate(std::string_view key, const DateTime& date) {
  const std::string stored = engine::PlayerPrefs::GetString(key, "");
  if (stored.empty()) return date;
  return Utils::StringToDateTime(stored, '\n');
}
