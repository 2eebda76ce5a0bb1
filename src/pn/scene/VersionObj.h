// The version label at the edge of the screen: shows "v." and the version,
// fades away after a few seconds, and records the version that last ran.
#pragma once

#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class Text;
}

namespace PN::Scene {

class VersionObj : public SingletonBehaviour<VersionObj> {
 public:
  static constexpr const char* cVersionSaveKey = "VERSION_SAVE_KEY";
  // Frames the label stays before it fades, and the opacity it loses per frame.
  static constexpr int cShowFrames = 300;
  static constexpr float cFadeStep = 0.02f;

  const std::string& CurrentVersion() const { return currentVersion; }
  const std::string& PreviousVersion() const { return previousVersion; }

  void Awake() override;

 private:
  engine::Routine fadeOut_();

  engine::Ref<engine::Text> text;
  engine::Color color;
  std::string currentVersion;
  std::string previousVersion;
};

}  // namespace PN::Scene
