/*
 * Assembles two pieces of the game screen from plain shapes: a time bar with its text and blinking
 * animator, and a dustbin panel with a slot and a drawn bin. Each builder makes its nodes under
 * the given game object first, then adds the controller and fills in its fields. Both pieces start
 * out of sight, the time bar inactive and the dustbin at its hidden x. The caller gets the time
 * bar's controller back, but not the dustbin's.
 */
#include "scene/FlowScreens.h"

#include <string>

#include "board/DustbinFieldController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/TimeBarController.h"
#include "pn/animation/CurveAnimator.h"
#include "scene/SceneKit.h"
#include "scene/Theme.h"

namespace scene::flow_screens {

namespace {

using engine::GameObject;
using engine::Text;
using kit::Node;
namespace th = theme;

// A picture made of shapes takes no pointer hits.
void shape(GameObject* o, engine::Color c, float radius, bool raycast = false) {
  kit::Fill(o, c, radius)->raycastTarget = raycast;
}

}  // namespace

TimeBarController* BuildTimeBar(GameObject* game) {
  constexpr float cWidth = 760, cHeight = 44;
  GameObject* root = Node("TimeBar", game, {-40, 715}, {cWidth, cHeight});
  // A radius of half the height, 22 of 44, makes the ends full half circles.
  shape(Node("TimeBarTrack", root, {0, 0}, {cWidth, cHeight}), th::cCell, cHeight / 2);
  GameObject* fill = Node("TimeBarFill", root, {0, 0}, {cWidth, cHeight});
  shape(fill, th::cAccent, cHeight / 2);
  // The text's centre lies 470 right of the bar's centre (380 + 90); being 150 wide, it starts at
  // 395, 15 clear of the bar's end.
  Text* time = kit::Label("TimeText", root->transform(), {cWidth / 2 + 90, 0}, {150, 72}, "3:00",
                          60, th::cInk, Text::Align::Center);
  time->bold = true;
  // The last ten seconds: the time pulses and turns red, twice a second.
  auto* blink = time->gameObject()->AddComponent<PN::CurveAnimator>();
  blink->style = PN::CurveAnimator::EStyle::Loop;
  blink->duration = 0.5f;
  blink->enableScale = true;
  blink->scaleFrom = 1.0f;
  blink->scaleTo = 1.0f;
  blink->scaleAnimationCurve = PN::Animation::AnimationCurve{{0, 1}, {0.3f, 1.25f}, {1, 1}};
  blink->enableColor = true;
  blink->colorFrom = th::cInk;
  blink->colorTo = th::cWarning;
  // The colour's weight is 0 at both ends, so one loop runs into the next without a jump.
  blink->colorAnimationCurve = PN::Animation::AnimationCurve{{0, 0}, {0.3f, 1}, {1, 0}};

  auto* bar = root->AddComponent<TimeBarController>();
  bar->bar = fill->GetComponent<engine::RectTransform>();
  bar->timeText = time;
  bar->blinkAnimator = blink;
  root->SetActive(false);
  return bar;
}

void BuildDustbin(GameObject* game) {
  constexpr float cSize = 200;
  // Local x of the panel when shown and hidden; its y lies between the board and the previews.
  constexpr float cShownX = 400, cHiddenX = 700, cY = -250;
  GameObject* field = Node("DustbinField", game, {cHiddenX, cY}, {cSize + 40, cSize + 40});
  field->AddComponent<engine::CanvasGroup>();
  shape(Node("DustbinPanel", field, {0, 0}, {cSize + 40, cSize + 40}), th::cPanel, 44);
  GameObject* slot = Node("DFSlot", field, {0, 0}, {cSize, cSize});
  // The slot is the one shape here that takes pointer hits; the bin drawn over it leaves them off
  // and so cannot cover it.
  shape(slot, th::cCell, th::cCellRadius, true);

  // The bin, drawn from shapes: a tapered body with ribs, and a lid that opens.
  GameObject* bin = Node("DustbinImage", slot, {0, -6}, {cSize, cSize});
  GameObject* body = Node("Body", bin, {0, -24}, {104, 112});
  shape(body, th::cInkSoft, 16);
  // i runs from -1 to 1, which gives Rib0, Rib1 and Rib2 at x -28, 0 and 28.
  for (int i = -1; i <= 1; ++i)
    shape(Node("Rib" + std::to_string(i + 1), body, {i * 28.0f, 0}, {10, 78}), th::cCell, 5);
  GameObject* closed = Node("LidClosed", bin, {0, 44}, {128, 18});
  shape(closed, th::cInkSoft, 9);
  shape(Node("Handle", closed, {0, 14}, {36, 14}), th::cInkSoft, 7);
  GameObject* open = Node("LidOpen", bin, {-46, 62}, {128, 18});
  open->transform()->SetLocalRotationZ(38);
  shape(open, th::cAccent, 9);
  shape(Node("Handle", open, {0, 14}, {36, 14}), th::cAccent, 7);
  open->SetActive(false);

  auto* controller = field->AddComponent<DustbinFieldController>();
  controller->appearX = cShownX;
  // The field was placed at this same x, so it starts exactly where the controller hides it.
  controller->disappearX = cHiddenX;
}

}  // namespace scene::flow_screens
