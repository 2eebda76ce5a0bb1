#include "scene/keyboard/KeyboardPlayController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "board/BlockController.h"
#include "board/DustbinFieldController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "scene/keyboard/FocusRing.h"
#include "scene/keyboard/KeyFocusController.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::Input;
using engine::KeyCode;

engine::Vec2 centreOf(const engine::GameObject* object) {
  return engine::DebugHooks::ScreenCentreOf(*object);
}

// Whether a press at the object's centre would land on it now.
bool pressable(const engine::GameObject* object) {
  engine::Engine* engine = engine::Engine::Current();
  return object && object->activeInHierarchy() && engine &&
         engine->eventSystem().HitsAtCentre(engine->scene(), *object);
}

engine::GameObject* objectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }

}  // namespace

std::pair<int, int> KeyboardPlayController::NumberPadCell(int digit) {
  // 7 8 9 / 4 5 6 / 1 2 3
  const int i = digit - 1;
  return {2 - i / 3, i % 3};
}

void KeyboardPlayController::Awake() {
  hooks_.push_back(engine::DebugHooks::AddStateProvider([this](nlohmann::json& state) {
    state["keyboard"] = {{"cursor", {cursorX_, cursorY_}},
                         {"hand", hand_ == EHand::stock ? "stock" : "keep"},
                         {"shown", shown_},
                         {"dragging", dragging_}};
  }));
}

BlockController* KeyboardPlayController::handBlock_() const {
  SlotController* slot = nullptr;
  if (hand_ == EHand::keep) {
    if (auto* keep = KeepFieldController::InstanceOrNull()) slot = keep->slot();
  } else if (auto* stock = StockFieldController::InstanceOrNull()) {
    slot = stock->slot();
  }
  return slot ? slot->block() : nullptr;
}

engine::GameObject* KeyboardPlayController::handSlot_() const {
  if (hand_ == EHand::keep) {
    auto* keep = KeepFieldController::InstanceOrNull();
    return objectOf(keep ? keep->slot() : nullptr);
  }
  auto* stock = StockFieldController::InstanceOrNull();
  return objectOf(stock ? stock->slot() : nullptr);
}

bool KeyboardPlayController::boardReachable_() const {
  auto* board = MainFieldController::InstanceOrNull();
  engine::GameObject* cell = objectOf(board ? board->Slot(cursorX_, cursorY_) : nullptr);
  return pressable(cell);
}

bool KeyboardPlayController::reachable_(BlockController* block, engine::GameObject* target) const {
  return block && pressable(block->gameObject()) && pressable(target);
}

void KeyboardPlayController::drag_(BlockController* block, engine::GameObject* target) {
  if (!reachable_(block, target)) return;
  dragging_ = true;
  StartCoroutine(dragRoutine_(centreOf(block->gameObject()), centreOf(target)));
}

engine::Routine KeyboardPlayController::dragRoutine_(engine::Vec2 from, engine::Vec2 to) {
  using Type = engine::InputEvent::Type;
  auto queue = [](Type type, engine::Vec2 at) {
    if (engine::Engine* engine = engine::Engine::Current())
      engine->QueueInput({.type = type, .position = at});
  };
  // Each event is handled at the start of the next frame, as a player's would be.
  queue(Type::PointerDown, from);
  co_await engine::NextFrame{};
  for (int i = 1; i <= cDragMoves; ++i) {
    queue(Type::PointerMove, from + (to - from) * (static_cast<float>(i) / cDragMoves));
    co_await engine::NextFrame{};
  }
  queue(Type::PointerUp, to);
  co_await engine::NextFrame{};
  dragging_ = false;
  hand_ = EHand::stock;
  showRings_();
}

void KeyboardPlayController::showRings_() {
  auto* board = MainFieldController::InstanceOrNull();
  engine::GameObject* cell = objectOf(board ? board->Slot(cursorX_, cursorY_) : nullptr);
  engine::GameObject* slot = handSlot_();
  const bool show = shown_ && boardReachable_();
  if (cursorRing)
    cursorRing->Follow(show && cell ? cell->GetComponent<engine::RectTransform>() : nullptr);
  if (handRing)
    handRing->Follow(show && slot ? slot->GetComponent<engine::RectTransform>() : nullptr);
}

bool KeyboardPlayController::BoardTakesKeys() const {
  if (dragging_ || BlockController::blockBeginDragged || Input::GetMouseButton()) return false;
  engine::Engine* engine = engine::Engine::Current();
  if (engine && engine->eventSystem().WantsTextInput()) return false;
  return boardReachable_();
}

void KeyboardPlayController::Update() {
  if (dragging_) return;
  // A kept block taken in hand that has gone (a new game) leaves the stock's in hand.
  if (hand_ == EHand::keep && !handBlock_()) hand_ = EHand::stock;
  if (!BoardTakesKeys()) {
    showRings_();
    return;
  }

  int dx = 0, dy = 0;
  if (Input::GetKeyDown(KeyCode::Up)) dx = -1;
  if (Input::GetKeyDown(KeyCode::Down)) dx = 1;
  if (Input::GetKeyDown(KeyCode::Left)) dy = -1;
  if (Input::GetKeyDown(KeyCode::Right)) dy = 1;
  std::optional<std::pair<int, int>> jump;
  for (int digit = 1; digit <= 9; ++digit)
    if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + digit - 1)))
      jump = NumberPadCell(digit);
  const bool drop = (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) &&
                    !(focus && focus->Focused());
  const bool keep = Input::GetKeyDown(KeyCode::K);
  const bool dustbin = Input::GetKeyDown(KeyCode::D);
  if (!(dx || dy || jump || drop || keep || dustbin)) {
    showRings_();
    return;
  }

  const bool wasShown = shown_;
  shown_ = true;
  if (jump) {
    cursorX_ = jump->first;
    cursorY_ = jump->second;
  } else if (wasShown) {
    cursorX_ = std::clamp(cursorX_ + dx, 0, 2);
    cursorY_ = std::clamp(cursorY_ + dy, 0, 2);
  }

  if (drop && wasShown) {
    auto* board = MainFieldController::InstanceOrNull();
    drag_(handBlock_(), objectOf(board ? board->Slot(cursorX_, cursorY_) : nullptr));
  } else if (keep) {
    KeepFieldController* keepField = KeepFieldController::InstanceOrNull();
    SlotController* keepSlot = keepField ? keepField->slot() : nullptr;
    if (hand_ == EHand::keep) {
      hand_ = EHand::stock;  // put the kept block back
    } else if (keepSlot && keepSlot->block()) {
      hand_ = EHand::keep;  // take it in hand
    } else {
      drag_(handBlock_(), objectOf(keepSlot));  // park the stock's block
    }
  } else if (dustbin) {
    auto* bin = DustbinFieldController::InstanceOrNull();
    if (bin && bin->Visibility() == "shown")
      drag_(handBlock_(), engine::Scene::Current()->Find("DustbinImage"));
  }
  showRings_();
}

void BuildKeyboardPlay(engine::GameObject* canvas) {
  engine::GameObject* root = engine::CreateGameObject("KeyboardPlay", canvas->transform());
  auto* controller = root->AddComponent<KeyboardPlayController>();
  const auto ring = [root](const char* name, engine::Color color, float thickness) {
    engine::GameObject* o = engine::CreateGameObject(name, root->transform());
    o->SetActive(false);
    auto* r = o->AddComponent<FocusRing>();
    r->color = color;
    r->thickness = thickness;
    return r;
  };
  controller->cursorRing = ring("KeyboardCursor", theme::cAccent, 12);
  controller->handRing = ring("KeyboardHand", theme::cInkSoft, 8);
  controller->focus = BuildKeyFocus(canvas, controller);
}

}  // namespace scene
