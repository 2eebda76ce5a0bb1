// Builds the game's one scene: every object the game looks up by name, the
// layout in canvas units (1080 x 1920, origin at the centre, y up), the
// templates of blocks and effects, and the scene settings.
#pragma once

namespace engine {
class Engine;
}

namespace scene {

void BuildGameScene(engine::Engine& engine);

// The game scene with the notice gallery (scene/driver/NoticeGallery), for `--scene notices`.
void BuildNoticeGalleryScene(engine::Engine& engine);

}  // namespace scene
