// Builds the dialogs of the game scene on a canvas of their own, above every
// other panel: the common dialog (question, notice, wait), the timed question
// with its bar, and the quit question, each with its manager.
#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The canvas "DialogCanvas" with the panels "CommonDialog", "TimedDialog"
// and "QuitDialog", and the objects carrying their managers.
engine::GameObject* BuildDialogs();

}  // namespace scene
