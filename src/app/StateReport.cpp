#include "app/StateReport.h"

#include <algorithm>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace app {

namespace {

// The buttons of a panel a player can press now, in draw order: active,
// interactable, and the topmost hit at their centre.
void addPressable(engine::Scene& scene, engine::GameObject& panel, nlohmann::json& out) {
  // The cheap state checks come before the hit test. With no current event system that test is
  // skipped, so covered buttons are listed too.
  std::vector<engine::Button*> found;
  panel.GetComponentsInChildren<engine::Button>(found);
  engine::EventSystem* events = engine::EventSystem::Current();
  for (engine::Button* b : found) {
    if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
    if (events && !events->HitsAtCentre(scene, *b->gameObject())) continue;
    out.push_back(b->gameObject()->name());
  }
}

}  // namespace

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
  nlohmann::json buttons = nlohmann::json::array();
  for (engine::Canvas* c : canvases) {
    for (engine::Transform* child : c->transform()->children()) {
      engine::GameObject* panel = child->gameObject();
      if (!panel->activeSelf() || panel->isPendingDestroy()) continue;
      // A panel faded out to nothing is not open.
      const auto* group = panel->GetComponent<engine::CanvasGroup>();
      if (group && group->enabled() && group->alpha <= 0) continue;
      panels.push_back(panel->name());
      addPressable(scene, *panel, buttons);
    }
  }
  state["panels"] = std::move(panels);
  state["buttons"] = std::move(buttons);

  // What a player reads: the canvases' visible texts in draw order.
  engine::DrawList drawn;
  drawn.Build(scene, engine::Screen::width(), engine::Screen::height(), false);
  nlohmann::json texts = nlohmann::json::array();
  for (const engine::DrawCommand& cmd : drawn.commands())
    if (cmd.kind == engine::DrawCommand::Kind::Text && cmd.stringLength > 0)
      texts.push_back(std::string(drawn.StringOf(cmd)));
  state["texts"] = std::move(texts);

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

  // Which typeface each language's text is drawn in on this machine ("none": boxes).
  state["fonts"] = {
      {"ja", engine::FontLibrary::InstalledFamily(engine::FontFace::Japanese)},
      {"en", engine::FontLibrary::InstalledFamily(engine::FontFace::Latin)},
      {"ko", engine::FontLibrary::InstalledFamily(engine::FontFace::Korean)},
      {"zh-Hans", engine::FontLibrary::InstalledFamily(engine::FontFace::SimplifiedChinese)},
      {"zh-Hant", engine::FontLibrary::InstalledFamily(engine::FontFace::TraditionalChinese)}};

  // When the game next needs a frame, and what needs it now: a still screen
  // shows null (only input wakes it) or the seconds to its next timer.
  if (engine::Engine* engine = engine::Engine::Current(); engine && &engine->scene() == &scene) {
    const engine::Due due = engine->NextDue();
    state["nextFrameDue"] = due.IsNever() ? nlohmann::json(nullptr) : nlohmann::json(due.seconds());
    state["busy"] = engine->Busy();
  }

  engine::DebugHooks::WriteState(state);
  return state;
}

}  // namespace app
