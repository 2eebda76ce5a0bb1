#include "pn/scene/FrameController.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace PN::Scene {

// The object shows its start size from the first frame it is drawn in.
void FrameController::Awake() {
  scale = cStartScale;
  transform()->SetLocalScale(scale);
}

engine::Due FrameController::UpdateDue() const {
  return std::fabs(1.0f - scale) <= cCloseEnough ? engine::Due::Never() : engine::Due::Now();
}

void FrameController::Update() {
  const float d = 1.0f - scale;
  if (std::fabs(d) <= cCloseEnough) return;
  scale += d * engine::Time::DeltaTime() * cRate;
  transform()->SetLocalScale(scale);
}

}  // namespace PN::Scene
