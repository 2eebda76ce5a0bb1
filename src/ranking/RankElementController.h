// One row of the ranking screen: the rank ("1."), the name and the score.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class RankElementController : public engine::Component {
 public:
  // Scene settings.
  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> scoreText;

  // `rank` counts from 0: position 0 shows "1.".
  void Set(int rank, const std::string& name, int score);
};
