/*
 * Keeps the button's picture in step with the SoundManager's mute switch: Start shows the current
 * state, a click flips it, and both go through setMute.
 */
#include "pn/audio/SoundButtonController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "pn/audio/SoundManager.h"

namespace PN::Audio {

void SoundButtonController::Awake() { button = GetComponent<engine::Button>(); }

void SoundButtonController::Start() {
  // Without a SoundManager (logged by the lookup) the button shows sound on.
  const SoundManager* manager = SoundManager::Instance();
  // With a manager present this writes back the value just read, so no setting changes.
  setMute(manager && manager->Volume().mute);
}

void SoundButtonController::setMute(bool mute) {
  if (onImage) onImage->SetActive(!mute);
  if (offImage) offImage->SetActive(mute);
  const engine::Ref<engine::GameObject>& shown = mute ? offImage : onImage;
  // The target graphic has to follow the swap, since the other picture was just switched off.
  if (button && shown) button->targetGraphic = shown->GetComponent<engine::Graphic>();
  if (SoundManager* manager = SoundManager::InstanceOrNull()) manager->Volume().mute = mute;
}

void SoundButtonController::ClickCallback() {
  SoundManager* manager = SoundManager::InstanceOrNull();
  if (!manager) return;
  setMute(!manager->Volume().mute);
  manager->Save();
}

}  // namespace PN::Audio
