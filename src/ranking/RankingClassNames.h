// The backend's class names of the two modes' weekly records, and the records' field keys.
#pragma once

#include <string_view>

struct RankingClassNames {
  static constexpr std::string_view WeeklyHighScore = "WeeklyHighScore";
  static constexpr std::string_view WeeklyHighScoreTimeLimit = "WeeklyHighScoreTimeLimit";
};

struct RankingKeys {
  static constexpr std::string_view Name = "Name";    // text
  static constexpr std::string_view Score = "Score";  // 32-bit integer
  static constexpr std::string_view Week = "Week";    // 32-bit integer, the week id
};
