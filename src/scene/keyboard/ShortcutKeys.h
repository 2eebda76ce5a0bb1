// The desktop's shortcuts, offered a key after everything on screen has had
// it (it sits on an object under no canvas, beside the game flow's back key):
// Ctrl+N starts a new game (the flow asks first when one is under way),
// Ctrl+Q asks whether to quit, F1 shows how to play.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace scene {

class ShortcutKeys : public engine::Component, public engine::IKeyHandler {
 public:
  // Scene setting: shows the rules (F1).
  std::function<void()> showRules;

  bool OnKeyDown(const engine::KeyEventData& e) override;
};

}  // namespace scene
