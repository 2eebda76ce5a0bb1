// The game's configuration: the language texts are shown in (the device's
// unless changed) and the store identifiers used by links and sharing.
#pragma once

#include <optional>
#include <string>

#include "pn/utils/Singleton.h"

namespace PN::Scene {

class Config : public PN::Utils::Singleton<Config> {
 public:
  // One of the engine's language tags ("ja", "en", "ko", "zh-Hans", "zh-Hant",
  // or any other the platform reports): the one set by ChangeLanguage, else
  // the device's system language.
  static std::string Language();
  // Texts and their typefaces follow from the next lookup and the next frame on.
  static void ChangeLanguage(std::string lang);
  // Forgets ChangeLanguage: the device's language again.
  static void UseSystemLanguage();

  static bool IsJP();
  static bool IsUseCircleCorrect();

  static inline std::string androidAppId;  // set by the game driver at creation
  static inline std::string iOSAppId;

 private:
  friend class PN::Utils::Singleton<Config>;
  Config() = default;

  static inline std::optional<std::string> _language;
  static inline std::string faceLanguageBefore_;  // the typefaces' language before ChangeLanguage
};

}  // namespace PN::Scene
