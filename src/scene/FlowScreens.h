// Builds the screens and panels around the board: the time-limit bar and the
// dustbin panel (and, with them, the flow's scene references).
#pragma once

namespace engine {
class GameObject;
}
class TimeBarController;

namespace scene::flow_screens {

// The bar of a time-limit game, above the board; hidden in normal mode.
TimeBarController* BuildTimeBar(engine::GameObject* game);
// The dustbin panel at the right edge, between the board and the stock.
void BuildDustbin(engine::GameObject* game);

}  // namespace scene::flow_screens
