// The rules on a card over whatever is shown, from the title's "How to play"
// and from F1: how a move goes, what divides, combos, the keep slot, the end
// of a game and the time-limit mode, and the keys. Showing it changes nothing
// of the game, its saved steps or its best scores: closing it (its button or
// Escape) leaves everything as it was, and a game under it goes on as it
// would under the pause menu.
#pragma once

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {
class SlideInSceneObjController;
}

namespace scene {

class RulesCard : public PN::Scene::SingletonBehaviour<RulesCard> {
 public:
  // Scene setting: the card's panel.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;

  // Slide the card in and out, with the "click" sound; showing it again while it is shown does
  // nothing.
  void Show();
  void Close();
  // Shown, or on its way in.
  bool IsShown() const { return shown_; }

  // Hidden and inert until shown.
  void Start() override;

 private:
  bool shown_ = false;
};

}  // namespace scene
