#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Screen.h"
#include "engine/render/Gui.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"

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
  scene_.reset();
  Scene::SetCurrent(previousScene_);
  EventSystem::SetCurrent(previousEvents_);
  current_ = previous_;
}

void Engine::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }

void Engine::fitCanvases_() {
  if (fittedWidth_ == Screen::width() && fittedHeight_ == Screen::height()) return;
  fittedWidth_ = Screen::width();
  fittedHeight_ = Screen::height();
  for (Transform* root : scene_->roots())
    if (auto* canvas = root->gameObject()->GetComponent<Canvas>())
      canvas->FitToScreen(fittedWidth_, fittedHeight_);
}

void Engine::Frame(double frame_seconds, double real_seconds) {
  Time::BeginFrame(frame_seconds, real_seconds);
  fitCanvases_();  // new canvases fit themselves when they awake

  frameEvents_.clear();
  frameEvents_.swap(pending_);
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
  for (auto& service : onFrameEnd) service();
}

Due Engine::NextDue() {
  if (!pending_.empty()) return Due::Now();
  Due due = scene_->NextDue();
  for (auto& service : dueServices) {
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
  quitSent_ = true;
  scene_->BroadcastQuit();
  for (auto& service : onFrameEnd) service();
}

}  // namespace engine
