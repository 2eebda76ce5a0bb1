/*
 * Builds the share panel: a canvas of its own holding a window with a title, a framed picture, two
 * lines of text and four buttons. The nodes are made first, then the controller on the canvas
 * object, then the buttons that call its operations. Last, the controller is given the parts it
 * works with, so a new part it should change needs a field set there as well.
 */
#include "scene/ServicePanels.h"

#include <functional>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pn/scene/SlideInSceneObjController.h"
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
// The share window is 960 wide, which leaves 70 on either side of this width.
constexpr float cInnerWidth = 820;  // buttons and texts inside a window
constexpr float cButtonHeight = 124;
constexpr float cButtonFont = 46;

// The object is created without a parent, so the canvas depends on no other one, and sorting_order
// alone sets its place among them.
GameObject* canvasObject(const char* name, int sorting_order) {
  GameObject* root = engine::CreateGameObject(name);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sorting_order;
  canvas->matchWidthOrHeight = 1.0f;
  return root;
}

Text* title(GameObject* window, const char* name, float y, const char* text) {
  Text* t = kit::Label(name, window->transform(), {0, y}, {cInnerWidth, 90}, text, 60, th::cInk);
  t->bold = true;
  return t;
}

void buildSharePanel() {
  GameObject* root = canvasObject("ShareCanvas", cShareCanvasOrder);
  kit::WindowPanel p = kit::BuildWindowPanel("SharePanel", root->transform(), {960, 1760});
  title(p.window, "ShareTitle", 810, "$$2400");

  GameObject* frame = kit::Node("PictureFrame", p.window->transform(), {0, 400}, {840, 730});
  kit::Fill(frame, th::cPanel, 28)->raycastTarget = false;
  GameObject* pictureNode = kit::Node("SharePicture", frame->transform(), {0, 0}, {800, 690});
  auto* picture = pictureNode->AddComponent<Image>(Color::White(), Image::Shape::Sprite);
  picture->raycastTarget = false;
  // Centred in the frame just like the picture, so the two share one place.
  Text* missing = kit::Label("MissingPictureText", frame->transform(), {0, 0}, {760, 200},
                             "$$2405", 46, th::cInkSoft);
  // Message and status start empty and are handed to the controller below.
  Text* message = kit::Label("ShareMessageText", p.window->transform(), {0, -100},
                             {cInnerWidth, 200}, "", 40, th::cInk);
  Text* status = kit::Label("ShareStatusText", p.window->transform(), {0, -240},
                            {cInnerWidth, 60}, "", 36, th::cInkSoft);

  // Must exist before the buttons, since the helper below binds each of them to it.
  auto* controller = root->AddComponent<SharePanelController>();
  // A button of the window bound to one of the panel's operations.
  const auto button = [&](const char* name, float y, Vec2 size, const char* caption, float font,
                          engine::Color fill, void (SharePanelController::*op)()) {
    // The button is made with an empty action; its click is attached by OnClick, where mem_fn
    // turns the member pointer into a call on the controller.
    engine::Button* b = kit::TextButton(name, p.window->transform(), {0, y}, size, caption, font,
                                        fill, th::cInk, {});
    kit::OnClick(b, controller, std::mem_fn(op));
    return b;
  };
  const Vec2 wide{cInnerWidth, cButtonHeight};
  // The three wide buttons stand 145 apart and are 124 high, which leaves gaps of 21. The close
  // button ends at -842, 38 above the window's lower edge at -880.
  button("CopyButton", -350, wide, "$$2401", cButtonFont, th::cAccent,
         &SharePanelController::CopyTextAndLink);
  // The one button whose pointer is kept, because the controller holds it as openPictureButton.
  engine::Button* open = button("OpenPictureButton", -495, wide, "$$2402", cButtonFont,
                                th::cAccent, &SharePanelController::OpenPicture);
  button("EmailButton", -640, wide, "$$2403", cButtonFont, th::cAccent,
         &SharePanelController::SendByEmail);
  button("CloseShareButton", -790, {cInnerWidth, 104}, "$$1002", 44, th::cPanel,
         &SharePanelController::Close);

  controller->slide = p.slide;
  controller->window = p.window;
  controller->picture = picture;
  controller->missingPictureText = missing;
  controller->messageText = message;
  controller->statusText = status;
  controller->openPictureButton = open;
}

}  // namespace

void BuildSharePanel() { buildSharePanel(); }

}  // namespace scene
