/*
 * Gives the engine's debug hooks four named screen points to aim a drag at and one provider that
 * writes the game's present state into a JSON object. Awake makes the registrations and keeps
 * their handles in registrations_, which is cleared when the component is destroyed. The callbacks
 * hold no controller between calls but look each one up when asked. A report function whose
 * controller is absent adds no keys, so a reader must treat those keys as optional.
 */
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

// A null component gives no point, so the lambdas below can pass on a failed lookup as it is.
std::optional<engine::Vec2> centreOf(const engine::Component* c) {
  if (!c) return std::nullopt;
  return engine::DebugHooks::ScreenCentreOf(*c->gameObject());
}

// Takes one character from 0 to 2 and nothing else: "2" gives 2, while "3", "-1", "01" and an
// empty string give no index. The size test comes first because s[0] is read after it.
std::optional<int> parseIndex(const std::string& s) {
  if (s.size() != 1 || s[0] < '0' || s[0] > '2') return std::nullopt;
  return s[0] - '0';
}

// The game flow: the mode, its state, the scores kept, and the time-limit bar.
void reportFlow(nlohmann::json& state) {
  auto* flow = GameSceneManager::InstanceOrNull();
  if (!flow) return;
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
  // Without a time bar the key is left out rather than written as 0.
  if (flow->timeBar) state["timeLeft"] = flow->timeBar->TimeLeft();
}

void reportDustbin(nlohmann::json& state) {
  auto* dustbin = DustbinFieldController::InstanceOrNull();
  if (!dustbin) return;
  state["dustbin"] = dustbin->Visibility();
  state["dustbinThreshold"] = dustbin->NextDustbinEnableCount();
}

// The ring of saved steps.
void reportSavedSteps(nlohmann::json& state) {
  auto* resume = ResumeManager::InstanceOrNull();
  if (!resume) return;
  state["stepIndex"] = resume->CurrStepIndex();
  // A move waits to be saved until the board and the stock have settled.
  state["stepPending"] = resume->IsUpdateRequested();
}

void reportBoard(nlohmann::json& state) {
  auto* board = MainFieldController::InstanceOrNull();
  if (!board) return;
  state["board"] = board->GetSaveData();
  state["score"] = board->Score();
  state["currCombo"] = board->currCombo();
  state["boardState"] = board->State();
  state["boardStableIdle"] = board->IsStableIdle();
}

void reportStock(nlohmann::json& state) {
  auto* stock = StockFieldController::InstanceOrNull();
  if (!stock) return;
  state["stock"] = stock->GetSaveData();
  state["level"] = stock->CurrLevel();
  state["birthCounter"] = stock->BirthCounter();
  state["stockStable"] = stock->IsStable();
}

// The ranking's exchange: its state, the entries shown, and each mode's queued and sent scores.
void reportRanking(nlohmann::json& state) {
  auto* ranking = RankingSceneManager::InstanceOrNull();
  if (!ranking) return;
  static constexpr const char* cStateNames[] = {"idle", "send", "receive", "show"};
  nlohmann::json shown = nlohmann::json::array();
  for (const RankingData& d : ranking->RankingDatas()) {
    shown.push_back({{"name", d.Name}, {"score", d.Score}});
  }
  // The getters are static and take the mode, so both modes are reported whichever is being
  // played. Of the record only its presence is told, not its content.
  auto mode = [](bool is_time_limit) {
    return nlohmann::json{
        {"queued", RankingSceneManager::getReservedSendingScore(is_time_limit)},
        {"sent", RankingSceneManager::getSendedScore(is_time_limit)},
        {"queuedWithRecord", !RankingSceneManager::getReservedRecord(is_time_limit).empty()}};
  };
  const int s = ranking->CurrState();
  // The range test guards the four-entry name table: state 2 gives "receive", while 4 or -1 gives
  // "?" instead of reading outside it.
  state["ranking"] = {{"state", s >= 0 && s <= 3 ? cStateNames[s] : "?"},
                      {"shown", std::move(shown)},
                      {"normal", mode(false)},
                      {"timeLimit", mode(true)},
                      {"seedTicket", RankingSceneManager::StoredSeedTicket().has_value()}};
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
  // Both words are read without a size test, so the callback relies on the count of 2 declared
  // here.
  registrations_.push_back(DebugHooks::AddPoint("cell", 2, [](std::span<const std::string> args) {
    auto* board = MainFieldController::InstanceOrNull();
    const auto x = parseIndex(args[0]);
    const auto y = parseIndex(args[1]);
    // The empty result is spelled out as an optional because a lambda's returns must all deduce
    // one type; std::nullopt would not compile beside centreOf's result.
    if (!board || !x || !y) return std::optional<engine::Vec2>{};
    return centreOf(board->Slot(*x, *y));
  }));
  registrations_.push_back(DebugHooks::AddPoint(
      "dustbin", 0, [](auto) { return DebugHooks::ScreenCentreOf("DustbinImage"); }));

  // The reports write into one object, so a new field needs a key no other uses, or the later
  // write replaces the earlier.
  registrations_.push_back(DebugHooks::AddStateProvider([](nlohmann::json& state) {
    reportFlow(state);
    reportDustbin(state);
    reportSavedSteps(state);
    reportBoard(state);
    reportStock(state);
    if (auto* keep = KeepFieldController::InstanceOrNull()) state["keep"] = keep->GetSaveData();
    reportRanking(state);
    state["dropCounter"] = MFSlotController::GetDropCounter();
    state["dragging"] = static_cast<bool>(BlockController::blockBeginDragged);
  }));
}
