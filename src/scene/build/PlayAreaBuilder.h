// Builds the parts of the game flow that live beside the board: the
// time-limit bar and background, the dustbin panel, the pause button and the
// tutorial's hints and explanations.
#pragma once

namespace engine {
class GameObject;
}
class DFSlotController;
class TimeBarController;

namespace scene {

// The bar of a time-limit game, above the board; hidden in normal mode.
TimeBarController* BuildTimeBar(engine::GameObject* game);
// The dustbin panel at the right edge, between the board and the stock; its slot.
DFSlotController* BuildDustbin(engine::GameObject* game);
// The tinted background of a time-limit game over the whole canvas, behind the game; hidden.
engine::GameObject* BuildTimeLimitBackground(engine::GameObject* canvas);
// The pause button, top left.
void BuildPauseButton(engine::GameObject* game);
// The tutorial: its hints (which fade with it) and its explanations on a layer of their own.
void BuildTutorial(engine::GameObject* canvas);

}  // namespace scene
