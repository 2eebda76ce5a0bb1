// Drives the game from launch to result: owns the mode of the current game,
// starts new games with the mode's layout, keeps the score and best-score
// labels, the best scores of each mode and of the current week, notices the
// end of a game and fills the result with its rank letter, loads the text table and
// opens the quit question with the back key.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "pn/collections/Tuple.h"
#include "pn/scene/SingletonBehaviour.h"

class TimeBarController;

class GameSceneManager : public PN::Scene::SingletonBehaviour<GameSceneManager> {
 public:
  enum : int { eStateGame = 1, eStateResult = 2, eStateConfirmQuit = 11 };

  // Least time between two downloads of the ranking, seconds; its whole hours
  // fill the texts' "#{hour}".
  int RecieveRankingSpan = 10800;

  // Layout heights (local y) of the board and of the keep field and stock.
  static constexpr float cBoardYNormal = 360, cFieldsYNormal = -620;
  static constexpr float cBoardYTimeLimit = 200, cFieldsYTimeLimit = -780;

  // Best scores (integers, 0 when absent).
  static constexpr std::string_view BEST_SCORE_KEY = "bestScore";
  static constexpr std::string_view BEST_SCORE_V1_3_KEY = "bestScoreV1_3";
  static constexpr std::string_view BEST_SCORE_TIME_LIMIT_KEY = "bestScoreTimeLimit";

  // A rank name and the lowest score for it; each table is in ascending order of score.
  using RankInfo = PN::Collections::Tuple<std::string, int>;
  static constexpr int cNumRanks = 12;
  using RankTable = std::array<RankInfo, cNumRanks>;

  // Scene reference.
  engine::Ref<TimeBarController> timeBar;

  bool IsTimeLimit() const { return isTimeLimit_; }
  void SetIsTimeLimit(bool is_time_limit) { isTimeLimit_ = is_time_limit; }
  // Backed by the preference "isTutorialFinished".
  bool isTutorialFinished() const;
  void SetIsTutorialFinished(bool finished);

  // Around each division chain; act only in time-limit mode.
  void PauseTimer();
  void ResumeTimer();
  void StartTimer();

  // The board is full and settled: the game is over.
  void GoToResult();
  // Starts a new game in the given mode: empties the board, the keep field
  // and the stock, refills the stock and lays out the mode.
  void StartNewGame(bool is_time_limit);
  void ApplyModeLayout();
  // The no button of the quit question (and the back key while it is open):
  // plays "click" and closes it; once it has slid out the state before it returns.
  void BackToTheGameFromDialog();

  // The current week id: whole weeks since Monday 1 January 2018, local time.
  int CalcWeekId() const;
  int GetCurrentScore() const { return currScore; }
  int BestScore() const { return bestScore; }
  void SetBestScore(int score) { bestScore = score; }
  int BestScoreTimeLimit() const { return bestScoreTimeLimit; }
  void SetBestScoreTimeLimit(int score) { bestScoreTimeLimit = score; }
  bool IsBestScoreUpdated() const { return isBestScoreUpdated; }
  // The rank name of the current game's score in its mode (the argument is not consulted).
  std::string getRankName(int score) const;
  static const RankTable& RankInfos(bool is_time_limit);
  static std::string RankNameFor(const RankTable& table, int score);

  int State() const { return state; }
  // The state's name for reports ("game", "result", ...).
  static std::string_view StateName(int state);
  int GamesFinished() const { return gamesFinished_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void updateBestScore_();
  void showBest_();
  void fillResultLabels_();
  void updateGame_();

  bool isTimeLimit_ = false;
  int state = eStateGame;
  int nextState = eStateGame;
  int stateCounter = 0;
  int prevStateForDialog = eStateGame;  // the state the quit question returns to
  int gamesFinished_ = 0;
  int currScore = 0;
  int bestScore = 0;
  int bestScoreTimeLimit = 0;
  bool isBestScoreUpdated = false;
  engine::Ref<engine::Text> scoreText_;
  engine::Ref<engine::Text> bestText_;
};
