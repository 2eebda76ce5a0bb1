/*
 * Receives a share from the platform, keeps its content and lets the panel's buttons act on it
 * afterwards. Registration happens in Awake and is undone in OnDestroy. While the panel is shown,
 * its window is rescaled whenever its room changes, and each choice reports its outcome through
 * the status line.
 */
#include "services/SharePanelController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/TranslateManager.h"

std::string SharePanelController::Message(const engine::Platform::ShareContent& content) {
  return content.link.empty() ? content.text : content.text + " " + content.link;
}

void SharePanelController::Awake() {
  registeredWith_ = &engine::Platform::Current();
  registeredWith_->SetShareSheet(this);
}

void SharePanelController::Start() {
  if (slide) slide->Init(false, false);
}

// The second test leaves the registration alone when another sheet has since replaced this one.
void SharePanelController::OnDestroy() {
  // A platform that is no longer the current one may be gone: only the current one is told.
  if (&engine::Platform::Current() == registeredWith_ && registeredWith_->shareSheet() == this)
    registeredWith_->SetShareSheet(nullptr);
}

// Keeps the content for the buttons, which run later, and clears the status left by an earlier
// share. The picture and the note about its absence are switched oppositely, and the window is
// fitted before the slide begins.
void SharePanelController::Show(const engine::Platform::ShareContent& content) {
  content_ = content;
  if (picture) {
    picture->sprite = content.imageExists ? content.imagePath : std::string();
    picture->gameObject()->SetActive(content.imageExists);
  }
  if (missingPictureText) missingPictureText->gameObject()->SetActive(!content.imageExists);
  if (messageText) messageText->text = Message(content);
  if (openPictureButton) openPictureButton->interactable = content.imageExists;
  say_(nullptr);
  shown_ = true;
  fitWindow_();
  if (slide) slide->SlideIn();
}

void SharePanelController::Update() {
  if (shown_) fitWindow_();
}

float SharePanelController::fittedScale_() const {
  if (!slide || !window) return -1;
  const auto* area = slide->gameObject()->GetComponent<engine::RectTransform>();
  const auto* box = window->GetComponent<engine::RectTransform>();
  if (!area || !box) return -1;
  const engine::Vec2 room = area->Size(), need = box->Size();
  if (need.x <= 0 || need.y <= 0) return -1;
  // The tighter side decides and the window is never enlarged: a room of 800 by 1920 for a window
  // of 1000 by 1200 gives 0.8.
  return std::min({1.0f, room.x / need.x, room.y / need.y});
}

engine::Due SharePanelController::UpdateDue() const {
  if (!shown_) return engine::Due::Never();
  const float scale = fittedScale_();
  // The exact float comparison works because fitWindow_ computes the same expression; if the two
  // differed, frames would be requested without end.
  return scale < 0 || window->transform()->localScale().x == scale ? engine::Due::Never()
                                                                   : engine::Due::Now();
}

void SharePanelController::fitWindow_() {
  if (!slide || !window) return;
  const auto* area = slide->gameObject()->GetComponent<engine::RectTransform>();
  const auto* box = window->GetComponent<engine::RectTransform>();
  if (!area || !box) return;
  const engine::Vec2 room = area->Size(), need = box->Size();
  if (need.x <= 0 || need.y <= 0) return;
  window->transform()->SetLocalScale(std::min({1.0f, room.x / need.x, room.y / need.y}));
}

void SharePanelController::CopyTextAndLink() {
  const bool copied = engine::Platform::Current().SetClipboardText(Message(content_));
  say_(copied ? cCopiedId : cCopyFailedId);
}

// A picture missing at the share and a viewer that fails to open end in the same message.
void SharePanelController::OpenPicture() {
  if (content_.imageExists && engine::Platform::Current().OpenPicture(content_.imagePath)) {
    say_(nullptr);
  } else {
    say_(cOpenFailedId);
  }
}

void SharePanelController::SendByEmail() {
  // The picture is attached when it was there at the share.
  const bool started = engine::Platform::Current().ComposeMail(
      content_.text, Message(content_), content_.imageExists ? content_.imagePath : "");
  say_(started ? nullptr : cNoMailId);
}

void SharePanelController::Close() {
  // Fitting stops at once, while the panel is still sliding out.
  shown_ = false;
  if (slide) slide->SlideOut();
}

// A null id empties the status line.
void SharePanelController::say_(const char* text_id) {
  if (statusText)
    statusText->text = text_id ? PN::Translate::TranslateManager::Instance().GetText(text_id) : "";
}
