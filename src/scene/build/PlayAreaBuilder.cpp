/*
 * Creates the node trees of the time bar, dustbin, time-limit backdrop, pause button and tutorial
 * under the parent each function is given, and connects them to the controllers that run them. The
 * functions share no state; what later code needs comes back as a return value or is stored in a
 * controller's fields. Pictures and labels are made first, then handed to the controller as
 * pointers, so a renamed node keeps its wiring while a removed one breaks it. The time bar and the
 * backdrop end up inactive, while the dustbin stays active but is parked past the right edge.
 */
#include "scene/build/PlayAreaBuilder.h"

#include <string>

#include "board/DFSlotController.h"
#include "board/DustbinFieldController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameSceneManager.h"
#include "flow/IntrodcutionManager.h"
#include "flow/PauseButtonController.h"
#include "flow/TimeBarController.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/scene/SimpleSceneObjectController.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::Text;
using kit::Node;
namespace th = theme;

}  // namespace

// Track and fill have the same size and centre, so a full bar covers its track exactly. The
// controller gets the fill's transform, the label and the animator, and the root is switched off
// only after all of them are set.
TimeBarController* BuildTimeBar(GameObject* game) {
  constexpr float cWidth = 760, cHeight = 44;
  // The shift of 40 to the left makes room for the clock: the bar spans -420 to 340, and the
  // label, 470 right of the bar's centre and 150 wide, spans 355 to 505, inside the half width of
  // 540.
  GameObject* root = Node("TimeBar", game, {-40, 715}, {cWidth, cHeight});
  kit::Picture(Node("TimeBarTrack", root, {0, 0}, {cWidth, cHeight}), th::cCell, cHeight / 2);
  GameObject* fill = Node("TimeBarFill", root, {0, 0}, {cWidth, cHeight});
  kit::Picture(fill, th::cAccent, cHeight / 2);
  Text* time = kit::Label("TimeText", root, {cWidth / 2 + 90, 0}, {150, 72}, "3:00", 60, th::cInk,
                          kit::Weight::Bold);
  // The last ten seconds: the time pulses and turns red, twice a second.
  auto* blink = time->gameObject()->AddComponent<PN::CurveAnimator>();
  // Unlike the tutorial's glow, playOnAwake is not set here; the animator is handed to the bar's
  // controller instead.
  blink->style = PN::CurveAnimator::EStyle::Loop;
  blink->duration = 0.5f;
  blink->enableScale = true;
  blink->scaleFrom = 1.0f;
  blink->scaleTo = 1.0f;
  blink->scaleAnimationCurve = PN::Animation::AnimationCurve{{0, 1}, {0.3f, 1.25f}, {1, 1}};
  blink->enableColor = true;
  blink->colorFrom = th::cInk;
  blink->colorTo = th::cWarning;
  // Both curves end on the value they start with, so the loop repeats without a jump.
  blink->colorAnimationCurve = PN::Animation::AnimationCurve{{0, 0}, {0.3f, 1}, {1, 0}};

  auto* bar = root->AddComponent<TimeBarController>();
  bar->bar = fill->GetComponent<engine::RectTransform>();
  bar->timeText = time;
  bar->blinkAnimator = blink;
  root->SetActive(false);
  return bar;
}

// Returns the slot inside the panel, not the panel's own controller, which sits on the parent
// node.
DFSlotController* BuildDustbin(GameObject* game) {
  constexpr float cSize = 200;
  // Local x of the panel when shown and hidden; its y lies between the board and the previews.
  constexpr float cShownX = 400, cHiddenX = 700, cY = -250;
  // The panel is 240 wide. Centred at 700 its left edge is at 580, beyond the canvas edge at 540;
  // centred at 400 it spans 280 to 520. A wider panel needs a larger hidden x.
  GameObject* field = Node("DustbinField", game, {cHiddenX, cY}, {cSize + 40, cSize + 40});
  field->AddComponent<engine::CanvasGroup>();
  kit::Picture(Node("DustbinPanel", field, {0, 0}, {cSize + 40, cSize + 40}), th::cPanel, 44);
  GameObject* slot = Node("DFSlot", field, {0, 0}, {cSize, cSize});
  kit::Fill(slot, th::cCell, th::cCellRadius);

  // The bin, drawn from shapes: a tapered body with ribs, and a lid that opens.
  GameObject* bin = Node("DustbinImage", slot, {0, -6}, {cSize, cSize});
  GameObject* body = Node("Body", bin, {0, -24}, {104, 112});
  kit::Picture(body, th::cInkSoft, 16);
  for (int i = -1; i <= 1; ++i)
    kit::Picture(Node("Rib" + std::to_string(i + 1), body, {i * 28.0f, 0}, {10, 78}), th::cCell, 5);
  // Two separate lids stand for the two states. Just the closed one starts active, and the slot
  // controller receives both nodes so that it can swap them.
  GameObject* closed = Node("LidClosed", bin, {0, 44}, {128, 18});
  kit::Picture(closed, th::cInkSoft, 9);
  kit::Picture(Node("Handle", closed, {0, 14}, {36, 14}), th::cInkSoft, 7);
  GameObject* open = Node("LidOpen", bin, {-46, 62}, {128, 18});
  open->transform()->SetLocalRotationZ(38);
  kit::Picture(open, th::cAccent, 9);
  kit::Picture(Node("Handle", open, {0, 14}, {36, 14}), th::cAccent, 7);
  open->SetActive(false);
  auto* dfSlot = slot->AddComponent<DFSlotController>();
  dfSlot->colorMouseOver = th::cCellHover;
  dfSlot->openSprite = open;
  dfSlot->closeSprite = closed;

  auto* controller = field->AddComponent<DustbinFieldController>();
  controller->appearX = cShownX;
  controller->disappearX = cHiddenX;
  return dfSlot;
}

// The stripes are children of the tint, so switching the returned node shows or hides the whole
// backdrop.
GameObject* BuildTimeLimitBackground(GameObject* canvas) {
  GameObject* tint = kit::FullScreen("TimeLimitBackground", canvas);
  kit::Picture(tint, th::cTimeLimitTint, 0);
  // Faint diagonal stripes: this game runs against the clock.
  for (int i = 0; i < 9; ++i) {
    // Centres run from -1200 to 1200. Tilted by 30 degrees, a stripe shifts about 554 sideways
    // over the half height of 960, so at the top or bottom the row still reaches at least 646 on
    // its shorter side, past the edge at 540. Its length of 2600 covers about 2252 in height, more
    // than 1920.
    GameObject* stripe =
        Node("Stripe" + std::to_string(i), tint, {-1200 + i * 300.0f, 0}, {90, 2600});
    stripe->transform()->SetLocalRotationZ(-30);
    kit::Picture(stripe, engine::Color::FromBytes(0xDC, 0xE7, 0xEC), 0);
  }
  tint->SetActive(false);
  return tint;
}

void BuildPauseButton(GameObject* game) {
  GameObject* root = Node("PauseButtonRoot", game, {-436, 880}, {100, 100});
  root->AddComponent<engine::CanvasGroup>();
  kit::Fill(root, th::cPanel, 50);
  auto* button = root->AddComponent<engine::Button>();
  for (int i = 0; i < 2; ++i)
    kit::Picture(Node("Bar" + std::to_string(i), root, {i == 0 ? -14.0f : 14.0f, 0}, {16, 46}),
                 th::cInk, 6);
  auto* pause = root->AddComponent<PauseButtonController>();
  // The listener holds a Ref and tests it, so a click after the controller is gone does nothing.
  engine::Ref<PauseButtonController> ref(pause);
  button->AddListener([ref] {
    if (ref) ref->GoToMenu();
  });
}

void BuildTutorial(GameObject* canvas) {
  // Where the board's cells lie in the normal layout (the tutorial's), canvas units.
  auto cellAt = [](int x, int y) {
    // Here x is the row, counted downwards, and y the column. Cell (1, 1) is the board's centre,
    // (1, 2) lies one pitch to its right and (1, 0) one pitch to its left.
    return engine::Vec2{(y - 1) * th::cCellPitch,
                        GameSceneManager::cBoardYNormal + (1 - x) * th::cCellPitch};
  };
  GameObject* root = kit::FullScreen("Introduction", canvas);
  root->AddComponent<engine::CanvasGroup>();
  root->AddComponent<PN::Scene::SimpleSceneObjectController>();
  auto* tutorial = root->AddComponent<IntrodcutionManager>();

  // The hint of each drop: the cell to drop on glows, and a line says what to do.
  const struct {
    int x, y;
    const char* text;
  } hints[] = {{1, 1, "$$1700"}, {1, 2, "$$1701"}, {1, 2, "$$1702"}, {1, 0, "$$1703"}};
  // The count must match the table above. The order matters too, since each hint goes into
  // introObjs at its own index.
  for (int i = 0; i < 4; ++i) {
    // A hint is as large as the canvas and centred on it, so cellAt's canvas positions serve
    // directly as local ones.
    GameObject* hint = Node("Hint" + std::to_string(i), root, {0, 0}, th::cCanvasSize);
    GameObject* glow =
        Node("HintCell", hint, cellAt(hints[i].x, hints[i].y), {th::cCellSize, th::cCellSize});
    kit::Picture(glow, th::cGlow, th::cCellRadius);
    auto* pulse = glow->AddComponent<PN::CurveAnimator>();
    pulse->style = PN::CurveAnimator::EStyle::Loop;
    pulse->playOnAwake = true;
    pulse->duration = 1.2f;
    pulse->enableScale = true;
    pulse->scaleFrom = 0.92f;
    pulse->scaleTo = 1.06f;
    pulse->scaleAnimationCurve = PN::Animation::AnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    GameObject* pill = Node("HintLine", hint, {0, -118}, {980, 96});
    kit::Picture(pill, th::cInk, 48);
    kit::Label("HintText", pill, {0, 2}, {920, 70}, hints[i].text, 40, th::cBackground)->wrap =
        false;
    tutorial->introObjs.push_back(hint);
  }

  // The explanations, on a layer of their own so they stay while the hints fade.
  GameObject* layer = kit::FullScreen("IntroTexts", canvas);
  // A card at -232 spans -296 to -168, just under the hint line, which ends at -166. The two at
  // -110 span -174 to -46 and so cover the hint line's place.
  const struct {
    const char* text;
    float y;
  } explanations[] = {{"$$1710", -232}, {"$$1711", -110}, {"$$1712", -232},
                      {"$$1713", -232}, {"$$1714", -232}, {"$$1715", -232},
                      {"$$1716", -232}, {"$$1717", -232}, {"$$1718", -110}};
  int index = 0;
  for (const auto& e : explanations) {
    constexpr engine::Vec2 cCard{1000, 128};
    GameObject* card = Node("Explanation" + std::to_string(index++), layer, {0, e.y}, cCard);
    kit::Picture(Node("Shadow", card, {0, -8}, cCard), th::cShadow, 36);
    kit::Picture(Node("Face", card, {0, 0}, cCard), engine::Color::White(), 36);
    kit::Label("ExplanationText", card, {0, 0}, {cCard.x - 60, cCard.y - 20}, e.text, 36, th::cInk);
    // The cards are stored in table order, so inserting a row shifts the index of those after it.
    tutorial->explainTexts.push_back(card);
  }
}

}  // namespace scene
