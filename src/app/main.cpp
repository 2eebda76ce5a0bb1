// Starts the game: a window by default, or the scripted headless driver.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "app/RecordPlayer.h"
#include "app/ReplayWindow.h"
#include "app/SecondLaunch.h"
#include "app/WindowFrontEnd.h"
#include "engine/log/Log.h"
#include "engine/render/Screenshot.h"
#include "record/RecordCodec.h"
#include "scene/build/GameSceneBuilder.h"
#include "scene/demo/DemoSceneBuilder.h"
#include "scene/driver/GameBot.h"

namespace {

struct SceneChoice {
  const char* name;
  app::SceneBuilder build;
};
// The scenes a run can build (--scene NAME); the first is the default.
constexpr SceneChoice cScenes[] = {
    {"game", scene::BuildGameScene},
    {"demo", scene::BuildDemoScene},
    {"notices", scene::BuildNoticeGalleryScene},
};

// Matches the requested name against the table by exact comparison. Without a request, or with a
// name the table lacks, the first entry is built.
app::SceneBuilder chosenScene(const app::Options& options) {
  for (const SceneChoice& s : cScenes)
    if (options.scene && *options.scene == s.name) return s.build;
  return cScenes[0].build;
}

// The application is started before the driver is made, and the script then decides where commands
// come from: no script gives the driver an empty stream, "-" gives it standard input, and anything
// else is opened as a file. The driver's result becomes the exit code.
int runHeadless(app::Application& application) {
  const app::Options& options = application.options();
  application.Start(chosenScene(options), options.width, options.height);
  app::HeadlessDriver driver(application, [](engine::Scene& scene, int width, int height,
                                             const std::filesystem::path& file) {
    return engine::SaveScreenshot(scene, width, height, file);
  });
  if (!options.script) {
    std::istringstream empty;
    return driver.Run(empty, std::cout, std::cerr);
  }
  if (*options.script == "-") return driver.Run(std::cin, std::cout, std::cerr);
  std::ifstream file(*options.script);
  if (!file) {
    std::cerr << "cannot read the script " << *options.script << std::endl;
    return app::HeadlessDriver::cExitFailed;
  }
  return driver.Run(file, std::cout, std::cerr);
}

// Plays whole games with the bot from launch (tutorial and title included); one
// JSON line per game, then the frame rate. With the keys, one line per move first, saying
// where the keyboard's marks were after it.
int runBot(app::Application& application, int games) {
  const app::Options& options = application.options();
  application.Start(scene::BuildGameScene, options.width, options.height);
  scene::GameBot bot(application.engine(),
                     options.botKeys ? scene::GameBot::Hands::keys : scene::GameBot::Hands::mouse);
  bot.onRingCheck = [](const scene::GameBot::RingCheck& c) {
    std::cout << nlohmann::json{{"game", c.game},
                                {"move", c.move},
                                {"to", c.cellX >= 0 ? nlohmann::json{c.cellX, c.cellY}
                                                    : nlohmann::json("keep")},
                                {"cursor", {c.cursorX, c.cursorY}},
                                {"cursorShown", c.cursorShown},
                                {"focus", c.focus.empty() ? nlohmann::json(nullptr)
                                                          : nlohmann::json(c.focus)},
                                {"onBoard", c.onBoard}}
                     .dump()
              << '\n';
  };
  const auto start = std::chrono::steady_clock::now();
  const auto reports = bot.Play(games, options.botTimeLimit);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int number = 0;
  for (const auto& r : reports) {
    nlohmann::json line{{"game", ++number},
                        {"mode", r.timeLimit ? "timeLimit" : "normal"},
                        {"score", r.score},
                        {"moves", r.moves},
                        {"largestCombo", r.largestCombo},
                        {"finished", r.finished}};
    if (!r.record.empty()) line["record"] = r.record;
    if (options.botKeys) line["ringMisplaced"] = r.ringMisplaced;
    std::cout << line.dump() << std::endl;
  }
  std::cout << nlohmann::json{{"games", reports.size()},
                              {"frames", bot.framesRun()},
                              {"seconds", seconds},
                              {"framesPerSecond", seconds > 0 ? bot.framesRun() / seconds : 0.0}}
                   .dump()
            << std::endl;
  application.Shutdown();
  if (static_cast<int>(reports.size()) < games) return 1;
  for (const auto& r : reports)
    if (!r.finished) return 1;
  return 0;
}

// The file's bytes, at most one more than a record may hold (the reader refuses it then), so
// no file costs more memory than that.
std::optional<std::string> readRecordFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(RecordCodec::cMaxFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// --verify FILE: one JSON line; 0 when the record is whole and true, 1 otherwise.
int runVerify(const app::Options& options) {
  app::RecordPlayer::Result result;
  if (const auto bytes = readRecordFile(*options.verify))
    result = app::RecordPlayer::Play(*bytes, options);
  else
    result.reason = "cannot read " + options.verify->string();
  std::cout << app::RecordPlayer::VerifyLine(result).dump() << std::endl;
  return result.ok ? 0 : 1;
}

// --headless --replay FILE: the replayed game's state line at its end, or why it could not be
// played (stderr, exit 1).
int runReplayHeadless(const app::Options& options) {
  app::RecordPlayer::Result result;
  if (const auto bytes = readRecordFile(*options.replay))
    result = app::RecordPlayer::Play(*bytes, options, true);
  else
    result.reason = "cannot read " + options.replay->string();
  if (!result.ok) {
    std::cerr << "quolix: the record does not play back: " << result.reason << std::endl;
    return 1;
  }
  std::cout << result.finalState.dump() << std::endl;
  return 0;
}

// --replay FILE: the record played back in the window, with its speed control.
int runReplayWindow(const app::Options& options) {
  const auto bytes = readRecordFile(*options.replay);
  if (!bytes) {
    std::cerr << "quolix: cannot read " << options.replay->string() << std::endl;
    return 1;
  }
  return app::ReplayWindow::Run(*bytes, options);
}

int run(const app::Options& options) {
  if (options.verify) return runVerify(options);
  if (options.replay && options.headless) return runReplayHeadless(options);
  if (options.replay) return runReplayWindow(options);
  // A window hears a second launch's request to come forward from before it holds its folder.
  if (!options.headless) app::SecondLaunch::ListenForRaise();
  app::Application application(options);
  if (options.bot) return runBot(application, *options.bot);
  if (options.headless) return runHeadless(application);
  if (const auto& holder = application.DataFolderHeldBy())
    return app::SecondLaunch::Answer(*holder, application.HeldFolder(), std::cerr);
  app::WindowFrontEnd window(application);
  if (!window.Open()) {
    std::cerr << "quolix: " << window.failure()
              << "; run with --headless, or set SDL_VIDEODRIVER=offscreen for a window without one"
              << std::endl;
    return 1;
  }
  return window.Run(chosenScene(options));
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::vector<std::string> sceneNames;
  // Taken from the same table chosenScene searches, so a scene added there is known to the parser
  // too.
  for (const SceneChoice& s : cScenes) sceneNames.emplace_back(s.name);
  // A value from Parse ends the process with that exit code before an Application is built; no
  // value means the options are ready to use.
  if (auto code = app::CommandLine::Parse(argc, argv, options, std::cout, std::cerr, sceneNames))
    return *code;
  if (options.log) engine::Log::SetEnabled(true);
  const int code = run(options);
  SDL_Quit();  // after every service that used SDL is gone
  return code;
}
