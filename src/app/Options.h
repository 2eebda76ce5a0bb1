// What the command line asks of one run of the game: the front end, the
// data folder and the overrides that make headless runs reproducible.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/time/Clock.h"

namespace app {

struct Options {
  bool headless = false;
  // Persistent data folder (preferences, screenshots); nullopt for the
  // platform's default (headless: a temporary folder removed at exit).
  std::optional<std::filesystem::path> dataDir{};
  // Seed of the random source; nullopt seeds from the system.
  std::optional<std::uint64_t> seed{};
  // The tag of one of engine::Languages ("ja", "zh-Hant"); nullopt for the system's.
  std::optional<std::string> language{};
  // Start of the local clock; nullopt for the system's local time.
  std::optional<engine::Clock::DateTime> clock{};
  // Network reachability override; nullopt detects it.
  std::optional<bool> network{};
  // Script file, or "-" for standard input; nullopt for an empty script.
  std::optional<std::string> script{};
  std::optional<std::filesystem::path> assets{};
  std::optional<std::filesystem::path> settings{};
  // The ranking backend's URL, over the settings file's; nullopt keeps the settings'.
  std::optional<std::string> backendUrl{};
  bool log = false;
  // Headless screen size in pixels.
  int width = 540;
  int height = 960;
  // Which of the program's scenes to build; nullopt for the default one.
  std::optional<std::string> scene{};
  // Headless: a bot plays this many games and reports each.
  std::optional<int> bot{};
  // The bot's mode: time-limit games instead of normal ones.
  bool botTimeLimit = false;
  // A game record to check (no window, one JSON line) or to play back (in the window, or
  // headless with the final state line).
  std::optional<std::filesystem::path> verify{};
  std::optional<std::filesystem::path> replay{};
  // A session of a record played back: the record's seeds play, and no seed ticket is asked
  // of the server (a replay in the window would take one from the player's server).
  bool replaying = false;
  // The bot plays with the keyboard alone, and reports where its marks were after each move.
  bool botKeys = false;
};

}  // namespace app
