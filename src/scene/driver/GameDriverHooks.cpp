#include "scene/driver/GameDriverHooks.h"

#include <nlohmann/json.hpp>
#include <string>

#include "board/BlockController.h"
#include "board/DustbinFieldController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flow/GameSceneManager.h"
#include "flow/ResumeManager.h"
#include "flow/TimeBarController.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"

namespace {

std::optional<engine::Vec2> centreOf(const engine::Component* c) {
  if (!c) return std::nullopt;
  return engine::DebugHooks::ScreenCentreOf(*c->gameObject());
}

std::optional<int> parseIndex(const std::string& s) {
  if (s.size() != 1 || s[0] < '0' || s[0] > '2') return std::nullopt;
  return s[0] - '0';
}

}  // namespace

void GameDriverHooks::Awake() {
  using engine::DebugHooks;
  registrations_.push_back(DebugHooks::AddPoint("stock", 0, [](auto) {
    auto* stock = StockFieldController::InstanceOrNull();
    return centreOf(stock ? stock->slot() : nullptr);
  }));
  registrations_.push_back(DebugHooks::AddPoint("keep", 0, [](auto) {
    auto* keep = KeepFieldController::InstanceOrNull();
    return centreOf(keep ? keep->slot() : nullptr);
  }));
  registrations_.push_back(DebugHooks::AddPoint("cell", 2, [](std::span<const std::string> args) {
    auto* board = MainFieldController::InstanceOrNull();
    const auto x = parseIndex(args[0]);
    const auto y = parseIndex(args[1]);
    if (!board || !x || !y) return std::optional<engine::Vec2>{};
    return centreOf(board->Slot(*x, *y));
  }));
  registrations_.push_back(DebugHooks::AddPoint(
      "dustbin", 0, [](auto) { return DebugHooks::ScreenCentreOf("DustbinImage"); }));

  registrations_.push_back(DebugHooks::AddStateProvider([](nlohmann::json& state) {
    auto* flow = GameSceneManager::InstanceOrNull();
    auto* board = MainFieldController::InstanceOrNull();
    auto* stock = StockFieldController::InstanceOrNull();
    auto* keep = KeepFieldController::InstanceOrNull();
    if (flow) {
      state["mode"] = flow->IsTimeLimit() ? "timeLimit" : "normal";
      state["gameState"] = {{"number", flow->State()},
                            {"name", GameSceneManager::StateName(flow->State())}};
      state["gamesFinished"] = flow->GamesFinished();
      state["bestScore"] = flow->BestScore();
      state["bestScoreTimeLimit"] = flow->BestScoreTimeLimit();
      state["weekId"] = flow->CalcWeekId();
      state["rank"] = flow->getRankName(flow->GetCurrentScore());
      state["resumable"] = engine::PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE) == 1;
      state["backStepsUsed"] = flow->NumUsingBackStepCount();
      if (flow->timeBar) state["timeLeft"] = flow->timeBar->TimeLeft();
    }
    if (auto* dustbin = DustbinFieldController::InstanceOrNull()) {
      state["dustbin"] = dustbin->Visibility();
      state["dustbinThreshold"] = dustbin->NextDustbinEnableCount();
    }
    if (auto* resume = ResumeManager::InstanceOrNull()) {
      state["stepIndex"] = resume->CurrStepIndex();
      // A move waits to be saved until the board and the stock have settled.
      state["stepPending"] = resume->IsUpdateRequested();
    }
    if (board) {
      state["board"] = board->GetSaveData();
      state["score"] = board->Score();
      state["currCombo"] = board->currCombo();
      state["boardState"] = board->State();
      state["boardStableIdle"] = board->IsStableIdle();
    }
    if (stock) {
      state["stock"] = stock->GetSaveData();
      state["level"] = stock->CurrLevel();
      state["birthCounter"] = stock->BirthCounter();
      state["stockStable"] = stock->IsStable();
    }
    if (keep) state["keep"] = keep->GetSaveData();
    if (auto* ranking = RankingSceneManager::InstanceOrNull()) {
      static constexpr const char* cStateNames[] = {"idle", "send", "receive", "show"};
      nlohmann::json shown = nlohmann::json::array();
      for (const RankingData& d : ranking->RankingDatas()) {
        shown.push_back({{"name", d.Name}, {"score", d.Score}});
      }
      auto mode = [](bool is_time_limit) {
        return nlohmann::json{{"queued", RankingSceneManager::getReservedSendingScore(is_time_limit)},
                              {"sent", RankingSceneManager::getSendedScore(is_time_limit)}};
      };
      const int s = ranking->CurrState();
      state["ranking"] = {{"state", s >= 0 && s <= 3 ? cStateNames[s] : "?"},
                          {"shown", std::move(shown)},
                          {"normal", mode(false)},
                          {"timeLimit", mode(true)}};
    }
    state["dropCounter"] = MFSlotController::GetDropCounter();
    state["dragging"] = static_cast<bool>(BlockController::blockBeginDragged);
  }));
}
