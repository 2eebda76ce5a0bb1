// Builds the ranking screen (the week's top 100 in a scroll view) and the name entry
// panel on a canvas above the game and below the dialogs, and the buttons that open the
// ranking from the other screens.
#pragma once

#include <string>

#include "engine/math/Vector.h"

class RankingSceneManager;
namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace scene {

// `ranking` gets the screen's panel, list and row template, and the game flow's mode,
// week and receive interval.
void BuildRankingScreens(RankingSceneManager* ranking);

// A button captioned "Ranking" (text 1106) that opens the ranking screen.
engine::Button* BuildRankingButton(const std::string& name, engine::Transform* parent,
                                   engine::Vec2 pos, engine::Vec2 size, float font_size,
                                   engine::Color fill, engine::Color ink);

}  // namespace scene
