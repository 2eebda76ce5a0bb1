#include "scene/keyboard/KeyFocusController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerGesture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "scene/keyboard/FocusRing.h"
#include "scene/keyboard/KeyPanel.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::KeyCode;

// Canvas units: centres closer than this in height stand in one row.
constexpr float cRowTolerance = 40;

// A button's centre in canvas units (y up), where the screen is not scaled.
engine::Vec2 canvasCentre(const engine::Button* b) {
  const engine::Vec2 screen = engine::DebugHooks::ScreenCentreOf(*b->gameObject());
  return engine::DebugHooks::ScreenToCanvas(screen).value_or(screen);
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

bool contains(const std::vector<engine::Button*>& buttons, const engine::Button* b) {
  return b && std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

// What a key asks of the ring: a step through the buttons, a direction, or a press.
struct Move {
  int step = 0;  // Tab +1, Shift+Tab -1
  engine::Vec2 arrow{0, 0};
  bool press = false;
  bool any() const { return step != 0 || arrow.x != 0 || arrow.y != 0 || press; }
};

Move moveOf(const engine::KeyEventData& e) {
  Move m;
  if (e.control) return m;
  switch (e.key) {
    case KeyCode::Tab:
      m.step = e.shift ? -1 : 1;
      break;
    case KeyCode::Up:
      m.arrow = {0, 1};
      break;
    case KeyCode::Down:
      m.arrow = {0, -1};
      break;
    case KeyCode::Left:
      m.arrow = {-1, 0};
      break;
    case KeyCode::Right:
      m.arrow = {1, 0};
      break;
    case KeyCode::Return:
    case KeyCode::Space:
      m.press = !e.shift;
      break;
    default:
      break;
  }
  return m;
}

}  // namespace

std::vector<engine::Button*> KeyFocusController::PressableButtons(const engine::GameObject* scope) {
  std::vector<engine::Button*> out;
  engine::Engine* engine = engine::Engine::Current();
  engine::Scene* scene = engine::Scene::Current();
  if (!engine || !scene) return out;
  const engine::Transform* within = scope ? scope->transform() : nullptr;
  for (engine::Button* b : scene->FindObjectsOfType<engine::Button>()) {
    if (within && b->gameObject() != scope && !b->transform()->IsChildOf(within)) continue;
    if (b->IsInteractable() && engine->eventSystem().HitsAtCentre(*scene, *b->gameObject()))
      out.push_back(b);
  }
  std::vector<std::pair<engine::Vec2, engine::Button*>> placed;
  for (engine::Button* b : out) placed.emplace_back(canvasCentre(b), b);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    if (std::abs(a.first.y - b.first.y) > cRowTolerance) return a.first.y > b.first.y;
    return a.first.x < b.first.x;
  });
  for (size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].second;
  return out;
}

KeyPanel* KeyFocusController::TopPanel() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return nullptr;
  for (engine::Component* c : engine->eventSystem().KeyRoute(engine->scene()))
    if (auto* panel = c->As<KeyPanel>(); panel && panel->IsOpen()) return panel;
  return nullptr;
}

void KeyFocusController::Awake() {
  hook_ = engine::DebugHooks::AddStateProvider([this](nlohmann::json& state) {
    engine::Button* b = Focused();
    state["focus"] = b ? nlohmann::json(b->gameObject()->name()) : nlohmann::json(nullptr);
  });
}

void KeyFocusController::StartAfresh(bool keys_in_use) {
  shown_ = keys_in_use;
  placed_ = true;
  focused_ = nullptr;
  scope_ = nullptr;
  ringOnReady_ = false;
  ringChangesUntil_ = -1;
  // Presses and panels as they stand now count as seen: the live game and its replay came
  // here by different roads.
  if (engine::Engine* engine = engine::Engine::Current())
    presses_ = engine->eventSystem().outsidePresses();
  panelsChanged_();
  showRing_();
}

// The panels are the scene's own, made with it: found once.
void KeyFocusController::Start() {
  if (!ring) ring = makeRing(transform());
  for (KeyPanel* panel : engine::Scene::Current()->FindObjectsOfTypeAll<KeyPanel>()) {
    panel->focus = this;
    panels_.emplace_back(panel);
  }
  if (engine::Engine* engine = engine::Engine::Current())
    presses_ = engine->eventSystem().outsidePresses();
  panelsChanged_();
}

void KeyFocusController::Update() {
  // The ring draws as a child of the button it rings, and goes if that is destroyed.
  if (!ring) ring = makeRing(transform());
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  engine::EventSystem& events = engine->eventSystem();
  // The mouse or a finger, or a text field taking the typing: the ring goes until the next key.
  if (events.outsidePresses() != presses_ || events.WantsTextInput()) {
    presses_ = events.outsidePresses();
    if (shown_ || focused_) hide_();
  }
  const bool lostFocus = hadFocus_ && !focused_;  // the ringed button went
  if (panelsChanged_() || lostFocus) placeAfterChange_();
  hadFocus_ = static_cast<bool>(focused_);
}

bool KeyFocusController::panelsChanged_() {
  std::uint8_t buffer[64];
  const size_t n = std::min(panels_.size(), sizeof buffer);
  bool changed = panelStates_.size() != n;
  for (size_t i = 0; i < n; ++i) {
    const KeyPanel* panel = panels_[i].Get();
    buffer[i] = static_cast<std::uint8_t>((panel && panel->IsOpen() ? 1 : 0) |
                                          (panel && panel->IsReady() ? 2 : 0));
    changed = changed || panelStates_[i] != buffer[i];
  }
  if (changed) panelStates_.assign(buffer, buffer + n);
  return changed;
}

// The panels changed: where the keys go now, and where the ring goes.
void KeyFocusController::placeAfterChange_() {
  KeyPanel* top = TopPanel();
  // A key pressed a button or closed a panel just now: the player is on the buttons, and what
  // comes of it is ringed at once. What comes otherwise waits for a key.
  const bool ringIt = ringOnReady_ || engine::Time::frameCount() <= ringChangesUntil_;
  if (!top) {
    // Over the board: its keys, unless the ring stays on one of the game's own buttons.
    if (scope_ || !focused_ || !contains(PressableButtons(), focused_.Get())) focused_ = nullptr;
    scope_ = nullptr;
    ringOnReady_ = false;
  } else if (!top->IsReady()) {
    // Its buttons take no press until it has come in: the ring waits for it.
    focused_ = nullptr;
    scope_ = top;
    ringOnReady_ = ringIt;
  } else {
    const std::vector<engine::Button*> buttons = PressableButtons(top->gameObject());
    const bool stays = scope_ == top && contains(buttons, focused_.Get());
    if (!stays) {
      focused_ = ringIt ? first_(buttons) : nullptr;
      shown_ = ringIt && focused_;
      placed_ = true;
    }
    scope_ = top;
    ringOnReady_ = false;
  }
  showRing_();
}

bool KeyFocusController::Navigate(const engine::KeyEventData& e, KeyPanel* panel) {
  const Move m = moveOf(e);
  if (!m.any()) return false;
  if (clicking_) return true;  // a press of ours is on its way: the key waits for none
  const std::vector<engine::Button*> buttons =
      PressableButtons(panel ? panel->gameObject() : nullptr);
  if (!(shown_ && scope_ == panel && contains(buttons, focused_.Get()))) {
    // The first key only shows where the keyboard is: on the panel's default button (with
    // Shift+Tab, its last).
    shown_ = true;
    focused_ = m.step < 0 && !buttons.empty() ? buttons.back() : first_(buttons);
    placed_ = m.step >= 0;
  } else if (m.step != 0) {
    move_(buttons, m.step, false);
  } else if (m.arrow.x != 0 || m.arrow.y != 0) {
    moveToward_(buttons, m.arrow);
  } else {
    press_();
  }
  scope_ = panel;
  ringOnReady_ = false;
  showRing_();
  return true;
}

bool KeyFocusController::NavigateGame(const engine::KeyEventData& e) {
  const Move m = moveOf(e);
  if (clicking_ && (m.step != 0 || m.press)) return true;
  if (m.step != 0) {
    const std::vector<engine::Button*> buttons = PressableButtons();
    if (scope_ || !contains(buttons, focused_.Get())) focused_ = nullptr;
    shown_ = true;
    scope_ = nullptr;
    move_(buttons, m.step, true);
    showRing_();
    return true;
  }
  if (m.press && OnGameButton()) {
    press_();
    return true;
  }
  return false;
}

void KeyFocusController::GiveBackToBoard() {
  if (scope_ || !focused_) return;
  focused_ = nullptr;
  showRing_();
}

void KeyFocusController::hide_() {
  shown_ = false;
  focused_ = nullptr;
  ringOnReady_ = false;
  ringChangesUntil_ = -1;
  showRing_();
}

void KeyFocusController::showRing_() {
  if (!ring) ring = makeRing(transform());
  engine::Button* target = Focused();
  ring->Follow(target ? target->GetComponent<engine::RectTransform>() : nullptr);
  hadFocus_ = static_cast<bool>(focused_);
}

engine::Button* KeyFocusController::first_(const std::vector<engine::Button*>& buttons) {
  for (engine::Button* b : buttons)
    if (b->defaultFocus) return b;
  return buttons.empty() ? nullptr : buttons.front();
}

// Tab order. Over the board the order has one more place, past the last
// button: none, the board's own.
void KeyFocusController::move_(const std::vector<engine::Button*>& buttons, int step,
                               bool with_none) {
  placed_ = false;
  const int count = static_cast<int>(buttons.size()) + (with_none ? 1 : 0);
  if (count == 0) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.Get());
  int index =
      at == buttons.end() ? (with_none ? count - 1 : -1) : static_cast<int>(at - buttons.begin());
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

void KeyFocusController::RingWhatComesNext() { ringChangesUntil_ = engine::Time::frameCount(); }

void KeyFocusController::press_() {
  if (!focused_) return;
  clicking_ = true;
  // The press goes down in the next frame and up in the one after: what it opens or closes
  // then is what the player asked for.
  ringChangesUntil_ = engine::Time::frameCount() + 2;
  StartCoroutine(click_(engine::DebugHooks::ScreenCentreOf(*focused_->gameObject())));
}

// A press and a release a frame apart, made from a key: derived input.
engine::Routine KeyFocusController::click_(engine::Vec2 at) {
  co_await engine::PointerGesture::Play(engine::PointerGesture::Click(at, {.derived = true}));
  clicking_ = false;
}

}  // namespace scene
