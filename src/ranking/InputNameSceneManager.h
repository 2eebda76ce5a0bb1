// The name entry panel: asks for the player's ranking name the first time a score is
// to be sent. Its confirm button can be pressed exactly when the field is not empty and
// the name is one the ranking takes (RankingNameRule); a refused name shows why under
// the field. Confirming stores the name and runs the one-shot confirm action once.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine
namespace PN::Scene {
class SlideInSceneObjController;
}

class InputNameSceneManager : public PN::Scene::SingletonBehaviour<InputNameSceneManager> {
 public:
  // Longest name in characters; the backend refuses longer ones.
  static constexpr int cMaxNameLength = 16;

  // Scene settings.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Button> confirmButton;
  engine::Ref<engine::Text> refusedText;  // why the name is refused ("2205"), else hidden

  // The stored ranking name (preference "rankingName").
  static std::string RankingName();
  static void SetRankingName(const std::string& name);

  void Enter();
  // Replaces any earlier confirm action.
  void SetConfirmCalblack(std::function<void()> callback) { confirmCallback = std::move(callback); }
  bool HasConfirmCallback() const { return static_cast<bool>(confirmCallback); }
  // The confirm button is pressable exactly when the input text is not empty and the
  // name is not refused, and the refusal shows when it is; also the input field's change
  // handler.
  void ObserveButtonInteractable();
  void Confirm();
  void Exit();
  static bool IsNoRankingName() { return RankingName().empty(); }
  // Whether the ranking takes `name`: not empty, and nothing RankingNameRule refuses.
  static bool IsSendableName(const std::string& name);
  static void clearName() { SetRankingName(""); }

  void Start() override;

 private:
  std::function<void()> confirmCallback;
};
