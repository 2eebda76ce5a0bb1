#include "app/StateReport.h"

#include <algorithm>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace app {

nlohmann::json StateReport::Build(engine::Scene& scene) {
  nlohmann::json state;
  state["frame"] = engine::Time::frameCount();
  state["time"] = engine::Time::timeAsDouble();
  state["realtime"] = engine::Time::realtimeAsDouble();
  state["clock"] = engine::Clock::Now().ToString();
  state["screen"] = {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}};

  std::vector<engine::Canvas*> canvases;
  for (engine::Transform* root : scene.roots())
    if (auto* c = root->gameObject()->GetComponent<engine::Canvas>(); c && c->isActiveAndEnabled())
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  nlohmann::json panels = nlohmann::json::array();
  for (engine::Canvas* c : canvases)
    for (engine::Transform* child : c->transform()->children())
      if (child->gameObject()->activeSelf() && !child->gameObject()->isPendingDestroy())
        panels.push_back(child->gameObject()->name());
  state["panels"] = std::move(panels);

  // Headless runs carry out no share: the calls are reported instead.
  if (engine::Platform::IsInstalled())
    if (auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&engine::Platform::Current())) {
      nlohmann::json shared = nlohmann::json::array();
      for (const engine::Platform::ShareContent& s : headless->Shares())
        shared.push_back({{"text", s.text},
                          {"link", s.link},
                          {"imagePath", s.imagePath},
                          {"imageExisted", s.imageExists}});
      state["shared"] = std::move(shared);
    }

  engine::DebugHooks::WriteState(state);
  return state;
}

}  // namespace app
