// The screens the keyboard tests open on the game's scene, each reached as a player would
// (buttons pressed, the game played to its end) and waited for until it has come in, and a
// look at a panel's keys: whether a panel is open, and what the keyboard state report says.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/StateReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/GameSceneManager.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/utils/DateTime.h"
#include "pn/utils/Utils.h"
#include "ranking/InputNameSceneManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"
#include "scene/keyboard/KeyPanel.h"
#include "services/AskReviewSceneManager.h"
#include "services/SharePanelController.h"
#include "support/GameSceneRig.h"

namespace key_screens {

using G = GameSceneManager;
using game_test::GameSceneRig;

// The keys of the panel whose root is `name`, or nullptr.
inline scene::KeyPanel* Panel(const std::string& name) {
  for (scene::KeyPanel* p : engine::Scene::Current()->FindObjectsOfTypeAll<scene::KeyPanel>())
    if (p->gameObject()->name() == name) return p;
  return nullptr;
}
inline bool Open(const std::string& name) {
  scene::KeyPanel* p = Panel(name);
  return p && p->IsOpen();
}
inline bool Ready(const std::string& name) {
  scene::KeyPanel* p = Panel(name);
  return p && p->IsReady();
}

inline nlohmann::json State(GameSceneRig& rig) {
  return app::StateReport::Build(rig.engine().scene());
}
// The ringed button's name, "" for none.
inline std::string Focus(GameSceneRig& rig) {
  const nlohmann::json s = State(rig);
  return s.at("focus").is_null() ? "" : s.at("focus").get<std::string>();
}
inline nlohmann::json Keyboard(GameSceneRig& rig) { return State(rig).at("keyboard"); }

// The panel `name` has come in (its buttons take presses).
inline bool UntilReady(GameSceneRig& rig, const std::string& name) {
  return rig.Until([&] { return Ready(name); }, 5);
}
inline bool UntilClosed(GameSceneRig& rig, const std::string& name) {
  return rig.Until([&] { return !Open(name); }, 5);
}

// Eight primes and one more: a full board on which nothing divides.
constexpr const char* cFullBoard = "11,13,17,19,23,29,31,37,41,";

// A launch on the title, for a player past the tutorial.
struct TitleLaunch {
  std::unique_ptr<engine::Prefs> prefs = GameSceneRig::PastTheTutorial();
  std::unique_ptr<GameSceneRig> rig = std::make_unique<GameSceneRig>(*prefs, 7);
  TitleLaunch() {
    rig->Until([&] { return Ready("Title"); }, 5);
  }
};

// A normal game ended and its back-step offer declined: the result.
inline void ReachResult(GameSceneRig& rig) {
  rig.board().SetSaveData(cFullBoard);
  rig.Seconds(1.5);
  rig.Until([] { return Ready("TimedDialog"); }, 3);
  rig.Click("TimedNoButton");
  rig.UntilState(G::eStateResult, 3);
  UntilReady(rig, "Result");
  UntilClosed(rig, "TimedDialog");  // it takes the pointer and the keys until it has slid out
}

// The ranking with nothing to send or fetch: it opens on its list, with no dialog over it.
inline void OpenRanking(GameSceneRig& rig) {
  InputNameSceneManager::SetRankingName("Ada");
  engine::PlayerPrefs::SetString(PrefKeys::PREV_RANKING_RECEIVE_TIME,
                                 PN::Utils::Utils::DateTimeToString(PN::Utils::DateTime::Now()));
  RankingSceneManager::Instance()->Enter();
  UntilReady(rig, "RankingPanel");
}

}  // namespace key_screens
