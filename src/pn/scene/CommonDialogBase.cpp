#include "pn/scene/CommonDialogBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/TranslateManager.h"

namespace PN::Scene {

void CommonDialogBase::Start() {
  if (sceneObj) sceneObj->Init(false, false);
}

void CommonDialogBase::SetDialog(std::string message, Action yes_button_action,
                                 Action no_button_action) {
  if (text) text->text = std::move(message);
  yesButtonCallback = std::move(yes_button_action);
  noButtonCallback = std::move(no_button_action);
  if (!ownCaptions_) {
    caption_(yesLabel, yesCaptionId);
    caption_(noLabel, noCaptionId);
    ownCaptions_ = true;
  }
}

void CommonDialogBase::SetAnswerCaptions(std::string_view yes_id, std::string_view no_id) {
  caption_(yesLabel, yes_id);
  caption_(noLabel, no_id);
  ownCaptions_ = false;
}

// Through the table's own substitution, so that a change of language relabels the caption.
void CommonDialogBase::caption_(const engine::Ref<engine::Text>& label, std::string_view id) {
  if (!label) return;
  label->text = std::string(PN::Translate::TranslateManager::cLabelMark) + std::string(id);
  PN::Translate::TranslateManager::Instance().InterpretText(*label);
}

std::string CommonDialogBase::Message() const { return text ? text->text : std::string(); }

void CommonDialogBase::show_(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void CommonDialogBase::playSe_() {
  if (seName.empty()) return;
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe(seName);
}

void CommonDialogBase::open_() {
  openedSinceExit_ = true;
  if (inExitActions_) reopen_ = true;
  playSe_();
  if (sceneObj) sceneObj->SlideIn();
}

// The exit action belongs to the close that was asked for while it was set:
// it is taken out of the field now, so an action set for the next dialog
// (opened while this one is still sliding out) waits for that dialog's close.
void CommonDialogBase::ExitDialog(bool is_enable_se) {
  if (is_enable_se) playSe_();
  onExit_();
  openedSinceExit_ = false;
  if (exitCompleteCallback) pendingExits_.push_back(std::move(exitCompleteCallback));
  exitCompleteCallback = nullptr;
  if (!sceneObj) {
    closeFinished_();
    return;
  }
  sceneObj->SlideOut().OnComplete([this] { closeFinished_(); });
}

// Runs when the panel's slide after a close ends (a slide-in, if the dialog
// was opened again meanwhile). An action set after the close was asked, with
// no dialog opened since, belongs to this close too.
void CommonDialogBase::closeFinished_() {
  std::vector<Action> exits = std::move(pendingExits_);
  pendingExits_.clear();
  if (!openedSinceExit_ && exitCompleteCallback) {
    exits.push_back(std::move(exitCompleteCallback));
    exitCompleteCallback = nullptr;
  }
  inExitActions_ = true;
  for (Action& exit : exits) exit();
  inExitActions_ = false;
}

// A dialog opened by an exit action asked its panel to slide in from inside
// the panel's own completion, which the panel drops: ask again now.
engine::Due CommonDialogBase::UpdateDue() const {
  return reopen_ ? engine::Due::Now() : engine::Due::Never();
}

void CommonDialogBase::Update() {
  if (!reopen_) return;
  reopen_ = false;
  if (sceneObj) sceneObj->SlideIn();
}

void CommonDialogBase::SetExitCompleteCallback(Action complete_callback) {
  exitCompleteCallback = std::move(complete_callback);
}

void CommonDialogBase::YesButtonCallback() {
  if (yesButtonCallback) {
    Action action = yesButtonCallback;  // it may set the next dialog's actions
    action();
  }
}

void CommonDialogBase::NoButtonCallback() {
  if (noButtonCallback) {
    Action action = noButtonCallback;
    action();
  } else {
    ExitDialog(true);
  }
}

}  // namespace PN::Scene
