/*
 * Matches a key against three shortcuts and takes a match even when there is no flow or rules
 * action to run, passing every other key on.
 */
#include "scene/keyboard/ShortcutKeys.h"

#include "flow/GameSceneManager.h"

namespace scene {

using engine::KeyCode;

bool ShortcutKeys::OnKeyDown(const engine::KeyEventData& e) {
  auto* flow = GameSceneManager::InstanceOrNull();
  // With Shift held as well, the key goes on.
  if (e.control && !e.shift && e.key == KeyCode::N) {
    if (flow) flow->NewGame();
    return true;
  }
  if (e.control && !e.shift && e.key == KeyCode::Q) {
    if (flow) flow->AskToQuit();
    return true;
  }
  if (e.plain() && e.key == KeyCode::F1) {
    if (showRules) showRules();
    return true;
  }
  return false;
}

}  // namespace scene
