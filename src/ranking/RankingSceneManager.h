// The weekly online ranking of both modes. Here: the score sent to the
// ranking this week and the one waiting to be sent, per mode, kept in the
// preferences; a finished game queues its score when it beats both, and a
// new week clears them.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

class RankingSceneManager : public PN::Scene::SingletonBehaviour<RankingSceneManager> {
 public:
  // Queues `score` for sending when it beats the score sent and the score queued this week.
  void SetScore(bool is_time_limit, int score);
  // The sent scores (resp. the queued scores) of both modes back to 0: a new week.
  void ClearSendedScore();
  void ClearReservedSendedScore();

  static int getSendedScore(bool is_time_limit);
  static void setSendedScore(bool is_time_limit, int score);
  // 0 when nothing waits to be sent.
  static int getReservedSendingScore(bool is_time_limit);
  static void setReservedSendingScore(bool is_time_limit, int score);
};
