// Writes and reads the comma-separated block numbers in which the board and the stock are saved,
// keeping whatever part of a damaged text can still be read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What reading a save text found wrong; the caller logs Describe() as one line when !Ok().
struct SaveTextReport {
  int expectedFields = 0;           // fields the text should hold
  int foundFields = 0;              // fields it held, up to the expected count
  std::vector<int> rejectedFields;  // 0-based indices of fields that could not be read
  bool trailingText = false;        // something other than nothing followed the last field

  bool Ok() const;
  // One line such as "board save text: rejected fields 2,5; 7 of 9 fields; text after the last
  // field ignored". Empty when Ok().
  std::string Describe(std::string_view what) const;
};

class SaveText {
 public:
  struct Parsed {
    std::vector<std::optional<int>> numbers;  // one per expected field; empty when not readable
    SaveTextReport report;
  };

  // Each entry in decimal, or nothing for an empty entry, and each followed by a comma.
  static std::string Write(std::span<const std::optional<int>> numbers);

  // Splits `text` at commas and reads the first `field_count` fields. An empty field is an empty
  // entry when `empty_allowed`, otherwise it is rejected. Anything after the comma that ends the
  // last field is ignored (and reported unless it is empty).
  static Parsed Read(std::string_view text, int field_count, bool empty_allowed);

  // A block number: a 32-bit decimal integer of at least 2, with nothing around it.
  static std::optional<int> ParseNumber(std::string_view field);

  // The smallest number a block can hold on a settled board.
  static constexpr int cMinBlockNumber = 2;
};
