/*
 * Builds whole Application objects over temporary folders and checks from outside what a run sets
 * up and what is left of it afterwards. Options are filled in first; the constructor applies them,
 * Start adds a scene, and Frame moves game time on. Preferences, platform, audio, clock and text
 * language are process-wide state, so each run sits in its own block and the checks that something
 * was put back come after the closing brace. Later tests depend on that clean-up, as they share
 * the process. The last tests look at what a run leaves on disk and in memory.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/BackgroundQueue.h"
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
#include "support/TestTempDir.h"

namespace app {
namespace {

// Writes the frame number every frame, and a mark when told the game ends.
class PrefsWriter : public engine::Component {
 public:
  // The stored number is the count as seen inside the frame, which is 1 in the first one: after
  // seven frames the file holds 7, not 6.
  void Update() override {
    engine::PlayerPrefs::SetInt("frame", static_cast<int>(engine::Time::frameCount()));
  }
  void OnApplicationQuit() override { engine::PlayerPrefs::SetString("quit", "yes"); }
};

void buildWriterScene(engine::Engine&) {
  engine::CreateGameObject("Writer")->AddComponent<PrefsWriter>();
}

// Both time arguments get the same sixtieth of a second, so 60 calls make one second of game time
// and 30 make half a second. The time checks below rest on this.
void runFrames(Application& app, int frames) {
  for (int i = 0; i < frames; ++i) app.Frame(1.0 / 60, 1.0 / 60);
}

// Naming the data folder keeps the preference file at a path the test knows, so it can be opened
// again after the run has ended.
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
    // The inner block sets when the destructor runs: the checks inside see a live run, those after
    // the brace see what it left installed.
    Application app(headlessIn(dir));
    app.Start(buildWriterScene, 540, 960);
    EXPECT_EQ(engine::PlayerPrefs::Installed(), &app.prefs());
    runFrames(app, 7);
    // Another reader of the file sees the last frame's write while the game runs, once the
    // store's writer thread has put it there.
    app.prefs().WaitForBackgroundCommits();
    // Opening the path anew reads what is stored under it instead of asking the running game's own
    // object. The default of -1 tells a missing key from a written frame number.
    EXPECT_EQ(engine::Prefs::Open(file)->GetInt("frame", -1), 7);
    EXPECT_EQ(engine::Prefs::Open(file)->GetString("quit"), "");
    app.Shutdown();
    // Read while the application object still exists, so this shows that Shutdown itself gets the
    // quit mark into the file, without help from the destructor.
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
  // The file may be opened only after the block has ended, because the mark is written during
  // destruction.
  EXPECT_EQ(engine::Prefs::Open(dir / Application::cPrefsFileName)->GetString("quit"), "yes");
}

// The overrides have to work from the constructor on: Start is not called here. A case without a
// network value checks the language alone, since no particular answer is then expected from the
// platform.
TEST(Application, LanguageAndNetworkOverridesReachThePlatformAndTexts) {
  struct Case {
    std::optional<std::string> language;
    std::optional<bool> network;
  };
  // Taken once before the loop, so a run that failed to put the language back would show in its
  // own case and could not become the next case's baseline.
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
  // Each call builds and destroys a complete application, so two calls with one seed agree only if
  // construction resets the generator. Eight draws from a range of 2^30 make a chance match
  // between different seeds practically impossible.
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
  // With no seed given, two runs must differ, so an unseeded run may not fall back on a fixed
  // starting value.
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
    // Sixty frames of 1/60 s add one second to 23:59:59, which carries through minutes, hours and
    // the date. A clock that followed real time would barely have moved, as these frames are not
    // waited for.
    runFrames(app, 60);
    EXPECT_EQ(engine::Clock::Now().ToString(), "2018-01-08 00:00:00");
  }
  EXPECT_FALSE(engine::Clock::IsFixed());
}

TEST(Application, HeadlessRunsGetSilentSoundThatKeepsGameTime) {
  testing::TestTempDir dir;
  Application app(headlessIn(dir));
  app.Start(nullptr, 540, 960);
  // The cast gives null for any other kind of device, and the assertion then ends the test before
  // the pointer is used.
  auto* silent = dynamic_cast<engine::SilentAudioDevice*>(&app.audio());
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(&engine::Audio::Device(), silent);
  runFrames(app, 30);
  // Thirty frames bring both clocks to about 0.5 s. The tolerance covers rounding in the two sums
  // and is far smaller than one frame of about 0.0167 s.
  EXPECT_NEAR(silent->Now(), engine::Time::timeAsDouble(), 1e-6);
}

TEST(Application, HeadlessRunWithoutDataFolderUsesATemporaryOne) {
  std::filesystem::path used;
  {
    Options o;
    o.headless = true;
    Application app(o);
    // Copied out because the folder's name is needed after the application, and the folder with
    // it, are gone.
    used = app.dataDir();
    // The preference file is there straight after construction, before any scene or frame.
    EXPECT_TRUE(std::filesystem::exists(used / Application::cPrefsFileName));
  }
  EXPECT_FALSE(std::filesystem::exists(used)) << used;
}

TEST(Application, SettingsFileAndAssetFolderAreUsed) {
  testing::TestTempDir dir;
  const auto settings = dir / "settings.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the application reads it.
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
  // The asset root is process-wide and still names this test's temporary folder, so it is cleared
  // by hand for the tests that follow.
  engine::Resources::SetRoot({});
}

TEST(Application, BackendOptionWinsOverTheSettingsFile) {
  testing::TestTempDir dir;
  const auto settings = dir / "settings.json";
  std::ofstream(settings) << R"({"backendServerUrl": "https://ranking.example.com/parse",
                                 "backendApplicationId": "other"})";
  Options o = headlessIn(dir);
  o.settings = settings;
  // Only the address is given as an option. The file's application id must survive, so the option
  // replaces one setting and not the whole file.
  o.backendUrl = "http://127.0.0.1:40001/parse";
  Application app(o);
  EXPECT_EQ(engine::Settings::Current().Get(engine::Settings::cBackendServerUrl),
            "http://127.0.0.1:40001/parse");
  EXPECT_EQ(engine::Settings::Current().Get(engine::Settings::cBackendApplicationId), "other");
}

// Who takes the server's seed tickets: a player's games, a headless run given a backend or
// told so by its settings; never a record played back, whatever its settings say (a replay in
// the window would take a ticket from the player's server, and the record has its seeds).
TEST(Application, SeedTicketsAreAskedForByPlayersGamesAndNeverByAReplay) {
  struct Case {
    const char* name;
    bool headless, backend, settingsSayYes, replaying;
    const char* expected;
  };
  const Case cases[] = {
      {"a headless run", true, false, false, false, "false"},
      {"a headless run with a backend", true, true, false, false, "true"},
      {"a headless run whose settings say so", true, false, true, false, "true"},
      {"a headless replay with a backend in its settings", true, true, true, true, "false"},
      {"a replay in the window", false, false, false, true, "false"},
      {"a replay in the window whose settings say so", false, false, true, true, "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestTempDir dir;
    Options o = headlessIn(dir);
    // This replaces the headless flag set by the helper but keeps its data folder, so the window
    // cases use a temporary folder too.
    o.headless = c.headless;
    o.replaying = c.replaying;
    if (c.backend) o.backendUrl = "http://127.0.0.1:40001/parse";
    const auto settings = dir / "settings.json";
    // A case that says nothing still gets a valid, empty JSON object, so the expected value comes
    // from the run's kind and not from a file that cannot be read.
    std::ofstream(settings) << (c.settingsSayYes ? R"({"seedTickets": "true"})" : "{}");
    o.settings = settings;
    Application app(o);
    // The answer is read from the settings as text, and it must be decided by the time
    // construction ends, since no case calls Start.
    EXPECT_EQ(engine::Settings::Current().Get(engine::Settings::cSeedTickets), c.expected);
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

namespace fs = std::filesystem;

// What a path is, without following it.
std::string whatIs(const fs::path& p) {
  // With an error code a path that does not exist ends as "nothing" instead of throwing. The link
  // test comes first, so a link to a folder is reported as a link and its target is not listed.
  std::error_code ec;
  const auto s = fs::symlink_status(p, ec);
  if (fs::is_symlink(s)) return "link to " + fs::read_symlink(p).string();
  if (fs::is_directory(s)) {
    std::string out = "folder:";
    for (const auto& e : fs::directory_iterator(p)) out += " " + e.path().filename().string();
    return out;
  }
  if (fs::is_regular_file(s)) return "file";
  return "nothing";
}

TEST(Application, HeadlessDataFolderIsNewAndOwnNeverFollowingOrDeletingWhatIsPlanted) {
  // What another user might leave at the name the folder once had, /tmp/quolix-headless-<pid>.
  struct Plant {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing and receive
    // both paths as arguments.
    void (*make)(const fs::path& at, const fs::path& victim);
  };
  const std::vector<Plant> plants = {
      {"a symbolic link to someone else's folder",
       [](const fs::path& at, const fs::path& victim) {
         fs::create_directory_symlink(victim, at);
       }},
      {"a folder holding a foreign file",
       [](const fs::path& at, const fs::path&) {
         fs::create_directory(at);
         std::ofstream(at / "theirs.txt") << "not the game's";
       }},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.name);
    testing::TestTempDir tmp;
    const fs::path victim = tmp / "victim";
    fs::create_directory(victim);
    std::ofstream(victim / "precious.txt") << "keep";
    // The run happens in this same process, so its process id gives exactly the name a scheme
    // based on the id would pick.
    const fs::path oldName = tmp / ("quolix-headless-" + std::to_string(getpid()));
    plant.make(oldName, victim);
    const std::string plantedBefore = whatIs(oldName), victimBefore = whatIs(victim);

    const char* previous = std::getenv("TMPDIR");
    // The text is copied because setenv may overwrite or free what getenv pointed to. The old
    // pointer is used later only to tell whether the variable was set.
    const std::string previousTmp = previous ? previous : "";
    // This has to come before the application is built, because the temporary folder is chosen
    // during construction.
    setenv("TMPDIR", tmp.path().c_str(), 1);
    fs::path used;
    {
      Options o;
      o.headless = true;  // no data folder given
      Application app(o);
      app.Start(buildWriterScene, 540, 960);
      runFrames(app, 3);
      used = app.dataDir();
      EXPECT_TRUE(fs::exists(used / Application::cPrefsFileName));
      EXPECT_EQ(used.parent_path(), tmp.path());
      EXPECT_NE(used, oldName);
      EXPECT_FALSE(fs::is_symlink(used));
      // The mask drops bits that are not permissions. What remains must equal owner read, write
      // and execute, octal 0700, with nothing for group or others.
      EXPECT_EQ(fs::status(used).permissions() & fs::perms::all, fs::perms::owner_all)
          << "readable by its owner only";
    }
    // A variable that was unset has to be removed again, not set to an empty string, which other
    // code could treat differently.
    if (previous) {
      setenv("TMPDIR", previousTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    // The status is taken without following links, so even a dangling link left at this path would
    // count as still existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(used))) << "the run's own folder goes at exit";
    EXPECT_EQ(whatIs(oldName), plantedBefore) << "what was planted is neither followed nor deleted";
    EXPECT_EQ(whatIs(victim), victimBefore);
  }
}

}  // namespace
}  // namespace app

// GCC says a build is sanitised with a macro, Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUOLIX_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test stands in an #if of its own: a preprocessor that lacks __has_feature could not
// parse the call if it shared a condition with the defined() check.
#define QUOLIX_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(QUOLIX_TEST_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL.h>

namespace app {
namespace {

// SDL keeps its error text per thread, so the text set on the background thread has to be released
// when that thread ends. Only a leak checker can see whether it was, hence the skip in ordinary
// builds.
TEST(Application, SdlErrorTextOfTheBackgroundThreadIsFreedWhenTheRunEnds) {
#if defined(QUOLIX_TEST_ADDRESS_SANITIZER)
  testing::TestTempDir dir;
  {
    Application app(headlessIn(dir));
    // What opening audio does on a machine with no sound card.
    app.background().Post([] { SDL_SetError("ALSA: Couldn't open audio device"); }).wait();
  }
  // Asked after the block, when the application has been destroyed. This form of the check returns
  // non-zero on a leak and lets the process go on, so the failure is reported like that of other
  // tests.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#else
  GTEST_SKIP() << "needs the leak checker of the sanitised build";
#endif
}

}  // namespace
}  // namespace app
