// The game's command line: turns the arguments into Options, or answers
// --help and --version, or reports a usage error.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

class CommandLine {
 public:
  static constexpr int cUsageError = 2;
  // Most games one --bot run may play.
  static constexpr int cMaxBotGames = 1'000'000;

  // Fills `options` from argv. Returns nullopt when the game should run, or
  // the exit code when it should not (0 after --help or --version, 2 for a
  // usage error); the text for the user goes to `out` or `err`. --scene
  // takes one of `scene_names`.
  static std::optional<int> Parse(int argc, const char* const* argv, Options& options,
                                  std::ostream& out, std::ostream& err,
                                  const std::vector<std::string>& scene_names = {});

  // "540x960" into width and height (each 16..8192); false when malformed.
  static bool ParseSize(const std::string& text, int& width, int& height);
};

}  // namespace app
