#include "services/SharePanelController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::string SharePanelController::Message(const engine::Platform::ShareContent& content) {
  return content.link.empty() ? content.text : content.text + " " + content.link;
}

void SharePanelController::Awake() {
  registeredWith_ = &engine::Platform::Current();
  registeredWith_->SetShareSheet(this);
  if (panel) panel->SetActive(false);
}

void SharePanelController::OnDestroy() {
  // A platform that is no longer the current one may be gone: only the current one is told.
  if (&engine::Platform::Current() == registeredWith_ && registeredWith_->shareSheet() == this)
    registeredWith_->SetShareSheet(nullptr);
}

void SharePanelController::Show(const engine::Platform::ShareContent& content) {
  content_ = content;
  if (picture) {
    picture->sprite = content.imageExists ? content.imagePath : std::string();
    picture->gameObject()->SetActive(content.imageExists);
  }
  if (missingPictureText) missingPictureText->gameObject()->SetActive(!content.imageExists);
  if (messageText) messageText->text = Message(content);
  if (openPictureButton) openPictureButton->interactable = content.imageExists;
  say_("");
  if (panel) panel->SetActive(true);
  fitCard_();
}

void SharePanelController::Update() {
  if (IsShown()) fitCard_();
}

void SharePanelController::fitCard_() {
  if (!panel || !card) return;
  const auto* area = panel->GetComponent<engine::RectTransform>();
  const auto* box = card->GetComponent<engine::RectTransform>();
  if (!area || !box) return;
  const engine::Vec2 room = area->Size(), need = box->Size();
  if (need.x <= 0 || need.y <= 0) return;
  card->transform()->SetLocalScale(std::min({1.0f, room.x / need.x, room.y / need.y}));
}

bool SharePanelController::IsShown() const { return panel && panel->activeSelf(); }

void SharePanelController::CopyTextAndLink() {
  const bool copied = engine::Platform::Current().SetClipboardText(Message(content_));
  say_(copied ? "Copied the text and link" : "There is no clipboard to copy to");
}

void SharePanelController::OpenPicture() {
  const bool opened =
      content_.imageExists && engine::Platform::Current().OpenPicture(content_.imagePath);
  say_(opened ? "Opening the picture…" : "The picture could not be opened");
}

void SharePanelController::SendByEmail() {
  // The picture is attached when it was there at the share.
  const bool started = engine::Platform::Current().ComposeMail(
      content_.text, Message(content_), content_.imageExists ? content_.imagePath : "");
  say_(started ? "Opening your e-mail…" : "No e-mail program could be started");
}

void SharePanelController::Close() {
  if (panel) panel->SetActive(false);
}

void SharePanelController::say_(const std::string& status) {
  if (statusText) statusText->text = status;
}
