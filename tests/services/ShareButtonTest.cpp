// The share button's capture-and-share routine, the share texts and what a
// share hands to the platform.
#include "services/ShareButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "services/ServicesTestSupport.h"
#include "services/ShareTestRig.h"

namespace {

namespace fs = std::filesystem;
using services_test::LogCapture;
using services_test::ShareTestRig;

// Clicks the share button in a game rig whose platform counts the checks for the capture file and
// can let the file appear at a chosen check, then looks at the share that reached the platform.
// The routine asks for a capture, looks for its file once a frame and shares in the end, with or
// without the picture. The other tests cover when old pictures are deleted, the text by language
// and score, and the store link, whose host comes from the settings.
constexpr const char* cStorePage = "https://play.google.com/store/apps/details?id=com.pelno.Quolix";

// The routine advances at the end of frames: the click's frame ends with the capture request
// and the first check; check k ends frame k; the share comes at the end of the frame after the
// check that found the file, or after the 121st check that did not.
TEST(ShareButtonRoutine, SharesOneFrameAfterTheCheckThatFindsTheCaptureOrAfterThe121stMiss) {
  struct Case {
    const char* name;
    int writeAtCheck;  // 0: the capture never appears
    int checks;
    int shareFrame;  // frames after the click
    bool imageExisted;
  };
  // In each row shareFrame is checks + 1, because the first check falls in the click's own frame
  // and the share comes one frame after the last.
  const std::vector<Case> cases = {
      {"found at the third check", 3, 3, 4, true},
      {"found at the first check", 1, 1, 2, true},
      {"never written", 0, 121, 122, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareTestRig rig(c.writeAtCheck);
    const long long clickFrame = engine::Time::frameCount() + 1;  // the click is in the next frame
    rig.button->ClickCallback();
    // Stops one frame short of the share: in the first row three frames pass with nothing shared,
    // and the fourth brings it.
    rig.game().Frames(c.shareFrame - 1);
    EXPECT_TRUE(rig.platform().Shares().empty()) << "not before the frame after the last check";
    rig.game().Frame();
    ASSERT_EQ(rig.platform().Shares().size(), 1u);
    // The click's frame counts as 1: a click in frame 10 and a share in frame 13 give 13 - 10 + 1
    // = 4.
    EXPECT_EQ(rig.platform().frameOfShare - clickFrame + 1, c.shareFrame);
    EXPECT_EQ(rig.platform().checksAtShare, c.checks);
    const auto& share = rig.platform().Shares().front();
    EXPECT_EQ(share.imagePath, rig.button->imagePath()) << "shared with the path even when missing";
    EXPECT_EQ(share.imageExists, c.imageExisted);
    // 130 frames are more than the 121 checks of a full run, so a routine that went round again
    // would show a second share.
    rig.game().Frames(130);
    EXPECT_EQ(rig.platform().Shares().size(), 1u) << "one share per click";
  }
}

TEST(ShareButtonRoutine, TheCaptureIsAskedForAtTheEndOfTheClicksFrameUnderItsFileName) {
  ShareTestRig rig;
  rig.button->ClickCallback();
  EXPECT_FALSE(rig.platform().HasScreenshotRequest()) << "not before the frame is drawn";
  rig.game().Frame();
  ASSERT_TRUE(rig.platform().HasScreenshotRequest());
  EXPECT_EQ(rig.platform().checks, 1) << "and checked for at once";
  std::optional<std::string> capture;
  // The capture may be handed out some frames after it was asked for, so it is requested up to
  // cScreenshotDelayFrames + 1 times, until a path comes back.
  for (int i = 0; i <= engine::Platform::cScreenshotDelayFrames && !capture; ++i)
    capture = rig.platform().TakeScreenshotRequest();
  EXPECT_EQ(capture, (rig.dataDir() / "com_pelno_quolix_ss.png").string());
}

TEST(ShareButton, ThePictureOfAShareIsDeletedAtTheNextClickAndAtQuit) {
  // With 0 the rig never writes a capture, so a file at this path can only be one the test wrote
  // itself.
  ShareTestRig rig(0);
  const std::string picture = rig.button->imagePath();
  std::ofstream(picture) << "an earlier capture";
  rig.button->ClickCallback();
  // No frame has run since the click, so the deletion has to happen inside ClickCallback and not
  // later in the routine.
  EXPECT_FALSE(fs::exists(picture)) << "deleted at once, before the new capture";

  std::ofstream(picture) << "this share's capture";
  rig.game().engine().Quit();
  EXPECT_FALSE(fs::exists(picture)) << "deleted when the game quits";
}

TEST(ShareButton, ShareTextsBySystemLanguage) {
  struct Case {
    const char* language;
    int score;
    const char* text;
  };
  // Only "ja" has a text of its own; Korean and both Chinese variants get the English one. A score
  // of 0 is written out like any other.
  const std::vector<Case> cases = {
      {"ja", 1234, "【Quolix】で、1234点とりました。#AppQuolix"},
      {"en", 1234, "【Quolix】I got 1234 points!#AppQuolix"},
      {"ko", 1234, "【Quolix】I got 1234 points!#AppQuolix"},
      {"zh-Hans", 1234, "【Quolix】I got 1234 points!#AppQuolix"},
      {"zh-Hant", 1234, "【Quolix】I got 1234 points!#AppQuolix"},
      {"ja", 0, "【Quolix】で、0点とりました。#AppQuolix"},
      {"en", 0, "【Quolix】I got 0 points!#AppQuolix"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShareButton::ShareText(c.language, c.score), c.text) << c.language << " " << c.score;
}

TEST(ShareButton, AShareCarriesTheGamesScoreInTheSystemsLanguageAndTheStorePageLink) {
  // The system language is given as a full locale name here, so the step from "ja_JP.UTF-8" to the
  // Japanese text is covered too.
  ShareTestRig rig(3, "ja_JP.UTF-8");
  rig.game().DragToCell("stock", 1, 1);
  rig.game().Settle();
  const int score = rig.game().board().Score();
  // With a score of 0 the test could pass without showing that the number comes from the board.
  ASSERT_GT(score, 0);
  rig.ShareNow();
  ASSERT_EQ(rig.platform().Shares().size(), 1u);
  const auto& share = rig.platform().Shares().front();
  EXPECT_EQ(share.text, "【Quolix】で、" + std::to_string(score) + "点とりました。#AppQuolix");
  EXPECT_EQ(share.link, cStorePage);
  EXPECT_TRUE(share.imageExists);
}

TEST(ShareButton, TheStoreWebHostComesFromTheSettingsAndABadOneLeavesTheLinkOut) {
  struct Case {
    const char* host;
    const char* link;
    bool refused;
  };
  // The slash at the end of the first host must not be doubled in the link, and a port is kept.
  // The refused hosts have a scheme other than http or https, contain a space or are empty; each
  // gives an empty link and one log line.
  const std::vector<Case> cases = {
      {"https://store.example.org/",
       "https://store.example.org/store/apps/details?id=com.pelno.Quolix", false},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/store/apps/details?id=com.pelno.Quolix",
       false},
      {"javascript:alert(1)//", "", true},
      {"file:///etc", "", true},
      {"market://", "", true},
      {"https://x.example/ -rf", "", true},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    engine::Settings settings;
    settings.Set(engine::Settings::cStoreWebHost, c.host);
    engine::Settings::Install(&settings);
    {
      ShareTestRig rig(1);
      // Starts after the rig is built, so that lines logged while the scene starts are not
      // counted.
      LogCapture log;
      rig.ShareNow();
      ASSERT_EQ(rig.platform().Shares().size(), 1u) << "the share goes ahead";
      EXPECT_EQ(rig.platform().Shares().front().link, c.link);
      EXPECT_EQ(log.lines.size(), c.refused ? 1u : 0u);
      for (const std::string& line : log.lines) {
        // An empty string is found in every line, so the search would fail for the empty host.
        if (*c.host) {
          EXPECT_EQ(line.find(c.host), std::string::npos) << "settings are not logged";
        }
      }
    }
    // The rig ends with the inner block, so the settings stay installed as long as the game exists
    // and are removed before they are destroyed.
    engine::Settings::Install(nullptr);
  }
}

}  // namespace
