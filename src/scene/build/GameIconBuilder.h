// The game's icon, drawn from the game's own shapes: four blocks in the
// block colours on the board's dark ink, a division sign on the first. Built
// into a scene of its own on a 256 x 256 canvas, so it can be drawn at any
// size, for the window (app/WindowIcon) or as PNG files for a desktop theme:
//
//   engine::Scene icon;
//   scene::BuildGameIcon(icon);
//   engine::SaveScreenshot(icon, 48, 48, "48x48/apps/quolix.png", engine::Color{0, 0, 0, 0});
#pragma once

namespace engine {
class Scene;
}

namespace scene {

// The canvas size the icon is laid out on, in its own units.
inline constexpr float cIconCanvasSize = 256;

// Builds the icon into `scene` (which should hold nothing else).
void BuildGameIcon(engine::Scene& scene);

}  // namespace scene
