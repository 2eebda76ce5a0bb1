/*
 * Runs the game a frame at a time: queued input collects in pending_, and Frame takes it over,
 * tidies it, shows it to the tap and dispatches it before the scene's phases run. NextDue and Busy
 * then tell from the same queue, the scene and the services whether another frame is needed.
 * Constructing an engine makes it, its scene and its event system the current ones, and destroying
 * it puts the former ones back, so nested engines must be destroyed in reverse order.
 */
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/PointerGrid.h"
#include "engine/display/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gui.h"
#include "engine/scene/LayoutController.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

Engine::Engine() : previous_(current_) {
  current_ = this;
  previousScene_ = Scene::Current();
  scene_ = std::make_unique<Scene>();
  Scene::SetCurrent(scene_.get());
  previousEvents_ = EventSystem::Current();
  EventSystem::SetCurrent(&events_);
}

Engine::~Engine() {
  // The scene goes before the former pointers are restored, so code run by its teardown still
  // finds this engine and its event system current.
  scene_.reset();
  Scene::SetCurrent(previousScene_);
  EventSystem::SetCurrent(previousEvents_);
  current_ = previous_;
}

void Engine::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }

void Engine::fitCanvases_() {
  // The fitted size starts at -1 by -1, so the first frame fits the canvases; later frames do so
  // only after a size change.
  if (fittedWidth_ == Screen::width() && fittedHeight_ == Screen::height()) return;
  fittedWidth_ = Screen::width();
  fittedHeight_ = Screen::height();
  for (Transform* root : scene_->roots())
    if (auto* canvas = root->gameObject()->GetComponent<Canvas>())
      canvas->FitToScreen(fittedWidth_, fittedHeight_);
}

namespace {

bool isPointer(const InputEvent& e) {
  return e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
         e.type == InputEvent::Type::PointerUp || e.type == InputEvent::Type::Wheel;
}

// Wheel amounts in sixteenths, as a record keeps them.
float snapWheel(float amount) {
  // The negated range test also catches NaN, so NaN and amounts of a million or more become 0.
  // Otherwise 0.3 becomes 5/16 = 0.3125.
  if (!(amount > -1e6f && amount < 1e6f)) return 0;
  return std::round(amount * 16.0f) / 16.0f;
}

}  // namespace

void Engine::prepareOutsideInput_() {
  bool outsidePointer = false;
  for (const InputEvent& e : frameEvents_) outsidePointer |= !e.derived && isPointer(e);
  // Frames holding only derived or non-pointer events pass through untouched.
  if (!outsidePointer) return;
  // A move followed at once by another of the same pointer says nothing the later one does not.
  size_t kept = 0;
  for (size_t i = 0; i < frameEvents_.size(); ++i) {
    const InputEvent& e = frameEvents_[i];
    // Of move A, move B, release, only A is dropped. An event of another kind between two moves
    // keeps both, so the order of moves around a press or release survives.
    const bool folded = i + 1 < frameEvents_.size() && !e.derived &&
                        e.type == InputEvent::Type::PointerMove && !frameEvents_[i + 1].derived &&
                        frameEvents_[i + 1].type == InputEvent::Type::PointerMove &&
                        frameEvents_[i + 1].touch == e.touch;
    if (folded) continue;
    // Compacts in place. The test avoids moving an event onto itself, which could empty it.
    if (kept != i) frameEvents_[kept] = std::move(frameEvents_[i]);
    ++kept;
  }
  frameEvents_.resize(kept);
  const PointerGrid grid = PointerGrid::Of(*scene_);
  // Snapping comes before the raycasts below, so they test the same positions that dispatch will
  // use.
  for (InputEvent& e : frameEvents_) {
    if (e.derived || !isPointer(e)) continue;
    e.position = grid.Snap(e.position);
    if (e.type == InputEvent::Type::Wheel) e.wheel = {snapWheel(e.wheel.x), snapWheel(e.wheel.y)};
  }
  // A move with nothing pressed that stays over the object the pointer is over already tells
  // the game nothing (no enter, no exit): it is left out, so a record need not keep the
  // wandering of an idle hand. The press and the hover are followed through the frame's
  // events in order, as the event system will take them.
  bool pressed = events_.isPointerDown();
  GameObject* over = events_.hovered();
  kept = 0;
  for (size_t i = 0; i < frameEvents_.size(); ++i) {
    const InputEvent& e = frameEvents_[i];
    bool idle = false;
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        pressed = true;
        over = events_.Raycast(*scene_, e.position);
        break;
      case InputEvent::Type::PointerUp:
        pressed = false;
        over = nullptr;  // a release leaves what it was over
        break;
      case InputEvent::Type::PointerMove:
        if (pressed) break;
        // A move onto something else is kept and becomes the new comparison; null against null
        // counts as idle. After a release the next move over an object is kept again, because over
        // was cleared. Derived moves update over but are not dropped.
        if (GameObject* hit = events_.Raycast(*scene_, e.position); hit != over)
          over = hit;
        else
          idle = !e.derived;
        break;
      default:
        break;
    }
    if (idle) continue;
    if (kept != i) frameEvents_[kept] = std::move(frameEvents_[i]);
    ++kept;
  }
  frameEvents_.resize(kept);
}

void Engine::Frame(double frame_seconds, double real_seconds) {
  Time::BeginFrame(frame_seconds, real_seconds);
  Clock::Resync();
  if (tap_) tap_->BeginFrame();
  if (Platform::IsInstalled()) Platform::Current().BeginFrame();
  fitCanvases_();  // new canvases fit themselves when they awake

  frameEvents_.clear();
  // The swap leaves pending_ empty before any game code runs on this input, so events queued
  // during dispatch or update wait for the next frame. The two vectors also trade their storage
  // for reuse.
  frameEvents_.swap(pending_);
  prepareOutsideInput_();
  // The tap must come after the tidying and before the dispatch, so that it sees exactly the
  // events the game is given.
  if (tap_) tap_->FrameInput(frameEvents_);
  Input::BeginFrame(frameEvents_);
  events_.Process(*scene_, frameEvents_);

  scene_->UpdatePhase();
  scene_->RoutinePhase(false);
  RunLayout(*scene_);
  Gui::BeginFrame();
  scene_->GuiPhase();
  if (onDraw) onDraw();
  scene_->RoutinePhase(true);
  for (auto& service : onEndOfFrame) service();
  scene_->DestroyPhase();
  if (tap_) tap_->EndFrame();
  for (auto& service : onFrameEnd) service();
}

void Engine::Pause(bool paused) {
  if (tap_) tap_->Paused(paused);
  scene_->BroadcastPause(paused);
}

Due Engine::NextDue() {
  if (!pending_.empty()) return Due::Now();
  Due due = scene_->NextDue();
  for (auto& service : dueServices) {
    // Nothing can be sooner than now, so the remaining services are not asked.
    if (due.IsNow()) break;
    due = due.Earliest(service());
  }
  return due;
}

namespace {
std::string typeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  // __cxa_demangle allocates its result with malloc, so it is freed once copied into name. On
  // failure the mangled name is used, and freeing null does nothing.
  std::free(plain);
  return name;
}
}  // namespace

std::vector<std::string> Engine::Busy() {
  std::vector<std::string> out;
  if (!pending_.empty()) out.push_back("input");
  std::vector<const Component*> busy;
  scene_->NextDue(&busy);
  for (const Component* c : busy) out.push_back(c->gameObject()->name() + ":" + typeName(*c));
  for (auto& service : dueServices)
    if (service().IsNow()) out.push_back("service");
  return out;
}

void Engine::Quit() {
  if (quitSent_) return;
  // Set before the broadcast, so a Quit call made by a handler returns at once instead of
  // notifying everyone again.
  quitSent_ = true;
  scene_->BroadcastQuit();
  // The frame-end services run once more here, so they can act on what the quit handlers changed
  // without waiting for another frame.
  for (auto& service : onFrameEnd) service();
}

}  // namespace engine
