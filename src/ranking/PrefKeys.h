// The preference keys the game flow, the weekly bests and the ranking share.
// Keys of the top-100 cache are prefixes followed by the entry's position.
#pragma once

#include <string_view>

struct PrefKeys {
  // 1 when the stored step history holds a game the next launch resumes.
  static constexpr std::string_view IS_RESUMABLE = "pelno_IsResumable";

  // The week of the stored week bests, and the bests of that week per mode.
  static constexpr std::string_view WEEK_BEST_WEEK_KEY = "pelno_weekBestWeek";
  static constexpr std::string_view WEEK_BEST_KEY = "pelno_weekBestScore";
  static constexpr std::string_view WEEK_TIME_LIMIT_BEST_KEY = "pelno_weekTimeLimitBestScore";

  static constexpr std::string_view RANKING_NAME = "rankingName";
  static constexpr std::string_view RANKING_SENDED_SCORE = "rankingSendedScore";
  static constexpr std::string_view RANKING_TIME_LIMIT_SENDED_SCORE = "rankingTimeLimitSendedScore";
  static constexpr std::string_view RANKING_RESERVED_SENDING_SCORE = "rankingReservedSendingScore";
  static constexpr std::string_view RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE =
      "rankingTimeLimitReservedSendingScore";
  static constexpr std::string_view RANKING_WEEKLY_OBJ_ID = "rankingWeeklyObjId";
  static constexpr std::string_view RANKING_WEEKLY_TIME_LIMIT_OBJ_ID =
      "rankingTimeLimitWeeklyObjId";
  // The record (base64) of the game that made the queued score of each mode.
  static constexpr std::string_view RANKING_RESERVED_RECORD = "rankingReservedRecord";
  static constexpr std::string_view RANKING_TIME_LIMIT_RESERVED_RECORD =
      "rankingTimeLimitReservedRecord";
  // A seed ticket kept ready for the next game: the ticket's id and its seed (decimal).
  static constexpr std::string_view RANKING_SEED_TICKET = "rankingSeedTicket";
  static constexpr std::string_view RANKING_SEED_TICKET_SEED = "rankingSeedTicketSeed";
  static constexpr std::string_view PREV_RANKING_RECEIVE_TIME = "prevRankingReceiveTime";
  static constexpr std::string_view PREV_TIME_LIMIT_RANKING_RECEIVE_TIME =
      "prevTimeLimitRankingReceiveTime";
  static constexpr std::string_view TOP100_NUM = "top100Num";
  static constexpr std::string_view TOP100_NAME = "top100Name";
  static constexpr std::string_view TOP100_OBJ_ID = "top100ObjID";
  static constexpr std::string_view TOP100_SCORE = "top100Score";
  static constexpr std::string_view TOP100_TIME_LIMIT_NUM = "top100TimeLimitNum";
  static constexpr std::string_view TOP100_TIME_LIMIT_NAME = "top100TimeLimitName";
  static constexpr std::string_view TOP100_TIME_LIMIT_OBJ_ID = "top100TimeLimitObjID";
  static constexpr std::string_view TOP100_TIME_LIMIT_SCORE = "top100TimeLimitScore";
};
