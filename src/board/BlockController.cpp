/*
 * Runs a block as a small state machine: requests write nextState, and the next Update makes it
 * current, resets the state's counter and timer and runs that state's step. Divisors gather in
 * divideNumbers until the change into Dividing, when divide_ turns them into one new number.
 * Dragging works beside the states, through the shared blockBeginDragged and the block's parent: a
 * drag hangs the block under the canvas, and the parent it has at the end tells whether a slot
 * took it.
 */
#include "board/BlockController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/MainFieldController.h"
#include "board/rules/DivisionRules.h"
#include "effects/DividedNumberEmitter.h"
#include "effects/EmitterRoot.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "pn/animation/BehaviourExtensions.h"
#include "pn/audio/SoundManager.h"
#include "pn/utils/Utils.h"

namespace {
void playSe(const char* name) {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe(name);
}
}  // namespace

engine::Color BlockController::colorDrag() { return PN::Utils::Utils::GetRgbColor(0x65FBBCFF); }
engine::Color BlockController::colorDrop() { return PN::Utils::Utils::GetRgbColor(0x1BD9B2FF); }
engine::Color BlockController::colorDividable() {
  return PN::Utils::Utils::GetRgbColor(0x73FFE3FF);
}

void BlockController::Awake() {
  // The face is the child "Face" when the template has one, else the block's own image.
  if (engine::Transform* face = transform()->Find("Face"))
    faceImage = face->gameObject()->GetComponent<engine::Image>();
  if (!faceImage) faceImage = gameObject()->GetComponent<engine::Image>();
  numberText = gameObject()->GetComponentInChildren<engine::Text>(true);
  if (engine::Transform* s = transform()->Find("ShadowImage")) {
    shadow = s->gameObject();
    shadow->SetActive(false);
  }
  canvas = engine::Find("Canvas");
  group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
}

// The number can be set between Awake and Start, as the board does when loading, so the text is
// written here from the current value. A RequestDragable(false) made that early still differs from
// isDragable afterwards, so the next Update applies it.
void BlockController::Start() {
  if (numberText) numberText->text = std::to_string(number);
  stateCounter = 0;
  stateTimer = 0;
  isDragable = true;
  showShadow_(false);
  setFaceColor_(colorDrop());
}

// Several requests before the next Update end in a single division. divide_ runs only on a change
// into Dividing, so a block already in that state does not divide again; the board's chain waits
// for idle blocks before it asks anew.
void BlockController::RequestDivide(int rdn) {
  divideNumbers.push_back(rdn);
  nextState = cState_Dividing;
}

void BlockController::RequestDisappear() {
  RequestDivide(number);
  nextState = cState_Dividing;
}

void BlockController::ChangeColorDividable(bool is_divisible) {
  setFaceColor_(is_divisible ? colorDividable() : colorDrop());
}

void BlockController::SetNumberImidiately(int num) {
  if (num == number) return;
  number = num;
  if (numberText) numberText->text = std::to_string(number);
}

void BlockController::Update() {
  stateTimer += engine::Time::DeltaTime();
  ++stateCounter;
  if (nextState != currState) {
    currState = nextState;
    stateCounter = 0;
    stateTimer = 0;
    if (currState == cState_Dividing) divide_();
  }
  if (requestDragable != isDragable) {
    isDragable = requestDragable;
    setInputBlocking_(isDragable);
  }
  switch (currState) {
    case cState_Dividing:
      updateDividing_();
      break;
    case cState_Disappear:
      // The counter is 0 only in the Update that enters the state, so destruction is asked for
      // once.
      if (stateCounter == 0) engine::Destroy(gameObject());
      break;
    case cState_GoToDustbin:
      updateGoToDustbin_();
      break;
    case cState_BackFromDustbin:
      updateBackFromDustbin_();
      break;
    default:
      break;
  }
}

void BlockController::divide_() {
  const int oldNumber = number;
  const int best = DivisionRules::BestQuotient(number, divideNumbers);
  divideNumbers.clear();
  const int factor = DivisionRules::Factor(oldNumber, best);
  number = best;
  if (numberText) numberText->text = std::to_string(number);
  playSe("divide0");

  if (effectTemplate) {
    if (engine::GameObject* effect = effectTemplate.Instantiate(transform())) {
      effect->transform()->SetLocalPosition({0, 0, 0});
      effect->transform()->SetLocalScale(1.0f);
      if (auto* emitter = effect->GetComponent<DividedNumberEmitter>()) {
        emitter->SetParticle(DivisionRules::ParticleCount(factor), number);
        emitter->Emit();
      }
      // Leaves the block before the block can vanish: the effect was placed at its centre as a
      // child and would otherwise depend on its lifetime.
      if (auto* root = EmitterRoot::Instance())
        effect->transform()->SetParent(root->transform(), true);
    }
  }
  // Recolouring compares the numbers of the whole board, so it follows a little after this one
  // changed. The board is looked up when the delay ends, and one that is gone by then is skipped.
  StartCoroutine(PN::Animation::BehaviourExtensions::DelayMethod(this, cRecolorDelaySec, [] {
    if (auto* board = MainFieldController::Instance()) board->InvalidateDividableColor();
  }));
}

engine::Due BlockController::UpdateDue() const {
  using engine::Due;
  // Comes before the states: a block at rest answers Never below and would not get the frame in
  // which Update picks up the request.
  if (nextState != currState || requestDragable != isDragable) return Due::Now();
  switch (currState) {
    case cState_Dividing:
      return Due::After(cDivideWaitSec - stateTimer);
    case cState_Disappear:
    case cState_GoToDustbin:
    case cState_BackFromDustbin:
      return Due::Now();
    default:
      return Due::Never();
  }
}

void BlockController::updateDividing_() {
  // divide_ has already run when this is reached, so a block that became 1 hides its face and
  // number at once but stays in its cell for the rest of cDivideWaitSec, and the board's chain
  // waits for it.
  if (number == 1) {
    if (faceImage) faceImage->SetEnabled(false);
    if (numberText) numberText->SetEnabled(false);
  }
  if (stateTimer > cDivideWaitSec) nextState = number == 1 ? cState_Disappear : cState_Idle;
}

void BlockController::OnBeginDrag(engine::PointerEventData& e) {
  setInputBlocking_(false);
  blockBeginDragged = this;
  startPosition = transform()->position();
  // World space is screen pixels: the block's place relative to the press.
  grabOffset_ = e.touch ? sGrabPosOffset
                        : startPosition - engine::Vec3{e.pressPosition.x, e.pressPosition.y, 0};
  grabOffset_.z = 0;
  // Must be read before the block moves under the canvas, or the canvas would be taken for the
  // place to return to.
  startParent = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  if (canvas) transform()->SetParent(canvas->transform(), true);
  setFaceColor_(colorDrag());
  draggingCheckCounter = 0;
}

void BlockController::OnDrag(engine::PointerEventData& e) {
  if (!blockBeginDragged) return;
  // With the mouse, a block at (300, 400) pressed at (310, 380) has the offset (-10, 20); a
  // pointer at (500, 500) then puts it at (490, 520). A touch there puts it at (500, 600).
  const engine::Vec3 screen{e.position.x + grabOffset_.x, e.position.y + grabOffset_.y, 0};
  transform()->SetPosition(engine::Canvas::ScreenToWorldPoint(screen));
  showShadow_(true);
  draggingCheckCounter = 0;
}

void BlockController::OnEndDrag(engine::PointerEventData&) {
  showShadow_(false);
  setInputBlocking_(true);
  setFaceColor_(colorDrop());
  blockBeginDragged = nullptr;
  // A block given to the dustbin still hangs under the canvas, so without this exit it would be
  // sent back to its start while travelling into the bin.
  if (blockInDustbin.Get() == this) return;
  const engine::Transform* holder = transform()->parent();
  if (canvas && holder == canvas->transform()) {
    returnToStart_();
    playSe("return");
  } else {
    playSe("drop");
  }
}

void BlockController::BackToOrgPosition() {
  showShadow_(false);
  setInputBlocking_(true);
  setFaceColor_(colorDrop());
  blockBeginDragged = nullptr;
  returnToStart_();
}

void BlockController::returnToStart_() {
  if (startParent) transform()->SetParent(startParent->transform(), true);
  transform()->SetPosition(startPosition);
}

void BlockController::GoToDustbin(engine::Vec3 dust_bin_pos) {
  const engine::Transform* holder = transform()->parent();
  // The travel works on local positions, so the target is converted once for the present parent;
  // the block must keep that parent until it arrives.
  dustbinPos = holder ? holder->InverseTransformPoint(dust_bin_pos) : dust_bin_pos;
  setInputBlocking_(true);
  nextState = cState_GoToDustbin;
}

void BlockController::updateGoToDustbin_() {
  const float dt = engine::Time::DeltaTime();
  // A frame of 0.025 s at speed 8 gives 0.2: a block 100 units away moves 20 closer, and its scale
  // falls to 0.8 of what it was. The cap at 1 keeps a long frame from carrying it past the bin.
  const float rate = std::min(dt * moveDustbinSpeed, 1.0f);
  engine::Transform* t = transform();
  const engine::Vec3 offset = dustbinPos - t->localPosition();
  if (offset.SqrLength() < 0.01f) {
    t->SetLocalPosition(dustbinPos);
    t->SetLocalScale(0.0f);
    nextState = cState_DustbinIdle;
    return;
  }
  t->SetLocalPosition(t->localPosition() + offset * rate);
  t->SetLocalScale(t->localScale() * (1.0f - dt * moveDustbinSpeed));
}

void BlockController::BackFromDustbin(std::function<void()> callback) {
  backFromDustbinFinishCallback = std::move(callback);
  nextState = cState_BackFromDustbin;
}

void BlockController::updateBackFromDustbin_() {
  const float dt = engine::Time::DeltaTime();
  engine::Transform* t = transform();
  // Only the scale decides the arrival, since position and scale close their gaps by the same
  // share. From scale 0 at 0.2 a frame, the gap is below 0.01 after 21 steps. Without a start
  // parent the trip ends at once under the present parent.
  if (std::fabs(1.0f - t->localScale().x) < 0.01f || !startParent) {
    if (startParent) t->SetParent(startParent->transform(), true);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale(1.0f);
    setInputBlocking_(true);
    // Taken out of the member and cleared before the call, so it runs once per return. Idle is set
    // after it, so a state the callback requests on this block does not last.
    auto callback = std::move(backFromDustbinFinishCallback);
    backFromDustbinFinishCallback = nullptr;
    if (callback) callback();
    nextState = cState_Idle;
    return;
  }
  const engine::Vec3 worldTarget = startParent->transform()->position();
  const engine::Transform* holder = t->parent();
  // Until the final step the block hangs under another parent, so the slot's world position is
  // converted into that parent's space on each step.
  const engine::Vec3 target = holder ? holder->InverseTransformPoint(worldTarget) : worldTarget;
  t->SetLocalPosition(t->localPosition() + (target - t->localPosition()) * (dt * moveDustbinSpeed));
  t->SetLocalScale(t->localScale() +
                   (engine::Vec3::One() - t->localScale()) * (dt * moveDustbinSpeed));
}

// Off during a drag, so the pointer reaches the slot beneath the block instead of the block
// itself.
void BlockController::setInputBlocking_(bool on) {
  if (group) group->blocksRaycasts = on;
}

void BlockController::setFaceColor_(engine::Color c) {
  if (faceImage) faceImage->color = c;
}

void BlockController::showShadow_(bool show) {
  if (shadow) shadow->SetActive(show);
}
