/*
 * Registers the demo's point words and its state report with the debug hooks while the component
 * lives. The callbacks run later, on request, so they read the block, label and field at that
 * moment and fall back to no point, an empty string or false when one is missing.
 */
#include "scene/demo/DemoDriverHooks.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scene/demo/DemoBlock.h"
#include "scene/demo/DemoSceneBuilder.h"

namespace scene {

void DemoDriverHooks::Awake() {
  blockPoint_ =
      engine::DebugHooks::AddPoint("block", 0, [this](auto) -> std::optional<engine::Vec2> {
        if (!block) return std::nullopt;
        return engine::DebugHooks::ScreenCentreOf(*block->gameObject());
      });
  homePoint_ = engine::DebugHooks::AddPoint(
      "home", 0, [](auto) { return engine::DebugHooks::ScreenCentreOf(cDemoHomeName); });
  // The 1 is the number of arguments a caller must pass, which is what lets the callback read
  // args[0].
  slotPoint_ = engine::DebugHooks::AddPoint(
      "slot", 1, [](std::span<const std::string> args) -> std::optional<engine::Vec2> {
        int n = 0;
        const std::string& a = args[0];
        const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        // The whole word must be a number in range: "2" passes, "2x" stops before the end, and "0"
        // and "4" fall outside 1 to 3.
        if (ec != std::errc{} || end != a.data() + a.size() || n < 1 || n > cDemoSlotCount)
          return std::nullopt;
        return engine::DebugHooks::ScreenCentreOf(DemoSlotName(n));
      });
  state_ = engine::DebugHooks::AddStateProvider([this](nlohmann::json& state) {
    nlohmann::json demo;
    engine::GameObject* holder = block ? block->holder() : nullptr;
    demo["blockHolder"] = holder ? holder->name() : "";
    demo["dragging"] = block && block->isDragging();
    demo["buttonLabel"] = buttonLabel ? buttonLabel->text : "";
    demo["name"] = nameField ? nameField->text() : "";
    state["demo"] = std::move(demo);
  });
}

void DemoDriverHooks::OnDestroy() {
  // The block and state callbacks capture this, so they must be unregistered before the component
  // goes.
  blockPoint_.Reset();
  homePoint_.Reset();
  slotPoint_.Reset();
  state_.Reset();
}

}  // namespace scene
