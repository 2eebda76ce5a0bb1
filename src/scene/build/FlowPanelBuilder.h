// Builds the full-screen panels of the game flow, each with its manager: the
// title, the pause menu, the dustbin menu, the countdown, the finished banner,
// the result, and the rules card. The panels the keys go to first while they
// are open carry their keys (KeyPanel).
#pragma once

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace scene {

// Returns the title's content, which other screens' builders may add buttons to.
engine::GameObject* BuildTitle(engine::GameObject* canvas);
// The settings panel, above the title and the menu that open it.
void BuildSettings(engine::GameObject* canvas);
// The pause menu; returns its line saying that a time-limit game's clock keeps running, which
// the game flow shows in that mode only.
engine::GameObject* BuildMenu(engine::GameObject* canvas);
void BuildDustbinMenu(engine::GameObject* canvas);
void BuildCountDown(engine::GameObject* canvas);
void BuildFinished(engine::GameObject* canvas);
// What the game flow fills in on the result besides the labels it finds by name.
struct ResultRefs {
  engine::GameObject* panel;  // the result screen, which other builders may add buttons to
  engine::Text* modeText;
  engine::Text* bestText;
  engine::GameObject* newBestEffect;  // switched on for a new best
};
ResultRefs BuildResult(engine::GameObject* canvas);
// How to play (RulesCard), above every other screen.
void BuildRulesCard(engine::GameObject* canvas);

}  // namespace scene
