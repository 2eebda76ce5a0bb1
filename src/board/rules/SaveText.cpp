/*
 * Turns lists of optional block numbers into comma-terminated text and back. Reading does not stop
 * at a bad field: it leaves that entry empty, notes its index and goes on, so a damaged text
 * yields what it still holds plus a report of what was wrong.
 */
#include "board/rules/SaveText.h"

#include <charconv>

bool SaveTextReport::Ok() const {
  return foundFields == expectedFields && rejectedFields.empty() && !trailingText;
}

std::string SaveTextReport::Describe(std::string_view what) const {
  if (Ok()) return {};
  std::string line(what);
  line += ":";
  const char* separator = " ";
  if (!rejectedFields.empty()) {
    line += separator;
    line += "rejected fields ";
    for (size_t i = 0; i < rejectedFields.size(); ++i) {
      if (i > 0) line += ",";
      line += std::to_string(rejectedFields[i]);
    }
    separator = "; ";
  }
  if (foundFields != expectedFields) {
    line += separator;
    line += std::to_string(foundFields) + " of " + std::to_string(expectedFields) + " fields";
    separator = "; ";
  }
  if (trailingText) {
    line += separator;
    line += "text after the last field ignored";
  }
  return line;
}

std::string SaveText::Write(std::span<const std::optional<int>> numbers) {
  std::string text;
  for (const std::optional<int>& number : numbers) {
    if (number) text += std::to_string(*number);
    // The last entry gets its comma too: 4 and an empty entry give "4,,", which Read counts as two
    // fields, while "4," counts as one.
    text += ',';
  }
  return text;
}

SaveText::Parsed SaveText::Read(std::string_view text, int field_count, bool empty_allowed) {
  Parsed parsed;
  parsed.report.expectedFields = field_count;
  parsed.numbers.assign(field_count > 0 ? field_count : 0, std::nullopt);

  size_t begin = 0;
  int index = 0;
  while (index < field_count && begin <= text.size()) {
    size_t end = text.find(',', begin);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const std::string_view field = text.substr(begin, end - begin);
    // A text that ends right after a comma (or is empty) holds no further field.
    if (last && field.empty()) break;
    if (field.empty()) {
      if (!empty_allowed) parsed.report.rejectedFields.push_back(index);
    } else if (std::optional<int> number = ParseNumber(field)) {
      parsed.numbers[index] = number;
    } else {
      parsed.report.rejectedFields.push_back(index);
    }
    ++index;
    begin = end + 1;
    if (last) break;
  }
  parsed.report.foundFields = index;
  // begin is now past the last field's comma, so with two fields expected "4,6," is complete and
  // "4,6,8" has trailing text.
  if (index == field_count && begin < text.size()) parsed.report.trailingText = true;
  return parsed;
}

std::optional<int> SaveText::ParseNumber(std::string_view field) {
  int value = 0;
  const char* first = field.data();
  const char* last = field.data() + field.size();
  // from_chars takes no leading space or plus sign and reports overflow through ec. The ptr test
  // turns down "12x", which would otherwise read as 12.
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  if (value < cMinBlockNumber) return std::nullopt;
  return value;
}
