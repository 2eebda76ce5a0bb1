/*
 * Resolves the language in force, an override if set, else the platform's, and keeps the text
 * default in step with the override.
 */
#include "pn/translate/Config.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace PN::Scene {

std::string Config::Language() {
  if (_language) return *_language;
  return engine::Platform::Current().SystemLanguage();
}

void Config::ChangeLanguage(std::string lang) {
  // Saved on the first change only: after "ja" then "ko", UseSystemLanguage still restores the
  // value from before both.
  if (!_language) faceLanguageBefore_ = engine::Text::defaultLanguage;
  engine::Text::defaultLanguage = lang;
  _language = std::move(lang);
}

void Config::UseSystemLanguage() {
  if (!_language) return;
  _language.reset();
  engine::Text::defaultLanguage = faceLanguageBefore_;
}

bool Config::IsJP() { return Language() == "ja"; }

bool Config::IsUseCircleCorrect() { return IsJP(); }

}  // namespace PN::Scene
