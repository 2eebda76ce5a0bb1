// Teaches the scripted driver about the demo scene: the point words "block",
// "home" and "slot N", and a "demo" field in the state report with the
// block's holder, the button label and the typed name.
#pragma once

#include "engine/core/DebugHooks.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace scene {

class DemoBlock;

class DemoDriverHooks : public engine::Component {
 public:
  engine::Ref<DemoBlock> block;
  engine::Ref<engine::Text> buttonLabel;
  engine::Ref<engine::InputField> nameField;

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::DebugHooks::Registration blockPoint_, homePoint_, slotPoint_, state_;
};

}  // namespace scene
