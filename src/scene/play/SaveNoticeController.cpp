/*
 * Polls the preference store for waiting notices and shows them one at a time on a banner built on
 * demand. The banner reference is the state: while it is empty, Update looks for a notice; while
 * it is set, Update only counts time.
 */
#include "scene/play/SaveNoticeController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "pn/translate/TranslateManager.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace th = theme;

std::string CannotSaveNoticeText() {
  return PN::Translate::TranslateManager::Instance().GetText("2900");
}

std::string NotSavingNoticeText() {
  return PN::Translate::TranslateManager::Instance().GetText("2903");
}

std::string DamagedNoticeText() {
  return PN::Translate::TranslateManager::Instance().GetText("2904");
}

engine::Due SaveNoticeController::UpdateDue() const {
  // A notice waiting to be shown needs the next frame, even on a still screen.
  if (!banner_)
    return engine::PlayerPrefs::NoticeWaiting() ? engine::Due::Now() : engine::Due::Never();
  // After 2 seconds on screen, the next frame is due in 4.
  return engine::Due::After(cShowSeconds - shownFor_);
}

void SaveNoticeController::Update() {
  if (!banner_) {
    // The chain takes a single notice per frame, in this order of priority; another one waiting
    // stays untaken until the banner has gone.
    if (engine::PlayerPrefs::TakeNotSavingNotice()) {
      show_(NotSavingNoticeText());
    } else if (engine::PlayerPrefs::TakeDamageNotice()) {
      show_(DamagedNoticeText());
    } else if (engine::PlayerPrefs::TakeCannotSaveNotice()) {
      show_(CannotSaveNoticeText());
    }
    return;
  }
  shownFor_ += engine::Time::DeltaTime();
  // Nothing clears banner_ here: the reference turns false once its object is destroyed, which
  // lets the next notice through.
  if (shownFor_ >= cShowSeconds) engine::Destroy(banner_.Get());
}

void SaveNoticeController::show_(const std::string& message) {
  // Below the board, above the preview row, in the canvas's own units.
  engine::GameObject* banner =
      kit::Node("SaveNotice", gameObject()->transform(), {0, -180}, {1000, 150});
  // Neither the card nor its text takes pointer hits, so the board below stays playable.
  banner->AddComponent<engine::Image>(th::cInk, engine::Image::Shape::Rounded, 36.0f)
      ->raycastTarget = false;
  engine::Text* text = kit::Label("SaveNoticeText", banner->transform(), {0, 0}, {920, 120},
                                  message, 40, th::cBackground);
  text->raycastTarget = false;
  banner_ = engine::Ref<engine::GameObject>(banner);
  shownFor_ = 0;
}

}  // namespace scene
