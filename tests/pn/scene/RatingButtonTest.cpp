// The rating button: its click sound, when it has one and there is a sound
// manager to play it, and the store app link of the game's own id.
#include "pn/scene/RatingButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HeadlessPlatform.h"
#include "pn/audio/SoundTestRig.h"
#include "pn/translate/Config.h"
#include "support/LogCapture.h"
#include "support/TestTempDir.h"

namespace {

using PN::Scene::Config;
using Names = std::vector<std::string>;

// Installs a headless platform and the game's store id for the test's lifetime.
class StoreRig {
 public:
  explicit StoreRig(std::string app_id) : platform(dir_.path()), before_(Config::androidAppId) {
    engine::Platform::Install(&platform);
    Config::androidAppId = std::move(app_id);
  }
  ~StoreRig() {
    Config::androidAppId = before_;
    engine::Platform::Install(nullptr);
  }

 private:
  app::testing::TestTempDir dir_;  // before the platform that keeps its files there

 public:
  engine::HeadlessPlatform platform;

 private:
  std::string before_;
};

TEST(RatingButton, PlaysItsClickSoundWhenItHasOneAndASoundManagerThenOpensTheStoreAppLink) {
  struct Case {
    const char* what;
    const char* clickSeName;
    bool soundManager;
    Names played;
  };
  const std::vector<Case> cases = {
      {"a sound and a manager", "click", true, {"click"}},
      {"no sound named", "", true, {}},
      {"no sound manager", "click", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRig store("com.pelno.Quolix");
    sound_test::Rig sound;
    if (c.soundManager) sound.CreateManager();
    sound.Frame();
    auto* button = sound.engine()
                       .scene()
                       .CreateObject("RatingButton")
                       ->AddComponent<PN::Scene::RatingButton>();
    button->clickSeName = c.clickSeName;
    button->ClickCallback();
    EXPECT_EQ(sound.Frame(), c.played);
    EXPECT_EQ(store.platform.OpenedUrls(), Names{"market://details?id=com.pelno.Quolix"});
  }
}

TEST(RatingButton, AnIdThatWouldMakeAnotherKindOfLinkOpensNothingAndSaysSo) {
  StoreRig store("com.pelno.Quolix&referrer=x");
  sound_test::Rig sound;
  test_support::LogCapture log;
  auto* button =
      sound.engine().scene().CreateObject("RatingButton")->AddComponent<PN::Scene::RatingButton>();
  button->ClickCallback();
  EXPECT_TRUE(store.platform.OpenedUrls().empty());
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
