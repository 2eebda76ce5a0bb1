// One entry of the weekly top 100: the record's object id, the player's name and score.
#pragma once

#include <cstdint>
#include <string>

struct RankingData {
  std::string ObjectId;
  std::string Name;
  std::int32_t Score = 0;
};
