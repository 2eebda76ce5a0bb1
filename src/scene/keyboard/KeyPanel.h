// The keys of a panel over the screen (the title, the pause menu, the
// settings, a dialog, the result...). While the panel is open the keys go to it
// before anything it covers, as the pointer does: Escape runs its back action
// (it closes the panel) when it has one, else goes on to the back key; Tab,
// Shift+Tab, the arrows, Enter and Space move the focus ring over the panel's
// buttons and press the ringed one (KeyFocusController); Ctrl+Q goes on to the
// desktop's shortcuts, and so do Ctrl+N and F1 where the panel lets them. Any
// other key stops at the panel: nothing it covers takes it.
//
// It sits on the panel's root, beside the opacity group that shows and hides
// the panel: the panel is open while that group blocks raycasts (shown, or on
// its way in or out), and ready while it is also interactable (it has come in).
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace scene {

class KeyFocusController;

class KeyPanel : public engine::Component, public engine::IKeyHandler {
 public:
  // Scene settings: what Escape does here (empty: the back key decides), whether Ctrl+N and F1
  // reach the shortcuts from here, and the focus ring's controller.
  std::function<void()> onBack;
  bool passesShortcuts = false;
  engine::Ref<KeyFocusController> focus;

  bool IsOpen() const;
  bool IsReady() const;

  bool OnKeyDown(const engine::KeyEventData& e) override;
  bool BlocksKeysBelow() const override { return true; }

 private:
  const engine::CanvasGroup* group_() const;
  mutable engine::Ref<engine::CanvasGroup> groupRef_;
  mutable bool groupLooked_ = false;
};

// Gives `panel` (a panel's root) its keys; returns them for the caller to finish.
KeyPanel* AddKeyPanel(engine::GameObject* panel, std::function<void()> on_back = {},
                      bool passes_shortcuts = false);

}  // namespace scene
