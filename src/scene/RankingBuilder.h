// Builds the ranking screen (the week's top 100 in a scroll view), the name entry panel
// and the button that opens the ranking, on a canvas above the game and below the dialogs.
#pragma once

class RankingSceneManager;
namespace engine {
class GameObject;
}

namespace scene {

// `game`: the game's layout frame, which gets the ranking button; `ranking` gets the
// screen's panel, list and row template.
void BuildRankingScreens(engine::GameObject* game, RankingSceneManager* ranking);

}  // namespace scene
