#include "app/Application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/TestTempDir.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

// Writes the frame number every frame, and a mark when told the game ends.
class PrefsWriter : public engine::Component {
 public:
  void Update() override {
    engine::PlayerPrefs::SetInt("frame", static_cast<int>(engine::Time::frameCount()));
  }
  void OnApplicationQuit() override { engine::PlayerPrefs::SetString("quit", "yes"); }
};

void buildWriterScene(engine::Engine&) {
  engine::CreateGameObject("Writer")->AddComponent<PrefsWriter>();
}

void runFrames(Application& app, int frames) {
  for (int i = 0; i < frames; ++i) app.Frame(1.0 / 60, 1.0 / 60);
}

Options headlessIn(const testing::TestTempDir& dir) {
  Options o;
  o.headless = true;
  o.dataDir = dir.path();
  return o;
}

TEST(Application, PreferencesReachTheFileAtEveryFrameEndAndAtQuit) {
  testing::TestTempDir dir;
  const auto file = dir / Application::cPrefsFileName;
  {
    Application app(headlessIn(dir));
    app.Start(buildWriterScene, 540, 960);
    EXPECT_EQ(engine::PlayerPrefs::Installed(), &app.prefs());
    runFrames(app, 7);
    // Another reader of the file sees the last frame's write while the game runs.
    EXPECT_EQ(engine::Prefs::Open(file)->GetInt("frame", -1), 7);
    EXPECT_EQ(engine::Prefs::Open(file)->GetString("quit"), "");
    app.Shutdown();
    EXPECT_EQ(engine::Prefs::Open(file)->GetString("quit"), "yes");
  }
  EXPECT_EQ(engine::PlayerPrefs::Installed(), nullptr);
  EXPECT_FALSE(engine::Platform::IsInstalled());
  EXPECT_FALSE(engine::Audio::IsInstalled());
}

TEST(Application, ShutdownRunsOnceEvenFromTheDestructor) {
  testing::TestTempDir dir;
  {
    Application app(headlessIn(dir));
    app.Start(buildWriterScene, 540, 960);
    runFrames(app, 2);
  }  // no explicit Shutdown: the destructor sends the quit notice
  EXPECT_EQ(engine::Prefs::Open(dir / Application::cPrefsFileName)->GetString("quit"), "yes");
}

TEST(Application, LanguageAndNetworkOverridesReachThePlatformAndTexts) {
  struct Case {
    std::optional<std::string> language;
    std::optional<bool> network;
  };
  const std::string before = engine::Text::defaultLanguage;
  for (const Case& c : {Case{"ja", false}, Case{"zh-Hant", true}, Case{"ko", std::nullopt}}) {
    testing::TestTempDir dir;
    Options o = headlessIn(dir);
    o.language = c.language;
    o.network = c.network;
    {
      Application app(o);
      EXPECT_EQ(engine::Text::defaultLanguage, *c.language);
      EXPECT_EQ(engine::Platform::Current().SystemLanguage(), *c.language);
      if (c.network) {
        EXPECT_EQ(engine::Platform::Current().IsNetworkReachable(), *c.network);
      }
    }
    EXPECT_EQ(engine::Text::defaultLanguage, before) << "put back after the run";
  }
}

TEST(Application, SeedMakesDrawsReproducible) {
  auto draws = [](std::optional<std::uint64_t> seed) {
    testing::TestTempDir dir;
    Options o = headlessIn(dir);
    o.seed = seed;
    Application app(o);
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(engine::Random::Range(0, 1 << 30));
    return v;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
  EXPECT_NE(draws(std::nullopt), draws(std::nullopt));
}

TEST(Application, FixedClockAdvancesWithGameTimeAndIsReleasedAfterwards) {
  testing::TestTempDir dir;
  Options o = headlessIn(dir);
  o.clock = engine::Clock::Parse("2018-01-07 23:59:59");
  {
    Application app(o);
    app.Start(nullptr, 540, 960);
    EXPECT_EQ(engine::Clock::Now().ToString(), "2018-01-07 23:59:59");
    runFrames(app, 60);
    EXPECT_EQ(engine::Clock::Now().ToString(), "2018-01-08 00:00:00");
  }
  EXPECT_FALSE(engine::Clock::IsFixed());
}

TEST(Application, HeadlessRunsGetSilentSoundThatKeepsGameTime) {
  testing::TestTempDir dir;
  Application app(headlessIn(dir));
  app.Start(nullptr, 540, 960);
  auto* silent = dynamic_cast<engine::SilentAudioDevice*>(&app.audio());
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(&engine::Audio::Device(), silent);
  runFrames(app, 30);
  EXPECT_NEAR(silent->Now(), engine::Time::timeAsDouble(), 1e-6);
}

TEST(Application, HeadlessRunWithoutDataFolderUsesATemporaryOne) {
  std::filesystem::path used;
  {
    Options o;
    o.headless = true;
    Application app(o);
    used = app.dataDir();
    EXPECT_TRUE(std::filesystem::exists(used / Application::cPrefsFileName));
  }
  EXPECT_FALSE(std::filesystem::exists(used)) << used;
}

TEST(Application, SettingsFileAndAssetFolderAreUsed) {
  testing::TestTempDir dir;
  const auto settings = dir / "settings.json";
  std::ofstream(settings) << R"({"backendServerUrl": "http://127.0.0.1:1337/parse"})";
  Options o = headlessIn(dir);
  o.settings = settings;
  o.assets = dir.path();
  {
    Application app(o);
    EXPECT_EQ(engine::Settings::Current().Get(engine::Settings::cBackendServerUrl),
              "http://127.0.0.1:1337/parse");
    EXPECT_EQ(engine::Resources::Root(), dir.path());
  }
  engine::Resources::SetRoot({});
}

}  // namespace
}  // namespace app
