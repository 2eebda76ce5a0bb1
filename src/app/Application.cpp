#include "app/Application.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <ostream>
#include <system_error>

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/SoundOutputProbe.h"
#include "engine/core/BackgroundQueue.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/TempFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace app {

namespace fs = std::filesystem;

Application::Application(const Options& options, engine::Prefs* prefs)
    : Application(options, std::cerr, prefs) {}

Application::Application(const Options& options, std::ostream& err, engine::Prefs* prefs)
    : options_(options),
      // SDL keeps its error text per thread and frees it only for threads it
      // made; the worker gives it back before it ends, or a leak checker sees
      // it lost (a machine with no sound card sets one while opening audio).
      background_(std::make_unique<engine::BackgroundQueue>([] { SDL_TLSCleanup(); })),
      prefsInUse_(prefs),
      previousLanguage_(engine::Text::defaultLanguage),
      previousLogEnabled_(engine::Log::Enabled()) {
  err_ = &err;
  if (options_.log) engine::Log::SetEnabled(true);
  engine::Time::Reset();
  engine::Input::Reset();

  // Platform and the persistent data folder.
  if (options_.headless) {
    platform_ = std::make_unique<engine::HeadlessPlatform>(options_.dataDir.value_or(""));
  } else {
    auto desktop = std::make_unique<engine::DesktopPlatform>();
    desktop->BeginReadingMotionPreference(*background_);
    platform_ = std::move(desktop);
  }
  std::string unsaved;
  const std::optional<fs::path> store = chooseDataFolder_(err, unsaved);
  if (options_.network) platform_->SetNetworkReachableOverride(*options_.network);
  // The language: --lang, else the environment's, for a window and headless alike.
  if (options_.language)
    platform_->SetSystemLanguageOverride(*options_.language);
  else if (options_.headless)
    platform_->SetSystemLanguageOverride(engine::Platform::EnvironmentLanguage());
  engine::Platform::Install(platform_.get());

  // Opening the file can take a few milliseconds (a new file is synced to
  // disk, an old one checked); a window opens meanwhile.
  if (prefsInUse_) {
    engine::PlayerPrefs::Install(prefsInUse_);
  } else if (!store) {
    prefs_ = engine::Prefs::Unsaved(unsaved);
    prefsInUse_ = prefs_.get();
    engine::PlayerPrefs::Install(prefs_.get());
  } else if (options_.headless) {
    const fs::path prefsFile = *store;
    // Headless runs retry a store that cannot be opened on the frames' own clock, so a run
    // gives the same lines every time.
    engine::Prefs::Options fixedSteps;
    fixedSteps.now = [] {
      return engine::Prefs::TimePoint(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(engine::Time::realtimeAsDouble())));
    };
    prefs_ = engine::Prefs::Open(prefsFile, std::move(fixedSteps));
    prefs_->KeepLock(lock_);
    prefsInUse_ = prefs_.get();
    engine::PlayerPrefs::Install(prefs_.get());
    reportNotSaving_();
  } else {
    // The sound output needs SDL_mixer, which takes a few milliseconds to load; a machine
    // with no sound output to open never loads it (nor the forty libraries it brings).
    if (engine::SoundOutputProbe::MayExist(engine::SoundOutputProbe::FromEnvironment()))
      background_->Post([] { engine::MixerLibrary::Get(); });
    openingPrefs_ = background_->Post([prefsFile = *store, lock = lock_] {
      auto prefs = engine::Prefs::Open(prefsFile);
      prefs->KeepLock(lock);
      return prefs;
    });
  }

  settings_ =
      options_.settings ? engine::Settings::LoadFile(*options_.settings) : engine::Settings::Load();
  if (options_.backendUrl) settings_.Set(engine::Settings::cBackendServerUrl, *options_.backendUrl);
  // A player's games take the server's seeds; a headless run's own seeds keep it reproducible,
  // unless it was given a backend to talk to.
  if (options_.replaying)
    settings_.Set(engine::Settings::cSeedTickets, "false");
  else if (!settings_.Has(engine::Settings::cSeedTickets))
    settings_.Set(engine::Settings::cSeedTickets,
                  !options_.headless || options_.backendUrl ? "true" : "false");
  engine::Settings::Install(&settings_);

  if (options_.assets) engine::Resources::SetRoot(*options_.assets);
  if (options_.seed)
    engine::Random::Seed(*options_.seed);
  else
    engine::Random::SeedFromSystem();
  // The system's clock is read through game time, so a record of a game knows every time the
  // game saw (engine::Clock::FollowSystemTime).
  if (options_.clock)
    engine::Clock::SetFixedStart(*options_.clock);
  else
    engine::Clock::FollowSystemTime();
  engine::Text::defaultLanguage = platform_->SystemLanguage();

  // A window opens its sound output alongside the window (BeginOpeningAudio).
  if (options_.headless) installAudio_(engine::Audio::OpenDevice(true));
}

void Application::BeginOpeningAudio() {
  if (audio_ || openingAudio_.valid()) return;
  // A machine with nothing to play on does not start SDL's audio (and its
  // hot-plug thread): the game plays silently.
  // Start() then installs the silent device.
  if (!engine::SoundOutputProbe::MayExist(engine::SoundOutputProbe::FromEnvironment())) return;
  // Holding SDL's audio system for the whole run spares a machine with no
  // sound card SDL's slow tear-down (~100 ms) when the output fails to open.
  holdsSdlAudio_ = true;
  openingAudio_ = background_->Post([] {
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    return engine::Audio::OpenDevice(false);
  });
}

void Application::installAudio_(std::unique_ptr<engine::AudioDevice> device) {
  audio_ = std::move(device);
  engine::Audio::Install(audio_.get());
}

std::optional<fs::path> Application::chooseDataFolder_(std::ostream& err, std::string& unsaved) {
  if (!options_.headless && options_.dataDir) {
    platform_->SetPersistentDataPath(*options_.dataDir);
  } else if (!options_.headless) {
    std::string note;
    if (auto dir = engine::Platform::DefaultPersistentDataPath(&note)) {
      platform_->SetPersistentDataPath(*dir);
      if (!note.empty()) err << "quolix: " << note << std::endl;
    } else {
      // Nowhere that lasts: a folder of the run's own for its pictures, and no store.
      scratch_ = std::make_unique<engine::TempFolder>("quolix-unsaved-");
      platform_->SetPersistentDataPath(scratch_->path());
      dataDir_ = platform_->PersistentDataPath();
      unsaved =
          "there is no home folder to save in (HOME is not set, nor XDG_DATA_HOME, and "
          "the user database names none)";
      err << "quolix: HOME is not set and no home folder is known, so nothing is saved this "
             "run; set HOME, or give --data-dir"
          << std::endl;
      return std::nullopt;
    }
  }
  dataDir_ = platform_->PersistentDataPath();
  engine::StoreLock lock =
      engine::StoreLock::Take(dataDir_, options_.headless ? "headless" : "window");
  if (lock.HeldBy()) {
    heldBy_ = *lock.HeldBy();
    heldFolder_ = dataDir_;
    const std::string who = "another copy of the game (process " + std::to_string(heldBy_->pid) +
                            ") uses " + dataDir_.string();
    if (!options_.headless) {
      unsaved = who;
      return std::nullopt;
    }
    // A headless run aimed at a folder a game holds plays on a copy of its store, in a folder
    // of its own: it reads the held folder and never writes there.
    auto own = std::make_unique<engine::HeadlessPlatform>();
    const fs::path ownDir = own->PersistentDataPath();
    for (const char* suffix : {"", "-wal"}) {
      fs::path from = dataDir_ / cPrefsFileName, to = ownDir / cPrefsFileName;
      from += suffix;
      to += suffix;
      std::error_code ec;
      if (fs::is_regular_file(from, ec)) fs::copy_file(from, to, ec);
    }
    err << "quolix: " << who
        << "; this run plays on a copy of its store in a folder of its own and writes nothing "
           "there"
        << std::endl;
    platform_ = std::move(own);
    dataDir_ = ownDir;
    lock = engine::StoreLock::Take(dataDir_, "headless");
  }
  if (!lock.Held() && !lock.Problem().empty())
    engine::Log::Warning("Application: " + lock.Problem() +
                         "; nothing keeps another copy of the game off this folder");
  lock_ = std::make_shared<engine::StoreLock>(std::move(lock));
  return dataDir_ / cPrefsFileName;
}

void Application::reportNotSaving_() {
  if (!prefs_ || !prefs_->NotSaving() || prefs_->File().empty()) return;
  *err_ << "quolix: " << prefs_->File().string() << ": " << prefs_->NotSavingReason()
        << "; the file is left as it is, and this session is not saved" << std::endl;
}

void Application::awaitPrefs_() {
  if (!openingPrefs_.valid()) return;
  prefs_ = openingPrefs_.get();
  engine::PlayerPrefs::Install(prefs_.get());
  prefsInUse_ = prefs_.get();
  reportNotSaving_();
}

engine::Prefs& Application::prefs() {
  awaitPrefs_();
  return *prefsInUse_;
}

Application::~Application() {
  if (openingAudio_.valid()) installAudio_(openingAudio_.get());
  Shutdown();
  // The scene goes first: its components hold sound channels and preferences.
  engine_.reset();
  engine::Audio::Install(nullptr);
  audio_.reset();
  if (holdsSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  engine::Settings::Install(nullptr);
  engine::PlayerPrefs::Install(nullptr);
  prefs_.reset();
  engine::Platform::Install(nullptr);
  platform_.reset();  // a headless run's own data folder goes with it
  engine::Clock::UseSystemTime();
  engine::Text::defaultLanguage = previousLanguage_;
  engine::Log::SetEnabled(previousLogEnabled_);
}

void Application::Start(SceneBuilder build, int width, int height) {
  awaitPrefs_();  // the scene reads them as it is built
  if (openingAudio_.valid())
    installAudio_(openingAudio_.get());
  else if (!audio_)
    installAudio_(engine::Audio::OpenDevice(options_.headless));
  // A window that cannot make a sound says so once, in plain words (the
  // diagnostics, when on, have said why).
  if (!options_.headless && audio_->Name() == "silent" && !engine::Log::Enabled())
    std::fprintf(stderr, "%s\n", cNoSoundLine);
  engine::Screen::SetSize(width, height);
  engine_ = std::make_unique<engine::Engine>();
  engine_->onEndOfFrame.push_back([this] {
    if (auto path = platform_->TakeScreenshotRequest()) {
      if (!captureScreenshot || !captureScreenshot(*path))
        engine::Log::Warning("Screenshot could not be written to " + *path);
    }
  });
  engine_->onFrameEnd.push_back([this] {
    if (!shutDown_) audio_->Advance(engine::Time::DeltaTime());
    // The frame's writes go to the disk on the store's writer thread.
    prefsInUse_->CommitInBackground();
  });
  // Asked only when everything else is still, before the game sleeps: the
  // writes handed to the writer thread are on disk first, and writes that
  // could not be made (a locked or full disk) keep frames coming at the pace
  // of the store's retries, so they are tried again and the player is told.
  // The sound device parks its thread once nothing has played for a while.
  engine_->dueServices.push_back([this] { return audio_->NextDue(); });
  engine_->dueServices.push_back([this] {
    prefsInUse_->WaitForBackgroundCommits();
    prefsInUse_->CommitInBackground();
    return prefsInUse_->HasPendingWrites() ? engine::Due::After(cPrefsRetrySeconds)
                                           : engine::Due::Never();
  });
  engine::Scene::BuildScope scope(engine_->scene());
  if (build) build(*engine_);
}

void Application::Frame(double frame_seconds, double real_seconds) {
  engine_->Frame(frame_seconds, real_seconds);
}

void Application::Pause(bool paused) {
  engine_->Pause(paused);
  if (paused) prefsInUse_->Commit();
}

bool Application::QuitRequested() const { return platform_->IsQuitRequested(); }

void Application::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  awaitPrefs_();
  if (engine_) engine_->Quit();  // the quit notice, then the frame-end services
  // The last changes are the player's too: when they cannot be written, say so.
  engine::Prefs& prefs = *prefsInUse_;
  if (!prefs.Commit() && prefs.HasPendingWrites() && !prefs.NotSaving())
    *err_ << "quolix: the last changes could not be saved to " << prefs.File().string() << " ("
          << (prefs.LastError().empty() ? "it cannot be opened" : prefs.LastError()) << ")"
          << std::endl;
}

}  // namespace app
