#include "scene/keyboard/KeyFocusController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "board/BlockController.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "scene/keyboard/FocusRing.h"
#include "scene/keyboard/KeyboardPlayController.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::Input;
using engine::KeyCode;

// Canvas units: centres closer than this in height stand in one row.
constexpr float cRowTolerance = 40;

// A button's centre in canvas units (y up), where the screen is not scaled.
engine::Vec2 canvasCentre(const engine::Button* b) {
  const engine::Vec2 screen = engine::DebugHooks::ScreenCentreOf(*b->gameObject());
  return engine::DebugHooks::ScreenToCanvas(screen).value_or(screen);
}

bool anyDigit() {
  for (int digit = 0; digit < 9; ++digit)
    if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + digit)))
      return true;
  return false;
}

// The ring, waiting under `home` until it follows a button.
FocusRing* makeRing(engine::Transform* home) {
  engine::GameObject* o = engine::CreateGameObject("KeyFocusRing", home);
  o->SetActive(false);
  auto* r = o->AddComponent<FocusRing>();
  r->color = theme::cInk;
  r->thickness = 8;
  r->gap = 8;
  return r;
}

}  // namespace

std::vector<engine::Button*> KeyFocusController::PressableButtons() {
  std::vector<engine::Button*> out;
  engine::Engine* engine = engine::Engine::Current();
  engine::Scene* scene = engine::Scene::Current();
  if (!engine || !scene) return out;
  for (engine::Button* b : scene->FindObjectsOfType<engine::Button>())
    if (b->IsInteractable() && engine->eventSystem().HitsAtCentre(*scene, *b->gameObject()))
      out.push_back(b);
  std::vector<std::pair<engine::Vec2, engine::Button*>> placed;
  for (engine::Button* b : out) placed.emplace_back(canvasCentre(b), b);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    if (std::abs(a.first.y - b.first.y) > cRowTolerance) return a.first.y > b.first.y;
    return a.first.x < b.first.x;
  });
  for (size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].second;
  return out;
}

void KeyFocusController::Awake() {
  hook_ = engine::DebugHooks::AddStateProvider([this](nlohmann::json& state) {
    engine::Button* b = Focused();
    state["focus"] = b ? nlohmann::json(b->gameObject()->name()) : nlohmann::json(nullptr);
  });
}

void KeyFocusController::Update() {
  if (clicking_) return;
  // The ring draws as a child of the button it rings, and goes if that is destroyed.
  if (!ring) ring = makeRing(transform());
  engine::Engine* engine = engine::Engine::Current();
  const bool typing = engine && engine->eventSystem().WantsTextInput();
  // A keyboard drop under way: the keys wait for it.
  if (board && board->Dragging()) return;
  // The mouse or a finger takes over: the ring goes.
  if (typing || Input::GetMouseButton() || BlockController::blockBeginDragged) {
    shown_ = false;
    focused_ = nullptr;
    if (ring) ring->Follow(nullptr);
    return;
  }

  const std::vector<engine::Button*> buttons = PressableButtons();
  const bool boardKeys = board && board->BoardInReach();
  const auto has = [&buttons](engine::Button* b) {
    return b && std::find(buttons.begin(), buttons.end(), b) != buttons.end();
  };
  // The ringed button went (its panel closed): the ring finds its own place
  // again, and keeps finding it while panels come and go (a menu sliding in
  // takes no presses until it is in) until the player moves it: on a panel,
  // its default button or its first; over the board, none.
  if (!has(focused_.Get())) placed_ = true;
  if (placed_) focused_ = (shown_ && !boardKeys) ? first_(buttons) : nullptr;

  const bool tab = Input::GetKeyDown(KeyCode::Tab);
  const bool back = tab && Input::GetKey(KeyCode::Shift);
  engine::Vec2 arrow{0, 0};
  if (Input::GetKeyDown(KeyCode::Up)) arrow = {0, 1};
  if (Input::GetKeyDown(KeyCode::Down)) arrow = {0, -1};
  if (Input::GetKeyDown(KeyCode::Left)) arrow = {-1, 0};
  if (Input::GetKeyDown(KeyCode::Right)) arrow = {1, 0};
  const bool hasArrow = arrow.x != 0 || arrow.y != 0;
  const bool press = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);

  if (boardKeys) {
    if (hasArrow || anyDigit() || Input::GetKeyDown(KeyCode::K) || Input::GetKeyDown(KeyCode::D)) {
      focused_ = nullptr;  // the board's keys
    } else if (tab) {
      shown_ = true;
      move_(buttons, back ? -1 : 1);
    } else if (press && focused_) {
      press_();
    }
  } else if (tab || hasArrow || press) {
    if (!shown_ || !focused_) {
      // The first key only shows where the keyboard is.
      shown_ = true;
      if (!focused_) {
        focused_ = back && !buttons.empty() ? buttons.back() : first_(buttons);
        placed_ = !back;
      }
    } else if (tab) {
      move_(buttons, back ? -1 : 1);
    } else if (hasArrow) {
      moveToward_(buttons, arrow);
    } else {
      press_();
    }
  }

  if (!ring) return;
  engine::Button* target = Focused();
  ring->Follow(target ? target->GetComponent<engine::RectTransform>() : nullptr);
}

engine::Button* KeyFocusController::first_(const std::vector<engine::Button*>& buttons) {
  for (engine::Button* b : buttons)
    if (b->defaultFocus) return b;
  return buttons.empty() ? nullptr : buttons.front();
}

// Tab order. Over the board the order has one more place, past the last
// button: none, the board's own.
void KeyFocusController::move_(const std::vector<engine::Button*>& buttons, int step) {
  placed_ = false;
  const bool withNone = board && board->BoardInReach();
  const int count = static_cast<int>(buttons.size()) + (withNone ? 1 : 0);
  if (count == 0) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.Get());
  int index = at == buttons.end() ? (withNone ? count - 1 : -1) : static_cast<int>(at - buttons.begin());
  if (index < 0) index = step > 0 ? count - 1 : 0;  // so that one step lands on an end
  index = (index + step + count) % count;
  focused_ = index < static_cast<int>(buttons.size()) ? buttons[index] : nullptr;
}

// The nearest button whose centre lies in `direction` (a unit axis), the
// distance across the direction counting double; none there keeps the ring.
void KeyFocusController::moveToward_(const std::vector<engine::Button*>& buttons,
                                     engine::Vec2 direction) {
  if (!focused_) return;
  placed_ = false;
  const engine::Vec2 from = canvasCentre(focused_.Get());
  engine::Button* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (engine::Button* b : buttons) {
    if (b == focused_.Get()) continue;
    const engine::Vec2 d = canvasCentre(b) - from;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1) continue;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    const float cost = along + 2 * across;
    if (cost < bestCost) {
      bestCost = cost;
      best = b;
    }
  }
  if (best) focused_ = best;
}

void KeyFocusController::press_() {
  if (!focused_) return;
  clicking_ = true;
  StartCoroutine(click_(engine::DebugHooks::ScreenCentreOf(*focused_->gameObject())));
}

engine::Routine KeyFocusController::click_(engine::Vec2 at) {
  using Type = engine::InputEvent::Type;
  auto queue = [](Type type, engine::Vec2 position) {
    if (engine::Engine* engine = engine::Engine::Current())
      engine->QueueInput({.type = type, .position = position});
  };
  // A press and a release a frame apart, as a click from the driver.
  queue(Type::PointerDown, at);
  co_await engine::NextFrame{};
  queue(Type::PointerUp, at);
  co_await engine::NextFrame{};
  clicking_ = false;
}

KeyFocusController* BuildKeyFocus(engine::GameObject* canvas, KeyboardPlayController* board) {
  engine::GameObject* root = engine::CreateGameObject("KeyFocus", canvas->transform());
  auto* controller = root->AddComponent<KeyFocusController>();
  controller->ring = makeRing(root->transform());
  controller->board = board;
  return controller;
}

}  // namespace scene
