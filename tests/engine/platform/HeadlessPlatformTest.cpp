/*
 * Exercises the platform that records requests instead of acting on them: links and shares go into
 * lists that the test reads back, and the network state can be forced. The tests work on a folder
 * of their own and remove it at the end. The screenshot test plays both sides of a capture, the
 * game that asks for a file and looks for it each frame, and the front end that writes it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::HeadlessPlatform;
using engine::Platform;

namespace {

// Only builds a path from the test's name and the process id. Repeated calls within one test
// therefore agree, which the closing remove_all relies on.
fs::path scratchDir() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  return fs::path(testing::TempDir()) /
         ("quolix-headless-" + std::string(info->name()) + "-" + std::to_string(getpid()));
}

}  // namespace

TEST(HeadlessPlatform, RecordsLinksAndSharesInOrderAndStartsNothing) {
  HeadlessPlatform platform(scratchDir());
  EXPECT_FALSE(platform.LastShare());
  // Links are recorded whatever their kind; nothing is opened, so nothing is refused.
  const std::vector<std::string> urls = {"market://details?id=com.pelno.Quolix",
                                         "https://play.google.com/store/apps/details?id=x",
                                         "not a link"};
  for (const auto& u : urls) EXPECT_TRUE(platform.OpenURL(u));
  platform.Share("first", "/data/ss.png", "https://example.com/a");
  platform.Share("【Quolix】で、1234点とりました。#AppQuolix", "/data/ss.png");

  EXPECT_EQ(platform.OpenedUrls(), urls);
  // Fields are text, link, image path and whether the image existed, while Share takes the image
  // before the link. A share without a link is recorded with an empty one.
  const std::vector<HeadlessPlatform::ShareRecord> expected = {
      {"first", "https://example.com/a", "/data/ss.png", false},
      {"【Quolix】で、1234点とりました。#AppQuolix", "", "/data/ss.png", false},
  };
  EXPECT_EQ(platform.Shares(), expected);
  EXPECT_EQ(platform.LastShare(), expected.back());

  platform.ClearRecords();
  EXPECT_TRUE(platform.OpenedUrls().empty());
  EXPECT_FALSE(platform.LastShare());
  fs::remove_all(scratchDir());
}

TEST(HeadlessPlatform, NetworkFollowsItsOverride) {
  HeadlessPlatform platform(scratchDir());
  const bool byDefault = platform.IsNetworkReachable();
  for (bool reachable : {false, true, false}) {
    platform.SetNetworkReachableOverride(reachable);
    EXPECT_EQ(platform.IsNetworkReachable(), reachable);
  }
  // nullopt lifts the override, so the answer from before the first override has to return.
  platform.SetNetworkReachableOverride(std::nullopt);
  EXPECT_EQ(platform.IsNetworkReachable(), byDefault);
  EXPECT_TRUE(byDefault) << "headless runs assume a connection unless told otherwise";
}

TEST(HeadlessPlatform, CaptureAndShareRoundTrip) {
  // The road a share takes: request, the front end captures, the game finds the file, shares.
  HeadlessPlatform platform(scratchDir());
  const std::string expectedPath =
      Platform::PathCombine(platform.PersistentDataPath(), "com_pelno_quolix_ss.png");
  platform.RequestScreenshot("com_pelno_quolix_ss.png");
  int frames = 0;
  // The cap of 10 frames turns a capture that never comes into a failed assertion instead of a
  // hang.
  while (!platform.FileExists(expectedPath) && frames < 10) {
    ++frames;
    if (auto path = platform.TakeScreenshotRequest()) std::ofstream(*path) << "png";
  }
  ASSERT_TRUE(platform.FileExists(expectedPath));
  // The request is held back for cScreenshotDelayFrames calls and handed out on the next one,
  // hence the extra frame.
  EXPECT_EQ(frames, Platform::cScreenshotDelayFrames + 1);
  platform.Share("text", expectedPath, "https://example.com");
  EXPECT_EQ(platform.LastShare()->imagePath, expectedPath);
  EXPECT_TRUE(platform.DeleteFile(expectedPath));
  fs::remove_all(scratchDir());
}

TEST(HeadlessPlatform, WithoutAFolderUsesOneOfItsOwn) {
  HeadlessPlatform a;
  EXPECT_FALSE(a.PersistentDataPath().empty());
  EXPECT_TRUE(fs::is_directory(a.PersistentDataPath()));
  EXPECT_TRUE(fs::path(a.PersistentDataPath()).is_absolute());
  // English is expected with no override set, whatever locale the test machine runs in.
  EXPECT_EQ(a.SystemLanguage(), "en");
  fs::remove_all(a.PersistentDataPath());
}
