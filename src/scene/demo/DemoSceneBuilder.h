// Builds the demo scene: a 1080 x 1920 canvas with a draggable block and
// three slots, a button that counts its clicks, a name field and one line of
// text in each of the five languages. It exercises the engine and the front
// ends before the game scene exists.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace scene {

inline constexpr std::string_view cDemoHomeName = "Home";
inline constexpr int cDemoSlotCount = 3;
// "Slot1" .. "Slot3".
std::string DemoSlotName(int number);

// The label the button shows after `presses` clicks.
std::string DemoButtonLabel(int presses);

void BuildDemoScene(engine::Engine& engine);

}  // namespace scene
