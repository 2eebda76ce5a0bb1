// Drives the game from launch to result: owns the mode of the current game,
// starts new games with the mode's layout and notices the end of a game.
// (The title, menus, back steps and result screen build on this.)
#pragma once

#include "engine/ui/Text.h"
#include "pn/scene/SingletonBehaviour.h"

class GameSceneManager : public PN::Scene::SingletonBehaviour<GameSceneManager> {
 public:
  enum : int { eStateGame = 1, eStateResult = 2 };

  // Layout heights (local y) of the board and of the keep field and stock.
  static constexpr float cBoardYNormal = 360, cFieldsYNormal = -620;
  static constexpr float cBoardYTimeLimit = 200, cFieldsYTimeLimit = -780;
  // Below this width-to-height ratio the canvas scaler matches this much toward the height.
  static constexpr float cNarrowAspect = 0.5625f;
  static constexpr float cNarrowScreenMatch = 0.59f;

  bool IsTimeLimit() const { return isTimeLimit_; }
  void SetIsTimeLimit(bool is_time_limit) { isTimeLimit_ = is_time_limit; }
  // Backed by the preference "isTutorialFinished".
  bool isTutorialFinished() const;
  void SetIsTutorialFinished(bool finished);

  // Around each division chain; act only in time-limit mode.
  void PauseTimer();
  void ResumeTimer();
  bool IsTimerPaused() const { return isTimerPaused_; }

  // The board is full and settled: the game is over.
  void GoToResult();
  // Starts a new game in the given mode: empties the board, the keep field
  // and the stock, refills the stock and lays out the mode.
  void StartNewGame(bool is_time_limit);
  void ApplyModeLayout();

  int State() const { return state; }
  int currScore() const { return currScore_; }
  int GamesFinished() const { return gamesFinished_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool isTimeLimit_ = false;
  bool isTimerPaused_ = false;
  int state = eStateGame;
  int nextState = eStateGame;
  int stateCounter = 0;
  int gamesFinished_ = 0;
  int currScore_ = 0;
  bool scoreShown_ = false;  // the label has shown currScore_ at least once
  engine::Ref<engine::Text> scoreText_;
};
