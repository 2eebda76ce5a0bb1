// Owns the scene and the event system and runs one frame in the fixed order:
// time → the clock's check against the system and the platform's answers →
// tap's frame start → input (pointer positions of outside input put on the
// canvas grid, its moves within the frame folded into the last) → tap →
// pointer and key dispatch → Update (creation order) → routines → layout →
// OnGUI → draw → end-of-frame routines → end-of-frame services (screenshots)
// → destroy queue → tap's frame end → frame-end services (preference
// commit). Front ends (window, headless driver, tests) feed input and call
// Frame(), and ask NextDue() after it: when the game next needs a frame, so a
// still game can sleep until input comes or its first timer is due.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/InputTap.h"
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

  // Input for the next frame. Outside input (not marked derived) is what a record of the game
  // keeps: its pointer positions are put on the canvas grid (PointerGrid) and its moves within
  // one frame folded into the last before the game sees them, so a replay gives the game the
  // very same values. Input the game makes itself from keys (a keyboard drag or click)
  // is marked derived; synthetic drags and clicks are built by PointerGesture.
  void QueueInput(InputEvent event) { pending_.push_back(std::move(event)); }
  // Whose hooks see each frame's outside input (a game's record, or a replay); nullptr for none.
  void SetTap(InputTap* tap) { tap_ = tap; }
  InputTap* tap() const { return tap_; }
  // The outside input the frame that ran last delivered.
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
  void Pause(bool paused);
  void Quit();

 private:
  void fitCanvases_();
  // Puts the frame's outside pointer input on the canvas grid and folds its moves.
  void prepareOutsideInput_();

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
  InputTap* tap_ = nullptr;
};

}  // namespace engine
