/*
 * Cycles through a fixed list of notice ids, showing each one's text in the common dialog. Update
 * opens the first; from then on the dialog's exit callback calls showNext_ again, so the chain
 * runs on without further updates.
 */
#include "scene/driver/NoticeGallery.h"

#include <nlohmann/json.hpp>

#include "engine/core/DebugHooks.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/translate/TranslateManager.h"

namespace scene {

const std::vector<std::string>& NoticeGallery::NoticeIds() {
  static const std::vector<std::string> ids = {"2100", "2103", "2901", "2900", "2903",
                                               "2904", "2902", "2405", "2406", "2204"};
  return ids;
}

void NoticeGallery::Awake() {
  engine::Ref<NoticeGallery> self(this);
  state_ = engine::DebugHooks::AddStateProvider([self](nlohmann::json& state) {
    if (self && self->shown_ >= 0) state["notice"] = NoticeIds()[self->shown_];
  });
}

// The first notice opens on the first frame, once the text table is read.
void NoticeGallery::Update() {
  if (!opened_) {
    opened_ = true;
    showNext_();
  }
}

void NoticeGallery::showNext_() {
  auto* dialog = PN::Scene::CommonDialogManager::Instance();
  if (!dialog) return;
  // Starting from -1, the first call gives 0; with ten ids, 9 wraps back to 0.
  shown_ = (shown_ + 1) % static_cast<int>(NoticeIds().size());
  auto& table = PN::Translate::TranslateManager::Instance();
  dialog->SetDialog(table.GetText(NoticeIds()[shown_]), nullptr, nullptr);
  dialog->EnterNotationDialog();
  // The callback may outlive this component, so it holds a Ref and tests it before use.
  engine::Ref<NoticeGallery> self(this);
  dialog->SetExitCompleteCallback([self] {
    if (self) self->showNext_();
  });
}

}  // namespace scene
