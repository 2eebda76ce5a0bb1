#include "ranking/RankingSceneManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "ranking/PrefKeys.h"

using engine::PlayerPrefs;

int RankingSceneManager::getSendedScore(bool is_time_limit) {
  return PlayerPrefs::GetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_SENDED_SCORE
                                           : PrefKeys::RANKING_SENDED_SCORE);
}

void RankingSceneManager::setSendedScore(bool is_time_limit, int score) {
  PlayerPrefs::SetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_SENDED_SCORE
                                    : PrefKeys::RANKING_SENDED_SCORE,
                      score);
}

int RankingSceneManager::getReservedSendingScore(bool is_time_limit) {
  return PlayerPrefs::GetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE
                                           : PrefKeys::RANKING_RESERVED_SENDING_SCORE);
}

void RankingSceneManager::setReservedSendingScore(bool is_time_limit, int score) {
  PlayerPrefs::SetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE
                                    : PrefKeys::RANKING_RESERVED_SENDING_SCORE,
                      score);
}

void RankingSceneManager::SetScore(bool is_time_limit, int score) {
  if (getSendedScore(is_time_limit) < score && getReservedSendingScore(is_time_limit) < score)
    setReservedSendingScore(is_time_limit, score);
}

void RankingSceneManager::ClearSendedScore() {
  setSendedScore(false, 0);
  setSendedScore(true, 0);
}

void RankingSceneManager::ClearReservedSendedScore() {
  setReservedSendingScore(false, 0);
  setReservedSendingScore(true, 0);
}
