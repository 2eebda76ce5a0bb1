/*
 * Decides which keys stop at an open panel and which go on past it. OnKeyDown treats plain Escape
 * first, then the keys it lets through, and hands the rest to the focus controller. IsOpen and
 * IsReady read their answers from one group, looked up on the panel's own object.
 */
#include "scene/keyboard/KeyPanel.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "scene/keyboard/KeyFocusController.h"

namespace scene {

using engine::KeyCode;

const engine::CanvasGroup* KeyPanel::group_() const {
  // Looked up once: the builders may add the group after this.
  if (!groupLooked_) {
    // Set whatever the lookup finds, so a panel without a group is not searched again.
    groupLooked_ = true;
    groupRef_ = GetComponent<engine::CanvasGroup>();
  }
  return groupRef_.Get();
}

bool KeyPanel::IsOpen() const {
  const engine::CanvasGroup* g = group_();
  return gameObject()->activeInHierarchy() && (!g || g->blocksRaycasts);
}

bool KeyPanel::IsReady() const {
  const engine::CanvasGroup* g = group_();
  return IsOpen() && (!g || g->interactable);
}

bool KeyPanel::OnKeyDown(const engine::KeyEventData& e) {
  if (e.key == KeyCode::Escape && e.plain()) {
    if (!onBack) return false;
    if (focus) focus->RingWhatComesNext();
    // Run from a copy, so the function outlives a change of onBack.
    const std::function<void()> back = onBack;  // it may close this panel
    back();
    return true;
  }
  const bool shortcut = (e.control && e.key == KeyCode::N) || (e.plain() && e.key == KeyCode::F1);
  if ((e.control && e.key == KeyCode::Q) || (passesShortcuts && shortcut)) return false;
  if (focus) focus->Navigate(e, this);
  return true;
}

KeyPanel* AddKeyPanel(engine::GameObject* panel, std::function<void()> on_back,
                      bool passes_shortcuts) {
  auto* keys = panel->AddComponent<KeyPanel>();
  keys->onBack = std::move(on_back);
  keys->passesShortcuts = passes_shortcuts;
  return keys;
}

}  // namespace scene
