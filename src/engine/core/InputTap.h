// What listens to a game's outside input as the engine runs it, and what
// feeds a recorded game back: the engine calls its tap at fixed points of
// every frame (Engine::SetTap). A record of a game keeps what reaches the
// tap; a replay puts the same back at the same points.
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputTap {
 public:
  InputTap() = default;
  InputTap(const InputTap&) = delete;
  InputTap& operator=(const InputTap&) = delete;
  virtual ~InputTap() = default;

  // The start of a frame: its time is taken and the clock checked against the system; nothing
  // has been dispatched yet. A replay sets the frame's clock and outside answers here.
  virtual void BeginFrame() {}
  // The frame's input just before it is dispatched, pointer positions on the canvas grid
  // (PointerGrid). The outside input is every event not marked derived.
  virtual void FrameInput(const std::vector<InputEvent>& events) { (void)events; }
  // Between frames: the application went to the background (true) or came back.
  virtual void Paused(bool paused) { (void)paused; }
  // The end of a frame, after the destroy queue and before the preferences are committed.
  virtual void EndFrame() {}
};

}  // namespace engine
