/*
 * Shows the running version on a label, compares it with the stored one and saves it if they
 * differ, while a routine started in Awake later fades the label and switches its object off.
 */
#include "pn/scene/VersionObj.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "pn/scene/CurrentBundleVersion.h"

namespace PN::Scene {

void VersionObj::Awake() {
  SingletonBehaviour::Awake();
  text = GetComponent<engine::Text>();
  currentVersion = CurrentBundleVersion::version;
  if (text) {
    text->text = "v." + currentVersion;
    color = text->color;
  }
  StartCoroutine(fadeOut_());
  // Read before the save below overwrites it, so PreviousVersion() keeps the earlier value for
  // this run.
  previousVersion = engine::PlayerPrefs::GetString(cVersionSaveKey, "");
  if (previousVersion != currentVersion) {
    engine::Log::Info("Save Version Info : " + currentVersion);
    engine::PlayerPrefs::SetString(cVersionSaveKey, currentVersion);
    engine::PlayerPrefs::Save();
  }
}

engine::Routine VersionObj::fadeOut_() {
  co_await engine::Frames{cShowFrames};
  // From opacity 1, steps of 0.02 take about 50 frames.
  while (text && text->color.a > 0) {
    engine::Color c = color;
    c.a = std::max(text->color.a - cFadeStep, 0.0f);
    text->color = c;
    co_await engine::NextFrame{};
  }
  gameObject()->SetActive(false);
}

}  // namespace PN::Scene
