#include "services/ShareButton.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "flow/GameSceneManager.h"
#include "pn/translate/Config.h"
#include "pn/utils/StoreLink.h"

std::string ShareButton::imagePath() const {
  return engine::Platform::PathCombine(engine::Platform::Current().PersistentDataPath(), imageName);
}

void ShareButton::ClickCallback() { StartCoroutine(captureAndShare_()); }

std::string ShareButton::ShareText(std::string_view system_language, int score) {
  const std::string points = std::to_string(score);
  if (system_language == "ja") return "【Quolix】で、" + points + "点とりました。#AppQuolix";
  return "【Quolix】I got " + points + " points!#AppQuolix";
}

// One step per end of frame: delete the old picture, ask for a capture, check
// for the file until it is there or 121 checks have missed it, then share.
engine::Routine ShareButton::captureAndShare_() {
  engine::Platform& platform = engine::Platform::Current();
  const std::string path = imagePath();
  platform.DeleteFile(path);
  co_await engine::EndOfFrame{};

  platform.RequestScreenshot(imageName);
  int counter = 0;
  while (!platform.FileExists(path)) {
    ++counter;
    if (counter >= cMaxChecks) break;
    co_await engine::EndOfFrame{};
  }
  co_await engine::EndOfFrame{};
  share_();
}

void ShareButton::share_() {
  int score = 0;
  if (engine::GameObject* driver = engine::Find("GameSceneManager"))
    if (auto* flow = driver->GetComponent<GameSceneManager>()) score = flow->GetCurrentScore();
  engine::Platform& platform = engine::Platform::Current();
  // A refused host still shares the text and the picture, without the link.
  const std::string link = PN::Utils::StoreLink::WebPageLink(
                               engine::Settings::Current().Get(engine::Settings::cStoreWebHost),
                               PN::Scene::Config::androidAppId)
                               .value_or("");
  platform.Share(ShareText(platform.SystemLanguage(), score), imagePath(), link);
}

void ShareButton::OnApplicationQuit() { engine::Platform::Current().DeleteFile(imagePath()); }
