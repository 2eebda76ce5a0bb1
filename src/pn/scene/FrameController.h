// A decoration that pops: it appears at 1.3 times its size and shrinks
// toward its normal size, stopping once within 0.05 of it.
#pragma once

#include "engine/scene/Component.h"

namespace PN::Scene {

class FrameController : public engine::Component {
 public:
  static constexpr float cStartScale = 1.3f;
  static constexpr float cRate = 10.0f;  // share of the distance closed per second
  static constexpr float cCloseEnough = 0.05f;

  float scale = 1.2f;

  void Awake() override;
  void Update() override;
  // Frames until the scale has settled.
  engine::Due UpdateDue() const override;
};

}  // namespace PN::Scene
