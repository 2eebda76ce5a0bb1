// The store link button opens the store app's page of its own app id.
#include "services/AppStoreLinkController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "services/ServicesTestSupport.h"
#include "support/TestTempDir.h"

namespace {

using services_test::LogCapture;

// Clicks a store link button twice, first with a well-formed app id and then with one holding "&"
// and "=", and checks that the headless platform saw the first market link alone, while the second
// click wrote one log line.
TEST(AppStoreLinkController, OpensTheStoreAppLinkOfItsOwnAppIdAndNothingForABadOne) {
  app::testing::TestTempDir dir;
  engine::HeadlessPlatform platform(dir.path());
  engine::Platform::Install(&platform);
  engine::Engine engine;
  auto* button = engine::CreateGameObject("LinkButton")->AddComponent<AppStoreLinkController>();
  button->androidAppId = "com.pelno.OtherGame";
  button->iOSAppId = "1234567890";
  button->OnClick();
  button->androidAppId = "com.x&evil=1";
  {
    LogCapture log;
    button->OnClick();
    EXPECT_EQ(log.lines.size(), 1u);
  }
  EXPECT_EQ(platform.OpenedUrls(),
            std::vector<std::string>{"market://details?id=com.pelno.OtherGame"});
  // The installed platform is a local of this test, so the global pointer is cleared before it is
  // destroyed.
  engine::Platform::Install(nullptr);
}

}  // namespace
