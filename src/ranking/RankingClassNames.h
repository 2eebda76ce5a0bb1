// The backend's class names of the two modes' weekly records, the records' field keys, and
// the function that hands out seed tickets.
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
  // The record of the game that made the score (base64): the server re-plays it before the
  // score counts, and keeps only the score.
  static constexpr std::string_view Record = "Record";
};

// The server's function that hands out a seed for a new game on a single-use ticket, and the
// fields of its answer.
struct SeedTicketFunction {
  static constexpr const char* Name = "newGameTicket";
  static constexpr const char* Ticket = "ticket";  // the ticket's id
  static constexpr const char* Seed = "seed";      // a 64-bit seed in decimal
};
