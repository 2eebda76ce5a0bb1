// Windowed runs without a window: the preference file opens on another
// thread while the window would open.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "support/TestTempDir.h"

namespace app {
namespace {

// Sound on one SDL driver (by default the silent one) for the test's length.
class DummyAudioDriver {
 public:
  explicit DummyAudioDriver(const char* driver = "dummy") {
    if (const char* v = getenv("SDL_AUDIODRIVER")) previous_ = v;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DummyAudioDriver() {
    if (previous_)
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> previous_;
};

Options windowedIn(const testing::TestTempDir& dir) {
  Options o;
  o.dataDir = dir.path();
  return o;
}

int gBestSeenByTheScene = -1;

TEST(ApplicationWindowed, TheSceneIsBuiltWithTheStoredPreferences) {
  testing::TestTempDir dir;
  engine::Prefs::Open(dir / Application::cPrefsFileName)
      ->SetInt("best", 1234);  // committed on close
  DummyAudioDriver audio;
  {
    Application app(windowedIn(dir));
    gBestSeenByTheScene = -1;
    app.Start(
        [](engine::Engine&) { gBestSeenByTheScene = engine::PlayerPrefs::GetInt("best", -1); }, 540,
        960);
    EXPECT_EQ(gBestSeenByTheScene, 1234);
    EXPECT_EQ(engine::PlayerPrefs::Installed(), &app.prefs());
  }
  EXPECT_EQ(engine::PlayerPrefs::Installed(), nullptr);
}

TEST(ApplicationWindowed, ARunThatNeverStartsStillKeepsItsWrites) {
  testing::TestTempDir dir;
  {
    Application app(windowedIn(dir));  // as when the window cannot open
    app.prefs().SetString("name", "Quolix");
  }
  EXPECT_EQ(engine::Prefs::Open(dir / Application::cPrefsFileName)->GetString("name"), "Quolix");
}

TEST(ApplicationWindowed, WithNoSoundOutputOnePlainLineSaysSoAndNothingElse) {
  // ALSA printed a screen of its own errors on a machine with no sound card.
  testing::TestTempDir dir;
  DummyAudioDriver alsa("alsa");
  const bool logWasOn = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  ::testing::internal::CaptureStderr();
  bool silent = false;
  {
    Application app(windowedIn(dir));
    app.BeginOpeningAudio();
    app.Start([](engine::Engine&) {}, 540, 960);
    silent = app.audio().Name() == "silent";
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  engine::Log::SetEnabled(logWasOn);
  if (!silent) GTEST_SKIP() << "this machine has a sound output";
  EXPECT_EQ(err, std::string(Application::cNoSoundLine) + "\n");
}

}  // namespace
}  // namespace app
