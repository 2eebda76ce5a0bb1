// Shows one of two pictures: the Japanese one when the configured language
// is Japanese, the other one otherwise.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace PN::Scene {

class LocalImageSwitch : public engine::Component {
 public:
  // Scene settings.
  engine::Ref<engine::GameObject> imageJP;
  engine::Ref<engine::GameObject> imageGlb;

  void Start() override;
};

}  // namespace PN::Scene
