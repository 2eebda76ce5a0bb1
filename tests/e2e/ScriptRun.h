// One headless run of the game binary on a script: its exit code, every state
// line it printed and what it wrote to stderr.
#pragma once

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "support/TestTempDir.h"

namespace e2e {

struct ScriptRun {
  int code = -1;
  std::vector<nlohmann::json> states;
  std::string errors;
};

// Runs `script` with the data folder `dir`/data and the `extra` options, in an environment
// with the variables of `env` ("NAME=value") set; a silence longer than `lineLimit` ends the
// reading.
inline ScriptRun RunScript(const app::testing::TestTempDir& dir, const std::string& script,
                           const std::vector<std::string>& extra = {},
                           std::chrono::milliseconds lineLimit = std::chrono::seconds(20),
                           const std::vector<std::string>& env = {}) {
  const auto file = dir / "script.txt";
  std::ofstream(file) << script;
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--script",
                                   file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  ChildProcess child(QUOLIX_BINARY, args, env);
  ScriptRun run;
  if (!child.started()) return run;
  while (auto line = child.ReadLine(lineLimit)) {
    auto parsed = nlohmann::json::parse(*line, nullptr, false);
    if (!parsed.is_discarded()) run.states.push_back(std::move(parsed));
  }
  run.code = child.Wait();
  run.errors = child.errors();
  return run;
}

}  // namespace e2e
