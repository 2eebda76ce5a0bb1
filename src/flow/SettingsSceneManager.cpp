/*
 * Keeps the settings panel, the running game and the stored settings in step. The setters change
 * the live setting and save it, but they do not touch the volume labels or the button tints.
 * Update fills those from the current values while the panel is open or moving, and UpdateDue asks
 * for a frame only when one of them is out of date. The language comes in earlier: Awake applies
 * the stored one, and a later choice also refreshes the texts.
 */
#include "flow/SettingsSceneManager.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pn/audio/SoundButtonController.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"

using engine::PlayerPrefs;
using PN::Animation::ReducedMotion;

namespace {

bool known(std::string_view language) {
  const auto& all = SettingsSceneManager::cLanguages;
  return std::find(all.begin(), all.end(), language) != all.end();
}

// A volume as the panel shows it: a whole percentage.
std::string percent(float volume) {
  // Rounded, not cut off: a volume such as 0.7 is not exact in float, and its product could fall
  // just below the whole number.
  return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

// A volume moved by whole steps, kept in 0 to 1 and on the steps' grid, so
// that ten presses from full reach exactly nothing.
float stepped(float volume, int steps) {
  // A volume of 0.34 moved up one step is rounded to 3 steps, becomes 4 and gives 0.4; from full,
  // 11 steps are held at 1.
  const float grid =
      std::round(volume / SettingsSceneManager::cVolumeStep) + static_cast<float>(steps);
  return std::clamp(grid * SettingsSceneManager::cVolumeStep, 0.0f, 1.0f);
}

void playClick() {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("click");
}

}  // namespace

std::string SettingsSceneManager::StoredLanguage() {
  std::string stored = PlayerPrefs::GetString(LANGUAGE_KEY);
  if (stored.empty() || known(stored)) return stored;
  // Cut to 40 bytes so that a long damaged value cannot flood the log; the stored key itself is
  // left as it is.
  engine::Log::Warning("Settings: stored language '" + stored.substr(0, 40) +
                       "' is not one of the game's; the system's is used");
  return "";
}

void SettingsSceneManager::applyLanguage_(std::string_view language) {
  if (language.empty())
    PN::Scene::Config::UseSystemLanguage();
  else
    PN::Scene::Config::ChangeLanguage(std::string(language));
}

void SettingsSceneManager::Awake() {
  SingletonBehaviour::Awake();
  // Nothing stored leaves the language as it is: the system's, or one the
  // command line or a test set.
  language_ = StoredLanguage();
  if (!language_.empty()) applyLanguage_(language_);
}

void SettingsSceneManager::Start() {
  if (sceneObj) sceneObj->Init(false, false);
}

void SettingsSceneManager::Enter() {
  playClick();
  open_ = true;
  if (sceneObj) sceneObj->SlideIn();
}

void SettingsSceneManager::Exit() {
  playClick();
  open_ = false;
  if (sceneObj) sceneObj->SlideOut();
}

void SettingsSceneManager::SetMute(bool mute) {
  auto* sound = PN::Audio::SoundManager::Instance();
  if (!sound) return;
  // The click is asked for before the switch changes, so it starts under the old setting.
  playClick();
  // The on-screen sound button shows the same switch.
  if (engine::Scene* scene = engine::Scene::Current())
    for (auto* button : scene->FindObjectsOfType<PN::Audio::SoundButtonController>())
      button->setMute(mute);
  sound->Volume().mute = mute;
  sound->Save();
}

void SettingsSceneManager::StepSeVolume(int steps) {
  auto* sound = PN::Audio::SoundManager::Instance();
  if (!sound) return;
  sound->Volume().se = stepped(sound->Volume().se, steps);
  sound->Save();
  playClick();  // at the new volume: the player hears what they chose
}

void SettingsSceneManager::StepBgmVolume(int steps) {
  auto* sound = PN::Audio::SoundManager::Instance();
  if (!sound) return;
  // The click may come first here, as this step leaves the effect volume alone.
  playClick();
  sound->Volume().bgm = stepped(sound->Volume().bgm, steps);
  sound->Save();
}

void SettingsSceneManager::SetReducedMotion(ReducedMotion::EChoice choice) {
  playClick();
  ReducedMotion::SetChoice(choice);
  PlayerPrefs::Save();
}

void SettingsSceneManager::SetLanguage(std::string_view language) {
  if (!language.empty() && !known(language)) return;
  playClick();
  if (language.empty())
    PlayerPrefs::DeleteKey(LANGUAGE_KEY);
  else
    PlayerPrefs::SetString(LANGUAGE_KEY, language);
  PlayerPrefs::Save();
  language_ = std::string(language);
  // The language must be changed before the refresh, or the texts would be looked up in the old
  // one.
  applyLanguage_(language_);
  PN::Translate::TranslateManager::Instance().RefreshTexts();
}

engine::Due SettingsSceneManager::UpdateDue() const {
  // Exit clears open_ at once, while the panel may still be sliding out, so its own state is asked
  // too and the labels stay right until it rests.
  if (!open_ && (!sceneObj || sceneObj->IsStateIdle())) return engine::Due::Never();
  if (auto* sound = PN::Audio::SoundManager::Instance()) {
    if (seVolumeText && seVolumeText->text != percent(sound->Volume().se))
      return engine::Due::Now();
    if (bgmVolumeText && bgmVolumeText->text != percent(sound->Volume().bgm))
      return engine::Due::Now();
  }
  // An option without a face or a function is skipped; calling an empty std::function would throw.
  for (const Option& o : options)
    if (o.face && o.chosen && !(o.face->color == (o.chosen() ? chosenColor : plainColor)))
      return engine::Due::Now();
  return engine::Due::Never();
}

void SettingsSceneManager::Update() {
  if (!open_ && (!sceneObj || sceneObj->IsStateIdle())) return;
  if (auto* sound = PN::Audio::SoundManager::Instance()) {
    if (seVolumeText) seVolumeText->text = percent(sound->Volume().se);
    if (bgmVolumeText) bgmVolumeText->text = percent(sound->Volume().bgm);
  }
  for (const Option& o : options)
    if (o.face && o.chosen) o.face->color = o.chosen() ? chosenColor : plainColor;
}
