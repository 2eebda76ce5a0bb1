/*
 * Checks what the game asks of its platform: the system language, the data folder and its paths,
 * delayed screenshot requests, file checks and deletion, and which platform is current. The
 * language and path rules are mostly tested as static functions on tables of inputs, with no
 * platform object. The other tests build a HeadlessPlatform on a temporary folder of their own,
 * which the fixture removes afterwards together with any installed platform. Screenshot requests
 * advance by one frame with each call that tries to take them.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::HeadlessPlatform;
using engine::Platform;

namespace {

class PlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests, and runs going on side by side, out of each
    // other's folders.
    dir = fs::path(testing::TempDir()) /
          ("quolix-platform-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left. The folder itself is not
    // created here, which lets a test check that the platform does it.
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The installed platform is a local of the test body and is already gone by now, so a test
    // that ended early must not leave it as the current one.
    Platform::Install(nullptr);
    // With an error code, a failed removal doesn't throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  test_support::LogCapture log;  // for the length of the test
};

}  // namespace

TEST(PlatformLanguage, LocaleNamesMapToTheFiveLanguages) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  // A script in the name decides before the region: zh_Hans_HK gives zh-Hans, although zh_HK alone
  // gives zh-Hant. Chinese with neither is zh-Hans. The language part must match as a whole, in
  // either case, and an unknown one falls back to en.
  const std::vector<Case> cases = {
      {"ja_JP.UTF-8", "ja"},
      {"ja", "ja"},
      {"ja_JP@mod", "ja"},
      {"en_US.UTF-8", "en"},
      {"en_GB", "en"},
      {"ko_KR.UTF-8", "ko"},
      {"ko", "ko"},
      {"zh_CN.UTF-8", "zh-Hans"},
      {"zh_SG", "zh-Hans"},
      {"zh", "zh-Hans"},
      {"zh_TW.UTF-8", "zh-Hant"},
      {"zh_HK.Big5-HKSCS", "zh-Hant"},
      {"zh_MO", "zh-Hant"},
      {"ZH_tw", "zh-Hant"},
      {"zh-Hant", "zh-Hant"},
      {"zh-Hans", "zh-Hans"},
      {"zh-Hant-TW", "zh-Hant"},
      {"zh_Hans_HK", "zh-Hans"},
      {"zh-TW", "zh-Hant"},
      {"fr_FR.UTF-8", "en"},
      {"de_DE@euro", "en"},
      {"C", "en"},
      {"C.UTF-8", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"kok_IN", "en"},  // Konkani, not Korean
      {"jv_ID", "en"},
      {"zha_CN", "en"},  // Zhuang, not Chinese
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::LanguageFromLocale(c.locale), c.expected) << c.locale;
  }
}

// The order is lcAll, lcMessages, lang. A variable that is set ends the search even if it names
// none of the five languages: "C" in the first gives en, although lang asks for Japanese.
TEST(PlatformLanguage, FirstSetVariableDecides) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"ja_JP.UTF-8", "ko_KR.UTF-8", "zh_TW.UTF-8", "ja"},
      {"", "ko_KR.UTF-8", "ja_JP.UTF-8", "ko"},
      {"", "", "zh_TW.UTF-8", "zh-Hant"},
      {"C", "", "ja_JP.UTF-8", "en"},
      {"", "", "", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + " | " + c.lcMessages + " | " + c.lang);
    EXPECT_EQ(Platform::LanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected);
  }
}

TEST_F(PlatformTest, LanguageOverrideIsMappedAndCanBeLifted) {
  HeadlessPlatform platform(dir);
  // Depends on the machine running the test, so it is noted first and compared with the answer
  // once the override is lifted.
  const std::string detected = platform.SystemLanguage();
  platform.SetSystemLanguageOverride("zh_HK.UTF-8");
  EXPECT_EQ(platform.SystemLanguage(), "zh-Hant");
  // An override goes through the same mapping as a locale, so an unknown name yields en and is not
  // passed on as it is.
  platform.SetSystemLanguageOverride("klingon");
  EXPECT_EQ(platform.SystemLanguage(), "en");
  platform.SetSystemLanguageOverride("ja");
  EXPECT_EQ(platform.SystemLanguage(), "ja");
  platform.SetSystemLanguageOverride(std::nullopt);
  EXPECT_EQ(platform.SystemLanguage(), detected);
}

// A separator already at the end of the first part is not doubled, and an absolute second part
// replaces the first altogether, as when std::filesystem joins paths.
TEST(PlatformPaths, PathCombineJoinsWithOneSeparator) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/data/quolix", "com_pelno_quolix_ss.png", "/data/quolix/com_pelno_quolix_ss.png"},
      {"/data/quolix/", "ss.png", "/data/quolix/ss.png"},
      {"rel", "sub/f.png", "rel/sub/f.png"},
      {"", "ss.png", "ss.png"},
      {"/data", "", "/data"},
      {"/data", "/elsewhere/ss.png", "/elsewhere/ss.png"},
      {"/", "ss.png", "/ss.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " + " + c.b);
    EXPECT_EQ(Platform::PathCombine(c.a, c.b), c.expected);
  }
}

// A relative xdg value is passed over in favour of the home folder: "relative/data" with /home/kim
// gives the folder under /home/kim/.local/share.
TEST(PlatformPaths, DefaultDataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/xdg/data", "/home/kim", "/xdg/data/quolix"},
      {"", "/home/kim", "/home/kim/.local/share/quolix"},
      {"relative/data", "/home/kim", "/home/kim/.local/share/quolix"},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg) + " | " + c.home);
    auto got = Platform::DefaultPersistentDataPathFrom(c.xdg, c.home);
    if (c.expected) {
      EXPECT_EQ(got, fs::path(c.expected));
    } else {
      EXPECT_FALSE(got);
    }
  }
}

TEST_F(PlatformTest, DataFolderIsCreatedOnFirstUse) {
  HeadlessPlatform platform(dir / "data");
  // Constructing the platform touches no files; asking for the path creates the folder.
  EXPECT_FALSE(fs::exists(dir / "data"));
  EXPECT_EQ(fs::path(platform.PersistentDataPath()), dir / "data");
  EXPECT_TRUE(fs::is_directory(dir / "data"));
}

// A delay of n frames means n empty answers and the path on call n + 1: with a delay of 2, the
// calls give nothing, nothing, then the path.
TEST_F(PlatformTest, ScreenshotIsHandedOutAfterItsDelayFrames) {
  HeadlessPlatform platform(dir);
  const std::string path = Platform::PathCombine(platform.PersistentDataPath(), "ss.png");
  struct Case {
    int delay;
    int framesUntilTaken;
  };
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{5, 6}}) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    platform.SetScreenshotDelayFrames(c.delay);
    platform.RequestScreenshot("ss.png");
    int frame = 0;
    std::optional<std::string> taken;
    // The bound ends the loop if the request never comes out; the frame count would then be 20 and
    // fail the comparison below.
    while (!taken && frame < 20) {
      ++frame;
      taken = platform.TakeScreenshotRequest();
    }
    EXPECT_EQ(frame, c.framesUntilTaken);
    EXPECT_EQ(taken, path);
    EXPECT_FALSE(platform.HasScreenshotRequest());
    EXPECT_FALSE(platform.TakeScreenshotRequest()) << "a request is handed out once";
  }
}

TEST_F(PlatformTest, NewScreenshotRequestReplacesAWaitingOne) {
  HeadlessPlatform platform(dir);
  platform.RequestScreenshot("first.png");
  // Uses up one frame of the first request's wait, so that a countdown carried over to the second
  // request would show.
  EXPECT_FALSE(platform.TakeScreenshotRequest());
  platform.RequestScreenshot("second.png");
  std::vector<std::optional<std::string>> takes;
  for (int i = 0; i < Platform::cScreenshotDelayFrames + 2; ++i) {
    takes.push_back(platform.TakeScreenshotRequest());
  }
  // The second request waits its full delay from the start. Were the delay 2, the expected answers
  // would be nothing, nothing, the second path, nothing; the first path never appears.
  std::vector<std::optional<std::string>> expected(Platform::cScreenshotDelayFrames + 2);
  expected[Platform::cScreenshotDelayFrames] =
      Platform::PathCombine(platform.PersistentDataPath(), "second.png");
  EXPECT_EQ(takes, expected);
}

TEST_F(PlatformTest, ScreenshotNamesMustBePlainFileNames) {
  HeadlessPlatform platform(dir);
  for (const char* name : {"../ss.png", "sub/ss.png", "/tmp/ss.png", "", "..", "."}) {
    SCOPED_TRACE(name);
    // Emptied for each name, so that the count below proves one log line per refused name.
    log.lines.clear();
    platform.RequestScreenshot(name);
    EXPECT_FALSE(platform.HasScreenshotRequest());
    EXPECT_EQ(log.lines.size(), 1u);
  }
  platform.RequestScreenshot("com_pelno_quolix_ss.png");
  EXPECT_TRUE(platform.HasScreenshotRequest());
}

TEST_F(PlatformTest, FilesExistAndAreDeletedOnlyWhenTheyAreRegularFiles) {
  HeadlessPlatform platform(dir);
  const std::string data = platform.PersistentDataPath();
  const std::string file = Platform::PathCombine(data, "ss.png");
  const std::string folder = Platform::PathCombine(data, "folder");
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before it is looked up.
  std::ofstream(file) << "png";
  fs::create_directories(folder);

  struct Case {
    std::string path;
    bool exists;
  };
  for (const auto& c : std::vector<Case>{{file, true},
                                         {folder, false},
                                         {Platform::PathCombine(data, "missing.png"), false},
                                         {"", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform.FileExists(c.path), c.exists);
    // Deleting reports whether a regular file was removed. The folder is empty, so a plain
    // std::filesystem::remove would have deleted it; here it must be refused.
    EXPECT_EQ(platform.DeleteFile(c.path), c.exists);
    EXPECT_FALSE(platform.FileExists(c.path));
  }
  EXPECT_TRUE(fs::is_directory(folder)) << "a folder is never deleted";
}

TEST_F(PlatformTest, CurrentIsTheInstalledPlatformElseAStandIn) {
  EXPECT_FALSE(Platform::IsInstalled());
  // Kept to check that the very same object comes back after another platform was installed and
  // removed.
  Platform& standIn = Platform::Current();
  EXPECT_EQ(&Platform::Current(), &standIn) << "one stand-in for the whole run";

  HeadlessPlatform mine(dir);
  mine.SetSystemLanguageOverride("ko_KR.UTF-8");
  // Install is given the address of a local, so it has to be undone before this test's platform
  // goes away.
  Platform::Install(&mine);
  EXPECT_TRUE(Platform::IsInstalled());
  EXPECT_EQ(&Platform::Current(), &mine);
  EXPECT_EQ(Platform::Current().SystemLanguage(), "ko");
  Platform::Install(nullptr);
  EXPECT_EQ(&Platform::Current(), &standIn);
}
