#include "flow/GameSceneManager.h"

#include <string>

#include "board/DustbinFieldController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "flow/DialogSceneManager.h"
#include "flow/ResumeManager.h"
#include "flow/TimeBarController.h"
#include "pn/audio/SoundManager.h"
#include "pn/translate/TagProcessor.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"
#include "ranking/WeekId.h"

using engine::PlayerPrefs;

namespace {

const GameSceneManager::RankTable cRankInfos = {{
    {"HHH", 0},
    {"H", 10},
    {"G", 150},
    {"F", 300},
    {"E", 500},
    {"D", 800},
    {"C", 1100},
    {"B", 1500},
    {"A", 4000},
    {"S", 8000},
    {"SS", 12000},
    {"SSS", 16000},
}};
const GameSceneManager::RankTable cRankInfosTimeLimit = {{
    {"HHH", 0},
    {"H", 10},
    {"G", 100},
    {"F", 150},
    {"E", 250},
    {"D", 350},
    {"C", 450},
    {"B", 600},
    {"A", 800},
    {"S", 1000},
    {"SS", 1500},
    {"SSS", 2000},
}};

engine::Text* findText(std::string_view name) {
  engine::GameObject* o = engine::Find(name);
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

std::string_view GameSceneManager::StateName(int state) {
  switch (state) {
    case eStateGame:
      return "game";
    case eStateResult:
      return "result";
    case eStateConfirmQuit:
      return "confirmQuit";
    default:
      return "none";
  }
}

const GameSceneManager::RankTable& GameSceneManager::RankInfos(bool is_time_limit) {
  return is_time_limit ? cRankInfosTimeLimit : cRankInfos;
}

std::string GameSceneManager::RankNameFor(const RankTable& table, int score) {
  std::string name;
  for (const RankInfo& rank : table) {
    if (score < rank.Item2) break;
    name = rank.Item1;
  }
  return name;
}

std::string GameSceneManager::getRankName(int) const {
  return RankNameFor(RankInfos(isTimeLimit_), currScore);
}

void GameSceneManager::Awake() {
  SingletonBehaviour::Awake();
  isTimeLimit_ = false;
}

void GameSceneManager::Start() {
  scoreText_ = findText("ScoreText");
  bestText_ = findText("BestText");
  bestScore = PlayerPrefs::GetInt(BEST_SCORE_KEY);
  bestScoreTimeLimit = PlayerPrefs::GetInt(BEST_SCORE_TIME_LIMIT_KEY);
  currScore = 0;
  isBestScoreUpdated = false;
  if (scoreText_) scoreText_->text = std::to_string(currScore);
  if (bestText_) bestText_->text = std::to_string(bestScore);
  // Labels are substituted before the tag processor exists, so they keep any
  // placeholder as written; every later lookup fills them.
  auto& texts = PN::Translate::TranslateManager::Instance();
  texts.Read(PN::Translate::TranslateManager::cTablePath);
  texts.ApplyAllUIText();
  texts.SetTagProcessor(
      std::make_shared<PN::Translate::TagProcessor>(std::to_string(RecieveRankingSpan / 3600)));
}

void GameSceneManager::BackToTheGameFromDialog() {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("click");
  if (auto* dialog = DialogSceneManager::Instance()) {
    engine::Ref<GameSceneManager> self(this);
    dialog->Exit([self] {
      if (self) self->nextState = self->prevStateForDialog;
    });
  }
}

bool GameSceneManager::isTutorialFinished() const {
  return PlayerPrefs::GetInt("isTutorialFinished", 0) != 0;
}

void GameSceneManager::SetIsTutorialFinished(bool finished) {
  PlayerPrefs::SetInt("isTutorialFinished", finished ? 1 : 0);
}

void GameSceneManager::PauseTimer() {
  if (isTimeLimit_ && timeBar) timeBar->PauseTimer();
}

void GameSceneManager::ResumeTimer() {
  if (isTimeLimit_ && timeBar) timeBar->ResumeTimer();
}

void GameSceneManager::StartTimer() {
  if (timeBar) timeBar->StartTimer();
}

int GameSceneManager::CalcWeekId() const { return WeekId::Current(); }

void GameSceneManager::updateBestScore_() {
  if (auto* board = MainFieldController::InstanceOrNull()) currScore = board->Score();
  if (scoreText_) scoreText_->text = std::to_string(currScore);

  const int week = CalcWeekId();
  if (PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_WEEK_KEY) < week) {
    PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_WEEK_KEY, week);
    if (auto* ranking = RankingSceneManager::Instance()) {
      ranking->ClearSendedScore();
      ranking->ClearReservedSendedScore();
    }
    PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, 0);
    PlayerPrefs::SetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, 0);
  }

  if (isTimeLimit_) {
    if (bestScoreTimeLimit < currScore) {
      isBestScoreUpdated = true;
      bestScoreTimeLimit = currScore;
      if (bestText_) bestText_->text = std::to_string(bestScoreTimeLimit);
      PlayerPrefs::SetInt(BEST_SCORE_TIME_LIMIT_KEY, bestScoreTimeLimit);
    }
    if (PlayerPrefs::GetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY) < currScore)
      PlayerPrefs::SetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, currScore);
  } else {
    if (bestScore < currScore) {
      isBestScoreUpdated = true;
      bestScore = currScore;
      if (bestText_) bestText_->text = std::to_string(bestScore);
      PlayerPrefs::SetInt(BEST_SCORE_KEY, bestScore);
      PlayerPrefs::SetInt(BEST_SCORE_V1_3_KEY, bestScore);
    }
    if (PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY) < currScore)
      PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, currScore);
  }
}

void GameSceneManager::showBest_() {
  if (bestText_) bestText_->text = std::to_string(isTimeLimit_ ? bestScoreTimeLimit : bestScore);
}

void GameSceneManager::fillResultLabels_() {
  if (engine::Text* label = findText("ResultScoreLabel"))
    label->text = isBestScoreUpdated ? "New Best Score" : "Score";
  if (engine::Text* mode = findText("ResultModeText"))
    mode->text = isTimeLimit_ ? "- Time Limit Mode -" : "- Normal Mode -";
  if (engine::Text* score = findText("ResultScoreText")) score->text = std::to_string(currScore);
  if (engine::Text* rank = findText("ResultRankText")) rank->text = getRankName(currScore);
}

void GameSceneManager::GoToResult() {
  engine::Log::Info("GoToResult:");
  nextState = eStateResult;
  PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, 0);
  if (auto* ranking = RankingSceneManager::Instance()) ranking->SetScore(isTimeLimit_, currScore);
  fillResultLabels_();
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
  if (timeBar) timeBar->gameObject()->SetActive(isTimeLimit_);
}

void GameSceneManager::StartNewGame(bool is_time_limit) {
  isTimeLimit_ = is_time_limit;
  // The board first: the stock's new numbers (its primes) are chosen against the empty board.
  if (auto* board = MainFieldController::Instance()) board->Ready();
  if (auto* keep = KeepFieldController::Instance()) keep->ResetParams();
  if (auto* stock = StockFieldController::Instance()) {
    stock->ResetParams();
    stock->FillStocksImidiately();
  }
  if (scoreText_) scoreText_->text = "0";
  currScore = 0;
  isBestScoreUpdated = false;
  MFSlotController::ClearDropCounter();
  if (auto* dustbin = DustbinFieldController::InstanceOrNull()) dustbin->ResetParams();
  if (auto* resume = ResumeManager::Instance()) resume->Clear();
  showBest_();
  ApplyModeLayout();
  PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, isTimeLimit_ ? 0 : 1);
  if (isTimeLimit_ && timeBar) {
    timeBar->ResetTimer();
    timeBar->StartTimer();
  }
  nextState = eStateGame;
}

void GameSceneManager::updateGame_() {
  // A new game's board waits in Ready until the game state lets it go idle.
  if (auto* board = MainFieldController::Instance())
    if (board->State() == MainFieldController::eStateReady) board->GoToIdle();
  if (!isTimeLimit_) {
    if (auto* dustbin = DustbinFieldController::InstanceOrNull()) {
      const bool appearable = dustbin->IsAppearable();
      if (appearable && !dustbin->isAppearing()) dustbin->Appear();
      if (!appearable && dustbin->isAppearing()) dustbin->Disappear();
    }
  } else if (timeBar && timeBar->IsFinished()) {
    GoToResult();
  }
  updateBestScore_();
}

void GameSceneManager::Update() {
  ++stateCounter;
  if (nextState != state) {
    state = nextState;
    stateCounter = 0;
    if (state == eStateResult) {
      ++gamesFinished_;
      if (auto* resume = ResumeManager::Instance()) resume->Clear();
    }
  }
  if (state == eStateGame) updateGame_();
  // The back key asks whether to quit, or closes that question again.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    if (state == eStateConfirmQuit) {
      BackToTheGameFromDialog();
    } else {
      if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("click");
      if (auto* dialog = DialogSceneManager::Instance()) dialog->EnterConfirmQuit();
      prevStateForDialog = state;
      nextState = eStateConfirmQuit;
    }
  }
}
