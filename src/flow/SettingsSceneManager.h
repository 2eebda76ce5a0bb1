// The settings panel, over the title or the pause menu: sound on and off,
// the effect and music volumes, reduced motion and the language (one of the
// five, or the system's). Each choice takes effect at once and is stored in
// the preferences as it is made; Back, or the back key, closes the panel onto
// the screen that opened it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace PN::Scene {
class SlideInSceneObjController;
}

class SettingsSceneManager : public PN::Scene::SingletonBehaviour<SettingsSceneManager> {
 public:
  // Preference (string): the language chosen for the texts, one of
  // cLanguages; absent or empty follows the system. Any other value is read
  // as absent, with one log line.
  static constexpr std::string_view LANGUAGE_KEY = "language";
  static constexpr std::array<std::string_view, 5> cLanguages = {"ja", "en", "ko", "zh-Hans",
                                                                 "zh-Hant"};
  // A press of a volume's minus or plus changes it by this much (of 0 to 1).
  static constexpr float cVolumeStep = 0.1f;

  // Scene settings: the panel; the labels showing the two volumes; and each
  // choice's button face, tinted `chosenColor` while its choice holds.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;
  engine::Ref<engine::Text> seVolumeText;
  engine::Ref<engine::Text> bgmVolumeText;
  struct Option {
    engine::Ref<engine::Image> face;
    std::function<bool()> chosen;
  };
  std::vector<Option> options;
  engine::Color chosenColor{1, 1, 1, 1};
  engine::Color plainColor{1, 1, 1, 1};

  // The stored language, "" for the system's.
  static std::string StoredLanguage();

  // Opens and closes the panel, with the "click" sound.
  void Enter();
  void Exit();
  // Shown or on its way in.
  bool IsOpen() const { return open_; }
  // The language chosen here (as stored), "" for the system's.
  const std::string& Language() const { return language_; }

  void SetMute(bool mute);
  void StepSeVolume(int steps);
  void StepBgmVolume(int steps);
  void SetReducedMotion(PN::Animation::ReducedMotion::EChoice choice);
  // `language` one of cLanguages, or "" for the system's; the texts change at once.
  void SetLanguage(std::string_view language);

  // Creation: the stored language, before any text is looked up.
  void Awake() override;
  void Start() override;
  // Shows the current choices and volumes.
  void Update() override;
  // A frame while what the open panel shows is behind the settings.
  engine::Due UpdateDue() const override;

 private:
  static void applyLanguage_(std::string_view language);
  bool open_ = false;
  std::string language_;
};
