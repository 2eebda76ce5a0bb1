#include "scene/ServicePanels.h"

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/SceneKit.h"
#include "scene/Theme.h"
#include "services/SharePanelController.h"

namespace scene {

namespace {

namespace th = theme;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

// Draws above the game, its dialogs and effects.
constexpr int cShareCanvasOrder = 100;
constexpr Vec2 cCardSize{960, 1760};
constexpr float cWideButtonWidth = 820;

}  // namespace

void BuildSharePanel() {
  GameObject* root = engine::CreateGameObject("ShareCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = cShareCanvasOrder;
  canvas->matchWidthOrHeight = 1.0f;

  GameObject* panel = kit::Node("SharePanel", root->transform(), {0, 0}, {1080, 1920});
  panel->GetComponent<engine::RectTransform>()->FillParent();
  // The dimmed screen behind the card takes the pointer, so nothing below reacts.
  panel->AddComponent<Image>(Color{0.06f, 0.09f, 0.12f, 0.62f});

  GameObject* card = kit::Node("ShareCard", panel->transform(), {0, 0}, cCardSize);
  card->AddComponent<Image>(th::cBackground, Image::Shape::Rounded, 48);
  Text* title = kit::Label("ShareTitle", card->transform(), {0, 810}, {cWideButtonWidth, 90},
                           "Share", 60, th::cInk);
  title->bold = true;

  GameObject* frame = kit::Node("PictureFrame", card->transform(), {0, 400}, {840, 730});
  frame->AddComponent<Image>(th::cPanel, Image::Shape::Rounded, 28)->raycastTarget = false;
  GameObject* pictureNode = kit::Node("SharePicture", frame->transform(), {0, 0}, {800, 690});
  auto* picture = pictureNode->AddComponent<Image>(Color::White(), Image::Shape::Sprite);
  picture->raycastTarget = false;
  Text* missing = kit::Label("MissingPictureText", frame->transform(), {0, 0}, {760, 200},
                             "The picture is missing", 46, th::cInkSoft);

  Text* message = kit::Label("ShareMessageText", card->transform(), {0, -100},
                             {cWideButtonWidth, 200}, "", 40, th::cInk);
  Text* status = kit::Label("ShareStatusText", card->transform(), {0, -240}, {cWideButtonWidth, 60},
                            "", 36, th::cInkSoft);

  auto* controller = root->AddComponent<SharePanelController>();
  engine::Ref<SharePanelController> self(controller);
  const auto call = [self](void (SharePanelController::*op)()) {
    return [self, op] {
      if (self) ((*self).*op)();
    };
  };
  const Vec2 buttonSize{cWideButtonWidth, 124};
  kit::TextButton("CopyButton", card->transform(), {0, -350}, buttonSize, "Copy text and link", 46,
                  th::cAccent, th::cInk, call(&SharePanelController::CopyTextAndLink));
  engine::Button* open = kit::TextButton("OpenPictureButton", card->transform(), {0, -495},
                                         buttonSize, "Open the picture", 46, th::cAccent, th::cInk,
                                         call(&SharePanelController::OpenPicture));
  kit::TextButton("EmailButton", card->transform(), {0, -640}, buttonSize, "Send by e-mail", 46,
                  th::cAccent, th::cInk, call(&SharePanelController::SendByEmail));
  kit::TextButton("CloseShareButton", card->transform(), {0, -790}, {cWideButtonWidth, 104},
                  "Close", 44, th::cPanel, th::cInk, call(&SharePanelController::Close));

  controller->panel = panel;
  controller->card = card;
  controller->picture = picture;
  controller->missingPictureText = missing;
  controller->messageText = message;
  controller->statusText = status;
  controller->openPictureButton = open;
}

}  // namespace scene
