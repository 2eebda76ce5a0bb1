/*
 * Turns keys into moves of the cursor and into scripted drags on the board. OnKeyDown offers a key
 * to the buttons' focus first, then moves the cursor or chooses a block and a target; drag_ has
 * reachable_ check both and starts dragRoutine_, which plays the gesture. While dragging_ is set
 * no other drag starts and K and D do nothing, but the cursor still moves. Code that changes the
 * cursor, the hand or shown_ has to call showRings_ afterwards, or the rings stay where they were.
 */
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
#include "engine/core/PointerGesture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "scene/keyboard/FocusRing.h"
#include "scene/keyboard/KeyFocusController.h"
#include "scene/keyboard/ShortcutKeys.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::KeyCode;

engine::Vec2 centreOf(const engine::GameObject* object) {
  return engine::DebugHooks::ScreenCentreOf(*object);
}

// Whether a press at the object's centre would land on it now.
bool pressable(const engine::GameObject* object) {
  // No object, an inactive one or no running engine gives false, so the result of a failed lookup
  // can be passed straight in.
  engine::Engine* engine = engine::Engine::Current();
  return object && object->activeInHierarchy() && engine &&
         engine->eventSystem().HitsAtCentre(engine->scene(), *object);
}

engine::GameObject* objectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }

engine::GameObject* cellAt(int x, int y) {
  auto* board = MainFieldController::InstanceOrNull();
  return objectOf(board ? board->Slot(x, y) : nullptr);
}

}  // namespace

std::pair<int, int> KeyboardPlayController::NumberPadCell(int digit) {
  // 7 8 9 / 4 5 6 / 1 2 3
  const int i = digit - 1;
  // Digit 7 has i = 6: row 2 - 2 = 0, column 0. Digit 3 has i = 2: row 2, column 2. Only 1 to 9
  // give a cell of the board; OnKeyDown checks that first.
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

void KeyboardPlayController::Start() {
  // Presses made before this count as seen, else the first Update would take them for new ones.
  if (engine::Engine* engine = engine::Engine::Current())
    presses_ = engine->eventSystem().outsidePresses();
}

void KeyboardPlayController::Update() {
  engine::Engine* engine = engine::Engine::Current();
  // The mouse or a finger: the cursor hides until the next key.
  if (engine && engine->eventSystem().outsidePresses() != presses_) {
    presses_ = engine->eventSystem().outsidePresses();
    if (shown_) {
      shown_ = false;
      showRings_();
    }
  }
  // A kept block taken in hand that has gone (a new game) leaves the stock's in hand.
  if (hand_ == EHand::keep && !dragging_ && !handBlock_()) {
    // Left alone during a drag, since dragRoutine_ sets the hand back to the stock at its end
    // anyway.
    hand_ = EHand::stock;
    showRings_();
  }
}

// Gives nullptr when the field, its slot or the block is not there; reachable_ then refuses the
// drag.
BlockController* KeyboardPlayController::handBlock_() const {
  SlotController* slot = nullptr;
  if (hand_ == EHand::keep) {
    if (auto* keep = KeepFieldController::InstanceOrNull()) slot = keep->slot();
  } else if (auto* stock = StockFieldController::InstanceOrNull()) {
    slot = stock->slot();
  }
  return slot ? slot->block() : nullptr;
}

// The slot is given whether or not it holds a block, so the hand's ring can show on an empty one.
engine::GameObject* KeyboardPlayController::handSlot_() const {
  if (hand_ == EHand::keep) {
    auto* keep = KeepFieldController::InstanceOrNull();
    return objectOf(keep ? keep->slot() : nullptr);
  }
  auto* stock = StockFieldController::InstanceOrNull();
  return objectOf(stock ? stock->slot() : nullptr);
}

bool KeyboardPlayController::reachable_(BlockController* block, engine::GameObject* target) const {
  engine::Engine* engine = engine::Engine::Current();
  // A drag of the mouse's or a finger's is under way, or a text field takes the typing.
  if (!engine || BlockController::blockBeginDragged || engine->eventSystem().isPointerDown() ||
      engine->eventSystem().WantsTextInput())
    return false;
  // The null test has to come before block->gameObject(); a null target is caught inside
  // pressable.
  return block && pressable(block->gameObject()) && pressable(target);
}

void KeyboardPlayController::drag_(BlockController* block, engine::GameObject* target) {
  if (!reachable_(block, target)) return;
  // Set before the routine starts, because the routine clears it: set afterwards, it could stay on
  // for good if the routine had already ended.
  dragging_ = true;
  // Both centres are taken now, so the gesture keeps to these points even if the objects move
  // meanwhile.
  StartCoroutine(dragRoutine_(centreOf(block->gameObject()), centreOf(target)));
}

engine::Routine KeyboardPlayController::dragRoutine_(engine::Vec2 from, engine::Vec2 to) {
  co_await engine::PointerGesture::Play(
      engine::PointerGesture::Drag(from, to, cDragMoves, {.derived = true}));
  dragging_ = false;
  // The hand returns to the stock whether or not the target took the block, so after a refused
  // drop a kept block has to be taken in hand again with K.
  hand_ = EHand::stock;
  showRings_();
}

void KeyboardPlayController::SetMarks(int x, int y, bool shown, EHand hand) {
  // Values outside the board go to its nearest edge: a row of 5 becomes 2, a row of -1 becomes 0.
  cursorX_ = std::clamp(x, 0, 2);
  cursorY_ = std::clamp(y, 0, 2);
  hand_ = hand;
  shown_ = shown;
  // Presses as they stand now count as seen (the live game and its replay came here by
  // different roads).
  if (engine::Engine* engine = engine::Engine::Current())
    presses_ = engine->eventSystem().outsidePresses();
  showRings_();
}

void KeyboardPlayController::showRings_() {
  engine::GameObject* cell = cellAt(cursorX_, cursorY_);
  engine::GameObject* slot = handSlot_();
  if (cursorRing)
    cursorRing->Follow(shown_ && cell ? cell->GetComponent<engine::RectTransform>() : nullptr);
  if (handRing)
    handRing->Follow(shown_ && slot ? slot->GetComponent<engine::RectTransform>() : nullptr);
}

bool KeyboardPlayController::OnKeyDown(const engine::KeyEventData& e) {
  // Tab rings the game's own buttons; Enter or Space presses a ringed one.
  if (focus && focus->NavigateGame(e)) return true;
  if (!e.plain()) return false;
  // The cursor's x is the row, so Up and Down change dx, and Left and Right change dy.
  int dx = 0, dy = 0;
  std::optional<std::pair<int, int>> jump;
  bool drop = false, keep = false, dustbin = false;
  switch (e.key) {
    case KeyCode::Up:
      dx = -1;
      break;
    case KeyCode::Down:
      dx = 1;
      break;
    case KeyCode::Left:
      dy = -1;
      break;
    case KeyCode::Right:
      dy = 1;
      break;
    case KeyCode::Space:
    case KeyCode::Return:
      drop = true;
      break;
    case KeyCode::K:
      keep = true;
      break;
    case KeyCode::D:
      dustbin = true;
      break;
    default: {
      // Relies on the digit keys having codes in a row: Digit1 gives 1, Digit9 gives 9. Any other
      // key falls outside that range and goes on before anything here has changed.
      const int digit = static_cast<int>(e.key) - static_cast<int>(KeyCode::Digit1) + 1;
      if (digit < 1 || digit > 9) return false;
      jump = NumberPadCell(digit);
      break;
    }
  }
  if (focus) focus->GiveBackToBoard();
  // The kept block may have gone since the last Update, so the hand is put right before it is used
  // below.
  if (hand_ == EHand::keep && !handBlock_()) hand_ = EHand::stock;

  // Remembers whether the cursor showed before this key: if it did not, an arrow, Space or Enter
  // only brings it up, and a digit still sets its cell. K and D do not ask.
  const bool wasShown = shown_;
  shown_ = true;
  if (jump) {
    cursorX_ = jump->first;
    cursorY_ = jump->second;
  } else if (wasShown) {
    // The cursor stops at the edges instead of wrapping: Up from row 0 gives -1, clamped to 0. For
    // K, D, Space and Enter both steps are 0 and it stays put.
    cursorX_ = std::clamp(cursorX_ + dx, 0, 2);
    cursorY_ = std::clamp(cursorY_ + dy, 0, 2);
  }

  // A keyboard drop under way: the next waits for none.
  if (!dragging_) {
    if (drop && wasShown) {
      drag_(handBlock_(), cellAt(cursorX_, cursorY_));
    } else if (keep) {
      KeepFieldController* keepField = KeepFieldController::InstanceOrNull();
      SlotController* keepSlot = keepField ? keepField->slot() : nullptr;
      // The order of these cases matters: a kept block in hand is put back first, and only when
      // the keep slot is empty is the stock's block parked. The first two change hand_ alone; just
      // the last makes a drag.
      if (hand_ == EHand::keep) {
        hand_ = EHand::stock;  // put the kept block back
      } else if (keepSlot && keepSlot->block()) {
        hand_ = EHand::keep;  // take it in hand
      } else {
        // Without a keep field the target is nullptr, and reachable_ turns the drag down.
        drag_(handBlock_(), objectOf(keepSlot));  // park the stock's block
      }
    } else if (dustbin) {
      auto* bin = DustbinFieldController::InstanceOrNull();
      if (bin && bin->Visibility() == "shown")
        drag_(handBlock_(), engine::Scene::Current()->Find("DustbinImage"));
    }
  }
  // The key counts as taken even when the drag was refused, so it does not go on to another
  // handler.
  showRings_();
  return true;
}

void BuildKeyboardPlay(engine::GameObject* canvas, engine::GameObject* game,
                       std::function<void()> show_rules) {
  engine::GameObject* root = engine::CreateGameObject("KeyboardPlay", game->transform());
  auto* controller = root->AddComponent<KeyboardPlayController>();
  const auto ring = [root](const char* name, engine::Color color, float thickness) {
    engine::GameObject* o = engine::CreateGameObject(name, root->transform());
    // Switched off before its FocusRing is added, so a ring starts out hidden.
    o->SetActive(false);
    auto* r = o->AddComponent<FocusRing>();
    r->color = color;
    r->thickness = thickness;
    return r;
  };
  controller->cursorRing = ring("KeyboardCursor", theme::cAccent, 12);
  controller->handRing = ring("KeyboardHand", theme::cInkSoft, 8);

  engine::GameObject* focusRoot = engine::CreateGameObject("KeyFocus", canvas->transform());
  auto* focus = focusRoot->AddComponent<KeyFocusController>();
  focus->board = controller;
  // The two controllers need each other. Without this link OnKeyDown skips NavigateGame, and the
  // game's own buttons cannot be ringed from the board.
  controller->focus = focus;

  auto* shortcuts = engine::CreateGameObject("ShortcutKeys")->AddComponent<ShortcutKeys>();
  shortcuts->showRules = std::move(show_rules);
}

}  // namespace scene
