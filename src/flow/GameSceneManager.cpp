#include "flow/GameSceneManager.h"

#include <string>

#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "flow/ResumeManager.h"

void GameSceneManager::Awake() {
  SingletonBehaviour::Awake();
  // A screen narrower than 9:16 leans the canvas scaler toward the width.
  if (engine::Screen::height() > 0 &&
      static_cast<float>(engine::Screen::width()) / engine::Screen::height() < cNarrowAspect) {
    if (engine::GameObject* canvas = engine::Find("Canvas"))
      if (auto* scaler = canvas->GetComponent<engine::Canvas>()) {
        scaler->matchWidthOrHeight = cNarrowScreenMatch;
        scaler->FitToScreen(engine::Screen::width(), engine::Screen::height());
      }
  }
  isTimeLimit_ = false;
}

void GameSceneManager::Start() {
  if (engine::GameObject* label = engine::Find("ScoreText"))
    scoreText_ = label->GetComponent<engine::Text>();
}

bool GameSceneManager::isTutorialFinished() const {
  return engine::PlayerPrefs::GetInt("isTutorialFinished", 0) != 0;
}

void GameSceneManager::SetIsTutorialFinished(bool finished) {
  engine::PlayerPrefs::SetInt("isTutorialFinished", finished ? 1 : 0);
}

void GameSceneManager::PauseTimer() {
  if (isTimeLimit_) isTimerPaused_ = true;
}

void GameSceneManager::ResumeTimer() {
  if (isTimeLimit_) isTimerPaused_ = false;
}

void GameSceneManager::GoToResult() {
  engine::Log::Info("GoToResult:");
  nextState = eStateResult;
}

void GameSceneManager::ApplyModeLayout() {
  const float boardY = isTimeLimit_ ? cBoardYTimeLimit : cBoardYNormal;
  const float fieldsY = isTimeLimit_ ? cFieldsYTimeLimit : cFieldsYNormal;
  auto place = [](engine::Component* c, float y) {
    if (!c) return;
    engine::Vec3 p = c->transform()->localPosition();
    p.y = y;
    c->transform()->SetLocalPosition(p);
  };
  place(MainFieldController::InstanceOrNull(), boardY);
  place(KeepFieldController::InstanceOrNull(), fieldsY);
  place(StockFieldController::InstanceOrNull(), fieldsY);
}

void GameSceneManager::StartNewGame(bool is_time_limit) {
  isTimeLimit_ = is_time_limit;
  isTimerPaused_ = false;
  if (auto* keep = KeepFieldController::Instance()) keep->ResetParams();
  if (auto* stock = StockFieldController::Instance()) {
    stock->ResetParams();
    stock->FillStocksImidiately();
  }
  if (auto* board = MainFieldController::Instance()) board->Ready();
  MFSlotController::ClearDropCounter();
  ApplyModeLayout();
  nextState = eStateGame;
}

void GameSceneManager::Update() {
  ++stateCounter;
  if (nextState != state) {
    state = nextState;
    stateCounter = 0;
    if (state == eStateResult) ++gamesFinished_;
  }
  // The score label mirrors the board's score.
  if (auto* board = MainFieldController::Instance()) {
    if (board->Score() != currScore_ || !scoreShown_) {
      scoreShown_ = true;
      currScore_ = board->Score();
      if (scoreText_) scoreText_->text = std::to_string(currScore_);
    }
  }
  if (state == eStateGame) {
    // A new game's board waits in Ready until the game state lets it go idle.
    if (auto* board = MainFieldController::Instance())
      if (board->State() == MainFieldController::eStateReady) board->GoToIdle();
  }
}
