// The "state" answer of the scripted driver: one JSON object with the frame,
// the times, the screen, the open panels and whatever the scene's state
// providers add.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

class StateReport {
 public:
  // Fields: "frame" (frames run), "time" (game seconds), "realtime" (seconds),
  // "clock" (local "YYYY-MM-DD HH:MM:SS"), "screen" {"width", "height"} in
  // pixels, "panels" (names of the active top-level children of each active
  // canvas that are not faded out to nothing, in draw order), "buttons" (names
  // of the buttons of those panels a player can press now: active,
  // interactable and not covered at their centre, in draw order), "texts"
  // (the canvases' visible texts in draw order, as drawn), on the headless
  // platform "shared" (every share call: "text", "link", "imagePath",
  // "imageExisted"), "fonts" (the family each language's text is drawn in: "ja", "en", "ko",
  // "zh-Hans", "zh-Hant", each "none" when no installed font has its characters), then the
  // providers' fields.
  static nlohmann::json Build(engine::Scene& scene);
};

}  // namespace app
