/*
 * Assembles the share, review and licence panels from kit parts and ties their buttons to the
 * components that run them. BuildServicePanels makes the share canvas first, then a second canvas
 * whose object carries both the review and the notices managers, and last the entry buttons on the
 * screens the caller passed. In each panel the controller is added before the buttons that call
 * it, because a click is bound to that very pointer. The Escape handlers hold a Ref instead and
 * test it before the call.
 */
#include "scene/build/ServicePanelBuilder.h"

#include <functional>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "pn/scene/RatingButton.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "scene/keyboard/KeyPanel.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"
#include "services/AskReviewSceneManager.h"
#include "services/LicenseSceneManager.h"
#include "services/NoticesListView.h"
#include "services/ShareButton.h"
#include "services/SharePanelController.h"

namespace scene {

namespace {

namespace th = theme;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

// The share panel draws above the game, its dialogs and effects; the other two above the
// game's screens, below the dialogs' canvas so a notice can still show over them.
constexpr int cShareCanvasOrder = 100;
constexpr int cServiceCanvasOrder = 8;
constexpr float cInnerWidth = 820;  // buttons and texts inside a window
constexpr float cButtonHeight = 124;
constexpr float cButtonFont = 46;

// Both canvases come from here, so they share one matchWidthOrHeight and differ only in name and
// sorting order.
GameObject* canvasObject(const char* name, int sorting_order) {
  GameObject* root = engine::CreateGameObject(name);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sorting_order;
  canvas->matchWidthOrHeight = 1.0f;
  return root;
}

// The y counts from the window's centre: in a window 1760 high, a title at 810 spans 765 to 855,
// just inside the top edge at 880.
Text* title(GameObject* window, const char* name, float y, const char* text) {
  return kit::Label(name, window, {0, y}, {cInnerWidth, 90}, text, 60, th::cInk, kit::Weight::Bold);
}

// Makes its own canvas, unlike the two panels below, which share the one passed in. The controller
// sits on the canvas object and reaches the widgets through the fields set at the end.
void buildSharePanel() {
  GameObject* root = canvasObject("ShareCanvas", cShareCanvasOrder);
  kit::WindowPanel p = kit::BuildWindowPanel("SharePanel", root->transform(), {960, 1760});
  title(p.window, "ShareTitle", 810, "$$2400");

  // 20 units wider than the picture on each side (840 against 800, 730 against 690), so a rim of
  // the panel colour shows around it.
  GameObject* frame = kit::Node("PictureFrame", p.window->transform(), {0, 400}, {840, 730});
  kit::Fill(frame, th::cPanel, 28)->raycastTarget = false;
  GameObject* pictureNode = kit::Node("SharePicture", frame->transform(), {0, 0}, {800, 690});
  auto* picture = pictureNode->AddComponent<Image>(Color::White(), Image::Shape::Sprite);
  picture->raycastTarget = false;
  // Made after the picture in the same frame, so as the later sibling it draws on top where both
  // are visible.
  Text* missing = kit::Label("MissingPictureText", frame->transform(), {0, 0}, {760, 200}, "$$2405",
                             46, th::cInkSoft);
  // The message and the status start empty; their text is left to the controller, which gets both
  // labels below.
  Text* message = kit::Label("ShareMessageText", p.window->transform(), {0, -100},
                             {cInnerWidth, 200}, "", 40, th::cInk);
  Text* status = kit::Label("ShareStatusText", p.window->transform(), {0, -240}, {cInnerWidth, 60},
                            "", 36, th::cInkSoft);

  auto* controller = root->AddComponent<SharePanelController>();
  // A button of the window bound to one of the panel's operations.
  const auto button = [&](const char* name, float y, Vec2 size, const char* caption, float font,
                          engine::Color fill, void (SharePanelController::*op)()) {
    // Created with an empty handler, since OnClick attaches the real one next.
    engine::Button* b = kit::TextButton(name, p.window->transform(), {0, y}, size, caption, font,
                                        fill, th::cInk, {});
    // mem_fn turns the member pointer into a callable that takes the controller, which lets one
    // helper serve all four buttons.
    kit::OnClick(b, controller, std::mem_fn(op));
    return b;
  };
  // The three wide buttons sit 145 apart and are 124 high, which leaves gaps of 21. The close
  // button spans -738 to -842, so it stays 36 below the email button and 38 above the window's
  // lower edge at -880.
  const Vec2 wide{cInnerWidth, cButtonHeight};
  button("CopyButton", -350, wide, "$$2401", cButtonFont, th::cAccent,
         &SharePanelController::CopyTextAndLink);
  // The one button whose pointer is kept, because the controller needs it as openPictureButton.
  engine::Button* open = button("OpenPictureButton", -495, wide, "$$2402", cButtonFont, th::cAccent,
                                &SharePanelController::OpenPicture);
  button("EmailButton", -640, wide, "$$2403", cButtonFont, th::cAccent,
         &SharePanelController::SendByEmail);
  button("CloseShareButton", -790, {cInnerWidth, 104}, "$$1002", 44, th::cPanel,
         &SharePanelController::Close);

  // Escape closes the panel, as its close button does.
  engine::Ref<SharePanelController> share(controller);
  AddKeyPanel(p.root, [share] {
    if (share) share->Close();
  });
  // The widgets are locals of this function, so the controller learns of them only here; a field
  // left out keeps its default.
  controller->slide = p.slide;
  controller->window = p.window;
  controller->picture = picture;
  controller->missingPictureText = missing;
  controller->messageText = message;
  controller->statusText = status;
  controller->openPictureButton = open;
}

// The manager goes on the shared canvas object, while the panel it runs hangs below that object as
// a child.
void buildReviewPrompt(GameObject* root) {
  kit::WindowPanel p = kit::BuildWindowPanel("AskReviewPanel", root->transform(), {900, 860});
  Text* question = kit::Label("AskReviewText", p.window->transform(), {0, 230}, {800, 250},
                              "$$2500", 52, th::cInk);
  question->lineSpacing = 1.1f;
  auto* manager = root->AddComponent<AskReviewSceneManager>();
  // Fixes the width at 760 and leaves height and ink to the caller, since the answers differ in
  // weight. It returns the button so that the call for LaterButton can set defaultFocus on the
  // result.
  const auto button = [&](const char* name, float y, float height, const char* caption, float font,
                          engine::Color fill, engine::Color ink,
                          void (AskReviewSceneManager::*op)()) {
    engine::Button* b = kit::TextButton(name, p.window->transform(), {0, y}, {760, height}, caption,
                                        font, fill, ink, {});
    kit::OnClick(b, manager, std::mem_fn(op));
    return b;
  };
  // The first two answers span 72 to -52 and -83 to -207, a gap of 31; the last ends at -352,
  // above the window's lower edge at -430.
  button("GoToReviewButton", 10, cButtonHeight, "$$2501", cButtonFont, th::cAccent, th::cInk,
         &AskReviewSceneManager::GoToReview);
  // The keyboard starts on the answer that changes nothing, and Escape gives it.
  button("LaterButton", -145, cButtonHeight, "$$2502", cButtonFont, th::cPanel, th::cInk,
         &AskReviewSceneManager::Later)
      ->defaultFocus = true;
  button("NeverAskButton", -300, 104, "$$2503", 40, th::cBackground, th::cInkSoft,
         &AskReviewSceneManager::NeverAsk);
  // GameBot waits on this slide to learn that the prompt has left, and takes a null here as
  // already gone.
  manager->sceneObjCtrl = p.slide;
  engine::Ref<AskReviewSceneManager> prompt(manager);
  AddKeyPanel(p.root, [prompt] {
    if (prompt) prompt->Later();
  });
}

// Nests the list in three layers: the view takes the drags and carries the scroll and list
// components, the viewport inside it clips, and the content inside that is what moves.
void buildNoticesPanel(GameObject* root) {
  kit::WindowPanel p = kit::BuildWindowPanel("LicensePanel", root->transform(), {960, 1760});
  title(p.window, "LicenseTitle", 800, "$$2600");
  kit::Label("LicenseIntro", p.window->transform(), {0, 715}, {cInnerWidth, 60}, "$$2601", 38,
             th::cInkSoft);

  // Placed at y -20, the view spans 640 to -680, which clears the intro text ending at 685 and the
  // close button starting at -738.
  constexpr Vec2 cViewSize{880, 1320};
  GameObject* view = kit::Node("LicenseScroll", p.window->transform(), {0, -20}, cViewSize);
  kit::Fill(view, th::cPanel, 28);  // takes the drags between the rows
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  GameObject* viewport = kit::Node("LicenseViewport", view->transform(), {0, 0}, cViewSize);
  viewport->AddComponent<engine::RectMask>();
  // Has no height yet, because no rows are made here; it is as wide as the view.
  GameObject* content = kit::Node("LicenseRows", viewport->transform(), {0, 0}, {cViewSize.x, 0});
  scroll->viewport = viewport->GetComponent<engine::RectTransform>();
  scroll->content = content->GetComponent<engine::RectTransform>();
  auto* list = view->AddComponent<NoticesListView>();
  list->scrollRect = scroll;
  // The list takes the same viewport and content as the scroll rect. Change them together, or the
  // rows and the scrolling would work on different rects.
  list->viewport = scroll->viewport;
  list->content = scroll->content;
  list->nameColor = th::cInk;
  list->detailColor = th::cInkSoft;

  auto* manager = root->AddComponent<LicenseSceneManager>();
  kit::OnClick(kit::TextButton("CloseLicenseButton", p.window->transform(), {0, -790},
                               {cInnerWidth, 104}, "$$1002", 44, th::cAccent, th::cInk, {}),
               manager, std::mem_fn(&LicenseSceneManager::Exit));
  // Takes the panel's slide, as sceneObjCtrl does in the review manager and slide in the share
  // controller.
  manager->scene = p.slide;
  manager->list = list;
  engine::Ref<LicenseSceneManager> notices(manager);
  AddKeyPanel(p.root, [notices] {
    if (notices) notices->Exit();
  });
}

// The title's two small buttons along its foot, between the spilled blocks: the notices and
// the store page.
void buildTitleButtons(GameObject* title) {
  constexpr Vec2 cSize{300, 96};
  // Centres at -165 and 165 with a width of 300 put the buttons at -315 to -15 and 15 to 315, a
  // gap of 30 about the middle.
  constexpr float cY = -872, cX = 165;
  kit::TextButton("LicenseButton", title->transform(), {-cX, cY}, cSize, "$$1109", 38, th::cPanel,
                  th::cInk, [] {
                    // Looked up at each click instead of captured, so this button needs no pointer
                    // from the notices panel; without a manager the click does nothing.
                    if (auto* notices = LicenseSceneManager::Instance()) notices->Enter();
                  });
  engine::Button* rate = kit::TextButton("RatingButton", title->transform(), {cX, cY}, cSize,
                                         "$$1110", 38, th::cPanel, th::cInk, {});
  // Sits on the button's own object, so the click's target lasts as long as the button does.
  auto* rating = rate->gameObject()->AddComponent<PN::Scene::RatingButton>();
  rating->clickSeName = "click";
  kit::OnClick(rate, rating, std::mem_fn(&PN::Scene::RatingButton::ClickCallback));
}

// The result's share button, under the title button.
void buildResultShareButton(GameObject* result) {
  engine::Button* button = kit::TextButton("ShareButton", result->transform(), {0, -862},
                                           {560, 110}, "$$1409", 46, th::cPanel, th::cInk, {});
  // Arranged like the rating button, with the component that answers the click on the button's
  // object.
  auto* share = button->gameObject()->AddComponent<ShareButton>();
  kit::OnClick(button, share, std::mem_fn(&ShareButton::ClickCallback));
}

}  // namespace

// The panels are built even when both places are null; only the entry buttons are skipped. The
// notices panel comes after the review prompt on the same canvas, so it draws over it if both
// show. A second call would make a second set of canvases and managers.
void BuildServicePanels(const ServiceButtonPlaces& places) {
  buildSharePanel();
  GameObject* root = canvasObject("ServiceCanvas", cServiceCanvasOrder);
  buildReviewPrompt(root);
  buildNoticesPanel(root);
  if (places.title) buildTitleButtons(places.title);
  if (places.result) buildResultShareButton(places.result);
}

}  // namespace scene
