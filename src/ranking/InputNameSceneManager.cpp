/*
 * Loads the stored name into the field when the panel opens and writes it back on confirm. Start()
 * hooks the field's change handler, so until it has run typing does not update the button.
 * Confirm() ends in Exit(), so both ways out play the click and slide the panel away. The scene
 * references are tested before use, and a missing one skips its step.
 */
#include "ranking/InputNameSceneManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "ranking/PrefKeys.h"

namespace {

void playClick() {
  if (auto* sound = PN::Audio::SoundManager::InstanceOrNull()) sound->PlaySe("click");
}

}  // namespace

std::string InputNameSceneManager::RankingName() {
  return engine::PlayerPrefs::GetString(PrefKeys::RANKING_NAME);
}

void InputNameSceneManager::SetRankingName(const std::string& name) {
  engine::PlayerPrefs::SetString(PrefKeys::RANKING_NAME, name);
}

void InputNameSceneManager::Start() {
  if (sceneObj) sceneObj->Init(false, false);
  if (inputField) {
    inputField->characterLimit = cMaxNameLength;
    inputField->onValueChanged = [this](const std::string&) { ObserveButtonInteractable(); };
  }
}

void InputNameSceneManager::Enter() {
  playClick();
  // Once in place the field takes the keyboard (and the IME), so the player types at once.
  engine::Ref<engine::InputField> field = inputField;
  if (sceneObj)
    sceneObj->SlideIn().OnComplete([field] {
      if (field) field->ActivateInputField();
    });
  if (inputField) inputField->SetTextWithoutNotify(RankingName());
  // Setting the text without notifying skips the change handler, so the button is updated by hand.
  ObserveButtonInteractable();
}

void InputNameSceneManager::ObserveButtonInteractable() {
  if (confirmButton) confirmButton->interactable = inputField && !inputField->text().empty();
}

void InputNameSceneManager::Confirm() {
  SetRankingName(inputField ? inputField->text() : std::string());
  if (confirmCallback) {
    // Moved out and cleared before the call, so an action that sets a new one does not lose it.
    auto callback = std::move(confirmCallback);
    confirmCallback = nullptr;
    callback();
  }
  Exit();
}

void InputNameSceneManager::Exit() {
  playClick();
  if (sceneObj) sceneObj->SlideOut();
}
