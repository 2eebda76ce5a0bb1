/*
 * Loads the stored ranking name into an input field and writes it back on confirmation. Start()
 * wires the field's change event to ObserveButtonInteractable(), which works out the button and
 * the refusal text afresh from the field's current text, so no separate validity flag can go
 * stale.
 */
#include "ranking/InputNameSceneManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingNameRule.h"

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
  // The completion handler holds its own copy of the field reference rather than `this`, and tests
  // it again because the slide ends later.
  if (sceneObj)
    sceneObj->SlideIn().OnComplete([field] {
      if (field) field->ActivateInputField();
    });
  // Filling the field this way does not fire onValueChanged, so the button and refusal text must
  // be refreshed by hand below.
  if (inputField) inputField->SetTextWithoutNotify(RankingName());
  ObserveButtonInteractable();
}

bool InputNameSceneManager::IsSendableName(const std::string& name) {
  return !name.empty() && !RankingNameRule::RefusedCharacter(name);
}

void InputNameSceneManager::ObserveButtonInteractable() {
  const std::string name = inputField ? inputField->text() : std::string();
  const bool refused = RankingNameRule::RefusedCharacter(name).has_value();
  if (confirmButton) confirmButton->interactable = !name.empty() && !refused;
  if (refusedText) {
    if (refused) refusedText->text = PN::Translate::TranslateManager::Instance().GetText("2205");
    refusedText->gameObject()->SetActive(refused);
  }
}

void InputNameSceneManager::Confirm() {
  const std::string name = inputField ? inputField->text() : std::string();
  if (RankingNameRule::RefusedCharacter(name)) return;  // the button is off; Enter too
  // Stored before the callback runs, so the callback already reads the new name through
  // RankingName().
  SetRankingName(name);
  if (confirmCallback) {
    // Taken out and cleared before the call: a callback that sets a new confirm action keeps it,
    // since nothing is cleared afterwards.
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
