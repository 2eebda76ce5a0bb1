/*
 * Fills a row's three texts, skipping a text the scene left unset; rank 0 reads "1.".
 */
#include "ranking/RankElementController.h"

#include "engine/ui/Text.h"

void RankElementController::Set(int rank, const std::string& name, int score) {
  if (rankText) rankText->text = std::to_string(rank + 1) + ".";
  if (nameText) nameText->text = name;
  if (scoreText) scoreText->text = std::to_string(score);
}
