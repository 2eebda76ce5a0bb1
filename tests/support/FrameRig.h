// A real engine stepped with fixed frames and a component that runs a test's code in its Update,
// for the animation and effect tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace frame_rig {

class Rig {
 public:
  explicit Rig(double frame_seconds) : frameSeconds(frame_seconds) {
    engine::Time::Reset();
    engine_ = std::make_unique<engine::Engine>();
  }
  ~Rig() { engine_.reset(); }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->scene(); }
  engine::GameObject* Create(std::string name, engine::Transform* parent = nullptr) {
    return scene().CreateObject(std::move(name), parent);
  }

  void Frame() { engine_->Frame(frameSeconds, frameSeconds); }
  void Frame(double seconds) { engine_->Frame(seconds, seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Steps until `done` holds or `limit` frames have run; the number of frames run.
  int FramesUntil(const std::function<bool()>& done, int limit) {
    int n = 0;
    while (n < limit && !done()) {
      Frame();
      ++n;
    }
    return n;
  }

  double frameSeconds;

 private:
  std::unique_ptr<engine::Engine> engine_;
};

// Runs `onUpdate` in its own Update, so test code can act inside a frame.
class UpdateHook : public engine::Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

}  // namespace frame_rig
