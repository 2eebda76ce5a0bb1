/*
 * Builds the three dialogs of the game scene on one canvas: the common dialog, the timed question
 * and the quit question. Each builder makes a window panel, puts its manager on a separate object,
 * and fills the manager's fields with the panel's slide, text and buttons. The first two send
 * their clicks to their own manager, while the quit question's no button goes to the game flow.
 * The sizes at the top are shared by all three, so changing one moves things in every dialog.
 */
#include "scene/build/DialogBuilder.h"

#include <cmath>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/DialogSceneManager.h"
#include "flow/GameSceneManager.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/ProgressBar.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "scene/keyboard/KeyPanel.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;
namespace th = theme;

// The shared sizes fit together, measured from the window's centre. Two buttons at 210 either
// side, 380 wide, span 20 to 400, which leaves 40 between them and 50 to the window's edge at 450.
// The message spans -60 to 240 and the buttons -244 to -112, inside a window that reaches from
// -300 to 300.
constexpr float cWindowWidth = 900;
constexpr float cWindowHeight = 600;
constexpr float cButtonWidth = 380;
constexpr float cButtonHeight = 132;
constexpr float cButtonY = -178;
constexpr float cButtonX = 210;  // either side of the centre
constexpr Vec2 cMessageBox{800, 300};
constexpr float cMessageY = 90;
constexpr float cMessageFont = 54;
// Seconds the back-step offer's bar takes to empty: time to read the question, look at the
// board behind it and decide.
constexpr float cOfferSeconds = 12;

Text* message(GameObject* window, const std::string& name, float y) {
  Text* t = kit::Label(name, window->transform(), {0, y}, cMessageBox, "", cMessageFont, th::cInk);
  t->lineSpacing = 1.1f;
  return t;
}

// A rounded button with a centred caption; `primary` is the accent colour.
engine::Button* button(GameObject* window, const std::string& name, Vec2 pos,
                       const std::string& caption, bool primary) {
  GameObject* o = kit::Node(name, window->transform(), pos, {cButtonWidth, cButtonHeight});
  kit::Fill(o, primary ? th::cAccent : th::cPanel, cButtonHeight * 0.5f);
  auto* b = o->AddComponent<engine::Button>();
  b->defaultFocus = !primary;  // the keyboard starts on the answer that changes nothing
  // The name is the button's own plus "Label", which is how caption() finds this text again; the
  // two must change together.
  Text* label = kit::Label(name + "Label", o, {0, 0}, {cButtonWidth - 48, cButtonHeight - 28},
                           caption, 48, th::cInk, kit::Weight::Bold);
  label->wrap = false;
  return b;
}

// The caption of a button made by button().
Text* caption(engine::Button* b) {
  return b->transform()
      ->Find(b->gameObject()->name() + "Label")
      ->gameObject()
      ->GetComponent<Text>();
}

// Eight dots turning: the wait indicator.
GameObject* spinner(GameObject* window, float y) {
  GameObject* o = kit::Node("Loading", window->transform(), {0, y}, {120, 120});
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees on a circle of radius 48: dot 0 lies at (48, 0), dot 2 at (0, 48).
    const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
    GameObject* dot = kit::Node("Dot" + std::to_string(i), o->transform(),
                                {48 * std::cos(a), 48 * std::sin(a)}, {22, 22});
    Color c = th::cAccent;
    // The dots go from a quarter opaque (dot 0) to fully opaque (dot 7), so the ring shows which
    // way it turns.
    c.a = 0.25f + 0.75f * static_cast<float>(i) / 7.0f;
    dot->AddComponent<Image>(c, Image::Shape::Circle)->raycastTarget = false;
  }
  auto* turn = o->AddComponent<PN::CurveAnimator>();
  turn->enableRotation = true;
  turn->rotationFrom = 0;
  // A full circle ends where it began, so the loop shows no jump.
  turn->rotationTo = 360;
  turn->duration = 1.2f;
  turn->style = PN::CurveAnimator::EStyle::Loop;
  turn->playOnAwake = true;
  // Shown, and turning, only while a dialog waits (EnterLoadingDialog).
  o->SetActive(false);
  return o;
}

void buildCommonDialog(engine::Transform* canvas) {
  kit::WindowPanel p = kit::BuildWindowPanel("CommonDialog", canvas, {cWindowWidth, cWindowHeight});
  auto* dialog = engine::CreateGameObject("CommonDialogManager")
                     ->AddComponent<PN::Scene::CommonDialogManager>();
  dialog->sceneObj = p.slide;
  dialog->seName = "click";
  dialog->text = message(p.window, "DialogText", cMessageY);
  engine::Button* yes = button(p.window, "DialogYesButton", {cButtonX, cButtonY}, "$$1000", true);
  engine::Button* no = button(p.window, "DialogNoButton", {-cButtonX, cButtonY}, "$$1001", false);
  // The close button spans -190 to 190 and so overlaps both others; it is meant for a dialog shown
  // without them.
  engine::Button* close = button(p.window, "DialogCloseButton", {0, cButtonY}, "$$1002", true);
  kit::OnClick(yes, dialog, [](auto& d) { d.YesButtonCallback(); });
  kit::OnClick(no, dialog, [](auto& d) { d.NoButtonCallback(); });
  // Closing runs the same callback as no, so code that waits for an answer gets a no from it.
  kit::OnClick(close, dialog, [](auto& d) { d.NoButtonCallback(); });
  // button() gives no default focus to a primary button, so this one is given it by hand.
  close->defaultFocus = true;
  dialog->yesButton = yes->gameObject();
  dialog->noButton = no->gameObject();
  dialog->xButton = close->gameObject();
  dialog->yesLabel = caption(yes);
  dialog->noLabel = caption(no);
  // Sits on the buttons' row, where it takes their place while the dialog waits.
  dialog->loadingObj = spinner(p.window, cButtonY);
  // A question's Escape is the back key's, as on a phone.
  AddKeyPanel(p.root);
}

void buildTimedDialog(engine::Transform* canvas) {
  // The window is 60 higher than the common one, so its edges lie 30 further out. Moving the
  // buttons down by 30 keeps their distance of 56 to the lower edge.
  kit::WindowPanel p =
      kit::BuildWindowPanel("TimedDialog", canvas, {cWindowWidth, cWindowHeight + 60});
  auto* dialog = engine::CreateGameObject("ProgressBarCommonDialog")
                     ->AddComponent<PN::Scene::ProgressBarCommonDialog>();
  dialog->sceneObj = p.slide;
  dialog->seName = "click";
  dialog->text = message(p.window, "TimedText", cMessageY + 40);
  constexpr Vec2 cTrack{cWindowWidth - 160, 28};
  constexpr float cTrackY = -70;
  // Track and bar have the same place and size, so the bar uncovers the track as it shrinks.
  GameObject* track = kit::Node("BarTrack", p.window->transform(), {0, cTrackY}, cTrack);
  kit::Fill(track, th::cCell, cTrack.y * 0.5f)->raycastTarget = false;
  GameObject* barObject = kit::Node("Bar", p.window->transform(), {0, cTrackY}, cTrack);
  kit::Fill(barObject, th::cAccent, cTrack.y * 0.5f)->raycastTarget = false;
  auto* bar = barObject->AddComponent<PN::Scene::ProgressBar>();
  bar->barRect = barObject->GetComponent<engine::RectTransform>();
  // The smallest size is the bar's height, 28, which is just enough for its two rounded ends of
  // radius 14.
  bar->barMinSize = cTrack.y;  // a sliver stays round until the very end
  bar->duration = cOfferSeconds;
  dialog->bar = bar;
  engine::Button* yes =
      button(p.window, "TimedYesButton", {cButtonX, cButtonY - 30}, "$$2302", true);
  engine::Button* no =
      button(p.window, "TimedNoButton", {-cButtonX, cButtonY - 30}, "$$2303", false);
  kit::OnClick(yes, dialog, [](auto& d) { d.YesButtonCallback(); });
  kit::OnClick(no, dialog, [](auto& d) { d.NoButtonCallback(); });
  dialog->yesButton = yes->gameObject();
  dialog->noButton = no->gameObject();
  AddKeyPanel(p.root);
}

void buildQuitDialog(engine::Transform* canvas) {
  constexpr float cHintRoom = 80;  // the keyboard hint under the buttons
  kit::WindowPanel p =
      kit::BuildWindowPanel("QuitDialog", canvas, {cWindowWidth, cWindowHeight + cHintRoom});
  auto* quit = engine::CreateGameObject("DialogSceneManager")->AddComponent<DialogSceneManager>();
  quit->sceneObj = p.slide;
  // The extra 80 of height falls half above and half below the centre. Raising the text and the
  // buttons by 40 keeps the top as in the common dialog and leaves the whole 80 free at the
  // bottom.
  quit->text = message(p.window, "QuitText", cMessageY + cHintRoom / 2);
  const float buttonY = cButtonY + cHintRoom / 2;
  quit->yesButton = button(p.window, "QuitYesButton", {cButtonX, buttonY}, "$$50001", true);
  quit->noButton = button(p.window, "QuitNoButton", {-cButtonX, buttonY}, "$$50002", false);
  // The no button goes back to the game through the game flow.
  quit->noButton->AddListener([] {
    // The flow is looked up at the click, not while building, so the dialog can be built before
    // the flow exists; without one the click does nothing.
    if (auto* flow = GameSceneManager::Instance()) flow->BackToTheGameFromDialog();
  });
  Text* hint =
      kit::Label("QuitKeysHint", p.window->transform(), {0, buttonY - cButtonHeight / 2 - 52},
                 {cMessageBox.x, 56}, "$$1903", 34, th::cInkSoft);
  hint->wrap = false;
  // Escape closes the question again: the back key's own rule (GameSceneManager).
  AddKeyPanel(p.root);
}

}  // namespace

engine::GameObject* BuildDialogs() {
  GameObject* canvas = engine::CreateGameObject("DialogCanvas");
  // Scaled as the game's canvas is, above it.
  auto* c = canvas->AddComponent<engine::Canvas>();
  c->matchWidthOrHeight = 1.0f;
  c->contentSize = {th::cContentWidth, th::cContentHeight};
  // Above the game's canvas, yet below the share panel's, which uses 100.
  c->sortingOrder = 10;
  buildCommonDialog(canvas->transform());
  buildTimedDialog(canvas->transform());
  buildQuitDialog(canvas->transform());
  return canvas;
}

}  // namespace scene
