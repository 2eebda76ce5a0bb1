// The game's scene on a headless platform double whose screen capture
// appears at a chosen end-of-frame check (or never), with a share button
// added to the scene, for the share button and share panel tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/DebugHooks.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "services/ShareButton.h"
#include "support/GameSceneRig.h"
#include "support/TestTempDir.h"

namespace services_test {

// Counts the checks for the capture file made while a capture is asked for and not yet
// shared; the file is written at check number `write_at_check` (0: never).
class CapturePlatformDouble : public engine::HeadlessPlatform {
 public:
  explicit CapturePlatformDouble(std::filesystem::path dir) : HeadlessPlatform(std::move(dir)) {}

  bool FileExists(std::string_view path) const override {
    if (HasScreenshotRequest() && !shared_ && path == watched) {
      ++checks;
      if (checks == writeAtCheck) std::ofstream(std::string(path)) << "not really a png";
    }
    return HeadlessPlatform::FileExists(path);
  }
  void Share(std::string_view text, std::string_view image_path, std::string_view link) override {
    shared_ = true;
    checksAtShare = checks;
    frameOfShare = engine::Time::frameCount();
    HeadlessPlatform::Share(text, image_path, link);
  }

  std::string watched;
  int writeAtCheck = 0;
  mutable int checks = 0;
  int checksAtShare = -1;
  long long frameOfShare = -1;

 private:
  bool shared_ = false;
};

class ShareTestRig {
 public:
  explicit ShareTestRig(int write_at_check = 0, std::string language = "en")
      : platform_(dir_.path()),
        rig_(std::make_unique<game_test::GameSceneRig>(true, 7, 540, 960, &platform_)) {
    platform_.SetSystemLanguageOverride(std::move(language));
    platform_.writeAtCheck = write_at_check;
    button = engine::CreateGameObject("TestShareButton")->AddComponent<ShareButton>();
    platform_.watched = button->imagePath();
  }

  CapturePlatformDouble& platform() { return platform_; }
  game_test::GameSceneRig& game() { return *rig_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  // Press and release on the centre of an active object, one frame each.
  bool Click(const std::string& name) { return rig_->Click(name); }
  // Clicks the share button and runs frames until the share (at most `frames`).
  void ShareNow(int frames = 200) {
    button->ClickCallback();
    for (int i = 0; i < frames && platform_.Shares().empty(); ++i) rig_->Frame();
  }

  ShareButton* button = nullptr;

 private:
  app::testing::TestTempDir dir_;
  CapturePlatformDouble platform_;
  std::unique_ptr<game_test::GameSceneRig> rig_;
};

}  // namespace services_test
