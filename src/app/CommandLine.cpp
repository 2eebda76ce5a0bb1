/*
 * Declares the options to CLI11 and lets it parse argv, then copies what was given into the
 * caller's Options. A value that needs more than a plain string is checked twice with the same
 * function: a validator runs it during the parse so that a bad value ends as a usage error, and
 * the copying step runs it again to get the value. Rules between options, such as which need
 * --headless, are declared to CLI11 too, so the copying step can take them as met.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ScriptParser.h"
#include "engine/locale/Languages.h"
#include "engine/platform/UrlPolicy.h"

#ifndef QUOLIX_VERSION
// Fallback so that a build that defines no version still compiles; --version then prints "quolix
// 0.0.0".
#define QUOLIX_VERSION "0.0.0"
#endif

namespace app {

namespace {

// Accepts the text only when the number fills it. from_chars skips no leading space and takes no
// plus sign, and reports an overflow through ec. "12x" parses as 12 but stops at the x, so it is
// refused although `out` already holds 12: use `out` only after true.
template <class T>
bool parseInt(std::string_view s, T& out) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

// A value as an error message quotes it: control characters written out, long ones cut.
std::string shown(const std::string& value) { return ScriptParser::Printable(value, 80); }

}  // namespace

// Splits at the first 'x', so "540x960x2" fails because "960x2" is not a whole number. The outputs
// are written only on success.
bool CommandLine::ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  // For "540x" the second part starts at the very end of the text, which substr allows; it is
  // empty and parseInt refuses it.
  if (!parseInt(std::string_view(text).substr(0, x), w) ||
      !parseInt(std::string_view(text).substr(x + 1), h))
    return false;
  constexpr int cMin = 16, cMax = 8192;  // pixels
  // Negative sizes, which parseInt accepts for an int, are turned down here.
  if (w < cMin || h < cMin || w > cMax || h > cMax) return false;
  width = w;
  height = h;
  return true;
}

// Flags are bound straight to `options` and can change it during the parse, so after a usage error
// its contents may be partly filled. The other options wait in local strings until the parse has
// succeeded.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, Options& options,
                                      std::ostream& out, std::ostream& err,
                                      const std::vector<std::string>& scene_names) {
  CLI::App cli{"Quolix, a number puzzle: divide the blocks on a 3 by 3 board.", "quolix"};
  cli.set_version_flag("--version", std::string("quolix ") + QUOLIX_VERSION);

  std::string dataDir, seed, language, clock, network, script, assets, settings, size, sceneName,
      backend, mode, bot, verify, replay;

  auto* headless = cli.add_flag("--headless", options.headless,
                                "Run with no window: fixed 1/60 s frames, input from a script");
  auto* dataDirOpt =
      cli.add_option("--data-dir", dataDir, "Folder for preferences and screenshots");
  // A validator returns an empty string to accept and a message to refuse. The unsigned type sets
  // the range: "-1" and 18446744073709551616 both fail.
  auto* seedOpt = cli.add_option("--seed", seed, "Seed for reproducible number draws")
                      ->check(CLI::Validator(
                          [](std::string& s) -> std::string {
                            std::uint64_t v;
                            return parseInt(s, v)
                                       ? ""
                                       : "expected a whole number from 0 to " +
                                             std::to_string(UINT64_MAX) + ", got " + shown(s);
                          },
                          "N"));
  std::vector<std::string> tags;
  for (const engine::Language& l : engine::Languages::All()) tags.emplace_back(l.tag);
  auto* langOpt =
      cli.add_option("--lang", language, "Language of the texts")->check(CLI::IsMember(tags));
  auto* clockOpt =
      cli.add_option("--clock", clock, "Start the local clock at \"YYYY-MM-DD HH:MM:SS\"")
          ->check(CLI::Validator(
              [](std::string& s) -> std::string {
                return engine::Clock::Parse(s)
                           ? ""
                           : "expected \"YYYY-MM-DD HH:MM:SS\", got " + shown(s);
              },
              "DATETIME"));
  auto* networkOpt = cli.add_option("--network", network, "Pretend the network is on or off")
                         ->check(CLI::IsMember({"on", "off"}));
  // Either check is enough, so "-" passes although no file need have that name.
  auto* scriptOpt =
      cli.add_option("--script", script, "Script of driver commands, or - for standard input")
          ->check(CLI::IsMember({"-"}) | CLI::ExistingFile)
          ->needs(headless);
  auto* assetsOpt =
      cli.add_option("--assets", assets, "Asset folder")->check(CLI::ExistingDirectory);
  auto* settingsOpt = cli.add_option("--settings", settings, "Settings file (settings.json)")
                          ->check(CLI::ExistingFile);
  auto* backendOpt =
      cli.add_option("--backend", backend,
                     "Ranking backend URL (over the settings' backendServerUrl)")
          ->check(CLI::Validator(
              [](std::string& s) -> std::string {
                std::string why;
                return engine::UrlPolicy::Allows(s, engine::UrlPolicy::Use::Send, &why)
                           ? ""
                           : why + ": " + shown(s);
              },
              "URL"));
  cli.add_flag("--log", options.log, "Write diagnostics to standard error");
  // With an empty `scene_names`, every name given to --scene is refused.
  auto* sceneOpt = cli.add_option("--scene", sceneName, "Scene to build (default: the first)")
                       ->check(CLI::IsMember(scene_names));
  auto* sizeOpt =
      cli.add_option("--size", size, "Headless screen size in pixels (default 540x960)")
          ->check(CLI::Validator(
              [](std::string& s) -> std::string {
                int w, h;
                return ParseSize(s, w, h) ? "" : "expected WxH (16..8192), got " + shown(s);
              },
              "WxH"))
          ->needs(headless);
  // 1 and 1000000 are accepted, 0 and 1000001 are not.
  auto* botOpt = cli.add_option("--bot", bot, "Let a bot play N whole games and report them")
                     ->check(CLI::Validator(
                         [](std::string& s) -> std::string {
                           int games = 0;
                           return parseInt(s, games) && games >= 1 && games <= cMaxBotGames
                                      ? ""
                                      : "expected a whole number of games from 1 to " +
                                            std::to_string(cMaxBotGames) + ", got " + shown(s);
                         },
                         "N"))
                     ->needs(headless);
  // Needing --bot also brings in --headless, which --bot itself needs.
  auto* modeOpt = cli.add_option("--mode", mode, "The bot's games: normal (default) or timeLimit")
                      ->check(CLI::IsMember({"normal", "timeLimit"}))
                      ->needs(botOpt);
  cli.add_flag("--bot-keys", options.botKeys,
               "The bot plays with the keyboard only and reports, after every move, where the "
               "focus ring and the board's cursor were")
      ->needs(botOpt);

  auto* verifyOpt =
      cli.add_option("--verify", verify,
                     "Play a game record back with no window and print one JSON line: whether "
                     "it is whole and true, its score, mode, week and final state")
          ->check(CLI::ExistingFile);
  auto* replayOpt = cli.add_option("--replay", replay,
                                   "Play a game record back: in the window with a speed "
                                   "control, or with --headless printing the final state line")
                        ->check(CLI::ExistingFile)
                        ->excludes(verifyOpt);
  botOpt->excludes(verifyOpt)->excludes(replayOpt);
  scriptOpt->excludes(verifyOpt)->excludes(replayOpt);

  try {
    // --help and --version leave by exception as well, with exit code 0.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints the text to the matching stream and returns CLI11's own code; each nonzero one
    // becomes cUsageError.
    const int code = cli.exit(e, out, err);
    return code == 0 ? 0 : cUsageError;
  }

  // An option tests true only when it was given, so one left out keeps the value `options` came
  // with.
  if (*dataDirOpt) options.dataDir = std::filesystem::path(dataDir);
  if (*seedOpt) {
    std::uint64_t value = 0;
    // The result can be ignored because the validator has already accepted this same text.
    parseInt(seed, value);
    options.seed = value;
  }
  if (*langOpt) options.language = language;
  if (*clockOpt) options.clock = engine::Clock::Parse(clock);
  if (*networkOpt) options.network = network == "on";
  if (*scriptOpt) options.script = script;
  if (*assetsOpt) options.assets = std::filesystem::path(assets);
  if (*settingsOpt) options.settings = std::filesystem::path(settings);
  if (*backendOpt) options.backendUrl = backend;
  if (*sizeOpt) ParseSize(size, options.width, options.height);
  if (*botOpt) {
    int games = 0;
    parseInt(bot, games);
    options.bot = games;
  }
  // An explicit "normal" writes false.
  if (*modeOpt) options.botTimeLimit = mode == "timeLimit";
  if (*sceneOpt) options.scene = sceneName;
  if (*verifyOpt) options.verify = std::filesystem::path(verify);
  if (*replayOpt) options.replay = std::filesystem::path(replay);
  return std::nullopt;
}

}  // namespace app
