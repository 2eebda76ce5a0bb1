// One run of the game: builds the services from the options (platform,
// preferences, sound, assets, settings, random seed, clock, language), owns
// the engine and its scene, and tears everything down in order at quit.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/prefs/StoreLock.h"
#include "engine/settings/Settings.h"

namespace engine {
class AudioDevice;
class BackgroundQueue;
class Engine;
class Platform;
class Prefs;
class TempFolder;
}  // namespace engine

namespace app {

// Builds the one scene into a fresh engine.
using SceneBuilder = void (*)(engine::Engine&);

class Application {
 public:
  // The preference file inside the data folder.
  static constexpr const char* cPrefsFileName = "prefs.sqlite3";
  // While writes cannot reach the disk, a still game wakes this often (game
  // seconds) so the store's retries run: its first wait.
  static constexpr double cPrefsRetrySeconds = 0.25;
  // Written to stderr when a windowed run finds no sound output.
  static constexpr const char* cNoSoundLine =
      "quolix: no sound output found; playing without sound";

  // Windowed runs open the preference file and load SDL_mixer on the
  // background queue, alongside the window; Start() and prefs() wait for them.
  //
  // One game at a time per data folder (StoreLock). When another copy holds the folder, a
  // windowed run opens no store (DataFolderHeldBy() tells the front end, which stops before
  // its window opens); a headless run plays on a copy of the store in a folder of its own,
  // writes nothing to the held folder and says so on `err`. Without a home folder (no HOME
  // nor XDG_DATA_HOME, none in the user database) a windowed run saves nothing and says so;
  // with HOME unset it says where it saves.
  //
  // With `prefs`, the run uses that store instead of the data folder's file (a replay keeps
  // one in memory across the sessions it plays); it must outlive the run.
  explicit Application(const Options& options, engine::Prefs* prefs = nullptr);
  Application(const Options& options, std::ostream& err, engine::Prefs* prefs = nullptr);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Starts opening the sound output on the background queue, so it overlaps
  // the window's set-up; Start() waits for it. Call after SDL's video system is
  // up (SDL must not start two subsystems at once). Windowed runs only.
  void BeginOpeningAudio();

  // Sizes the screen (pixels), creates the engine and builds the scene. The
  // sound device is ready from here on.
  void Start(SceneBuilder build, int width, int height);

  // Front ends capture the screen into a PNG at `path` when the game's
  // screenshot request falls due (at the end of a frame).
  std::function<bool(const std::string& path)> captureScreenshot;

  // Runs one frame: game time advances by frame_seconds, real time by
  // real_seconds.
  void Frame(double frame_seconds, double real_seconds);
  // The application goes to the background (paused) or comes back: the
  // scene's pause hooks run, and going away commits the preferences, as a
  // game in the background may be ended without notice.
  void Pause(bool paused);
  // Whether the game asked to quit.
  bool QuitRequested() const;
  // Sends the quit notice to the scene and commits the preferences. Runs once;
  // the destructor calls it if the front end did not.
  void Shutdown();

  const Options& options() const { return options_; }
  engine::Engine& engine() { return *engine_; }
  bool started() const { return engine_ != nullptr; }
  engine::Platform& platform() { return *platform_; }
  engine::Prefs& prefs();
  // Available once Start() has run (headless: from the start).
  engine::AudioDevice& audio() { return *audio_; }
  // The worker thread for start-up jobs that overlap the main thread.
  engine::BackgroundQueue& background() { return *background_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The data folder asked for, when another copy of the game holds it: who holds it.
  const std::optional<engine::StoreLock::Holder>& DataFolderHeldBy() const { return heldBy_; }
  const std::filesystem::path& HeldFolder() const { return heldFolder_; }

 private:
  void installAudio_(std::unique_ptr<engine::AudioDevice> device);
  void awaitPrefs_();
  // Chooses the data folder and takes its lock; the store's file, or nullopt when this run
  // opens none (`unsaved` then says why).
  std::optional<std::filesystem::path> chooseDataFolder_(std::ostream& err, std::string& unsaved);
  // Says on the error stream, once the store is open, that this session is not saved.
  void reportNotSaving_();

  Options options_;
  std::unique_ptr<engine::BackgroundQueue> background_;
  std::unique_ptr<engine::Platform> platform_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::TempFolder> scratch_;  // a data folder of the run's own, if needed
  std::shared_ptr<engine::StoreLock> lock_;
  std::optional<engine::StoreLock::Holder> heldBy_;
  std::filesystem::path heldFolder_;
  std::ostream* err_ = nullptr;
  std::unique_ptr<engine::Prefs> prefs_;
  engine::Prefs* prefsInUse_ = nullptr;  // prefs_, or the store the run was given
  std::future<std::unique_ptr<engine::Prefs>> openingPrefs_;
  engine::Settings settings_;
  std::unique_ptr<engine::AudioDevice> audio_;
  std::future<std::unique_ptr<engine::AudioDevice>> openingAudio_;
  bool holdsSdlAudio_ = false;
  std::unique_ptr<engine::Engine> engine_;
  bool shutDown_ = false;
  // Process-wide switches this run changed, put back at the end.
  std::string previousLanguage_;
  bool previousLogEnabled_ = false;
};

}  // namespace app
