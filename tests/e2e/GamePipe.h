// One run of the game binary driven line by line through its standard input
// ("--script -"), for end-to-end tests that choose their next move from the
// state the game reports.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "e2e/ChildProcess.h"

namespace e2e {

class GamePipe {
 public:
  GamePipe(const std::filesystem::path& data, std::vector<std::string> extra)
      : child_(QUOLIX_BINARY, args_(data, std::move(extra))) {}
  bool started() const { return child_.started(); }
  // Sends the lines and then "state"; the state the game answers.
  std::optional<nlohmann::json> Ask(const std::string& lines) {
    if (!child_.Write(lines + "state\n")) return std::nullopt;
    auto line = child_.ReadLine(std::chrono::seconds(60));
    if (!line) return std::nullopt;
    auto state = nlohmann::json::parse(*line, nullptr, false);
    if (state.is_discarded()) return std::nullopt;
    return state;
  }
  void Send(const std::string& lines) { child_.Write(lines); }
  int KillAndWait() {
    child_.Kill(SIGKILL);
    return child_.Wait();
  }
  int QuitAndWait() {
    child_.Write("quit\n");
    return child_.Wait();
  }
  std::string errors() const { return child_.errors(); }

  // The fields of a save text ("24,4,10," -> 24, 4, 10).
  static std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    size_t begin = 0;
    for (size_t comma; (comma = text.find(',', begin)) != std::string::npos; begin = comma + 1)
      out.push_back(text.substr(begin, comma - begin));
    return out;
  }
  // The empty cell to drop the stock's block on: one beside a block it divides or that divides
  // it when `want_division` and there is one, else the first empty cell; nullopt when full.
  static std::optional<std::pair<int, int>> ChooseCell(const nlohmann::json& state,
                                                       bool want_division) {
    BoardGrid grid;
    grid.SetSaveData(state.at("board").get<std::string>());
    const std::vector<std::string> stock = Fields(state.at("stock").get<std::string>());
    const int number = stock.empty() ? 0 : std::stoi(stock[0]);
    std::optional<std::pair<int, int>> first;
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) {
        if (grid.Has(x, y)) continue;
        if (!first) first = {x, y};
        if (want_division && number > 0 && !grid.DivisibleCells(number, x, y).empty())
          return std::pair{x, y};
      }
    return want_division ? std::nullopt : first;
  }
  static std::string DragTo(std::pair<int, int> cell) {
    return "drag stock cell " + std::to_string(cell.first) + " " + std::to_string(cell.second) +
           "\n";
  }

 private:
  static std::vector<std::string> args_(const std::filesystem::path& data,
                                        std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  ChildProcess child_;
};

}  // namespace e2e
