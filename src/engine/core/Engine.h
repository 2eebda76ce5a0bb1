// Owns the scene and the event system and runs one frame in the fixed order:
// input → pointer and key dispatch → Update (creation order) → routines →
// layout → OnGUI → draw → end-of-frame routines → end-of-frame services
// (screenshots) → destroy queue → frame-end services (preference commit).
// Front ends (window, headless driver, tests) feed input and call Frame(),
// and ask NextDue() after it: when the game next needs a frame, so a still
// game can sleep until input comes or its first timer is due.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Due.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  Scene& scene() { return *scene_; }
  EventSystem& eventSystem() { return events_; }

  // Input for the next frame: from outside the game (a player, a script, a
  // replay), or made by the game itself from keys (a keyboard drag or click,
  // marked derived): the one way input enters the engine. Synthetic drags and
  // clicks are built by PointerGesture.
  void QueueInput(InputEvent event) { pending_.push_back(std::move(event)); }
  // The input the frame that ran last delivered, the game's own among it marked derived.
  const std::vector<InputEvent>& DeliveredInput() const { return frameEvents_; }
  // Runs one frame that advances game time by frame_seconds (capped at 1/3 s).
  void Frame(double frame_seconds, double real_seconds);
  // Screen size in pixels; canvases are refitted at the next frame.
  void SetScreenSize(int width, int height);

  // Front-end services run at fixed points of the frame.
  std::function<void()> onDraw;                     // after layout and OnGUI
  std::vector<std::function<void()>> onEndOfFrame;  // after end-of-frame routines
  std::vector<std::function<void()>> onFrameEnd;    // after the destroy queue

  // When the next frame is due, as of the frame that just ran: now while input
  // waits to be delivered, else the soonest of the scene (Scene::NextDue) and
  // of the services with timers of their own (dueServices, asked only when the
  // scene is still).
  Due NextDue();
  // What needs the next frame, for diagnostics: "Object:Type" of each busy
  // component, "input" for undelivered input, "service" for a service.
  std::vector<std::string> Busy();
  std::vector<std::function<Due()>> dueServices;

  // Pause/resume and quit notifications to every component.
  void Pause(bool paused) { scene_->BroadcastPause(paused); }
  void Quit();

 private:
  void fitCanvases_();

  static inline Engine* current_ = nullptr;
  Engine* previous_ = nullptr;
  std::unique_ptr<Scene> scene_;
  Scene* previousScene_ = nullptr;
  EventSystem events_;
  EventSystem* previousEvents_ = nullptr;
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> frameEvents_;
  int fittedWidth_ = -1, fittedHeight_ = -1;
  bool quitSent_ = false;
};

}  // namespace engine
