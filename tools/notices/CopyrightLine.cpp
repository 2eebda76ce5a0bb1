#include "notices/CopyrightLine.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace notices {
namespace {

// The opening line counts, so at most three more are joined to it.
constexpr std::size_t cMaxJoinedLines = 4;

// Works byte by byte and keeps the length, so a position found in the lowered copy is also right
// in the original line.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The views point into the text and live only as long as it does. Empty text gives one empty line.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Where a copyright statement starts in `line`, or nullopt: the word followed by "(c)", "©"
// or a digit, or a line opening with "©" or "(c)" and a digit.
std::optional<std::size_t> statementStart(std::string_view line) {
  const std::string low = lower(line);
  // One placeholder or phrase of this list rules out the whole line, even if the line also holds a
  // year.
  for (const char* marker : {"[yyyy]", "{yyyy}", "<year>", "[year]", "{year}", "copyright notice",
                             "copyright holder", "copyright owner"}) {
    if (low.find(marker) != std::string::npos) return std::nullopt;
  }
  for (std::size_t at = low.find("copyright"); at != std::string::npos;
       at = low.find("copyright", at + 1)) {
    std::string_view rest = trim(std::string_view(low).substr(at + 9));
    if (rest.starts_with(":")) rest = trim(rest.substr(1));
    if (rest.starts_with("(c)") || rest.starts_with("\xc2\xa9") ||
        (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))))
      return at;
  }
  // Without the word, a digit is required somewhere in the line, so a list item such as "(c) You
  // must" is not taken for a statement.
  const std::string_view t = trim(low);
  if ((t.starts_with("\xc2\xa9") || t.starts_with("(c)")) &&
      std::any_of(t.begin(), t.end(),
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return low.find(t);
  return std::nullopt;
}

// Any four digits pass, with no check of the range; that few always fit into an int.
bool isYear(std::string_view s) {
  return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

}  // namespace

std::string CopyrightLine::FindIn(std::string_view text) {
  const std::vector<std::string_view> all = lines(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::optional<std::size_t> at = statementStart(all[i]);
    if (!at) continue;
    // A statement that ends in a comma or a year goes on with its holder on the next line.
    const auto goesOn = [](const std::string& s) {
      return !s.empty() && (s.back() == ',' || std::isdigit(static_cast<unsigned char>(s.back())));
    };
    std::string joined(trim(all[i].substr(*at)));
    // The test is repeated on the text joined so far, so "1986, 1987," takes in "1990", and "1990"
    // takes in the holder below it. A blank line ends the statement in any case.
    for (std::size_t j = i + 1; j < all.size() && j < i + cMaxJoinedLines && goesOn(joined); ++j) {
      const std::string_view next = trim(all[j]);
      if (next.empty()) break;
      joined += ' ';
      joined += next;
    }
    // One space between words.
    std::string single;
    for (char c : joined) {
      const bool space = std::isspace(static_cast<unsigned char>(c));
      // Skips a space after another one, so tabs, carriage returns and runs of blanks end up as a
      // single space.
      if (space && (single.empty() || single.back() == ' ')) continue;
      single += space ? ' ' : c;
    }
    return CompressYears(single);
  }
  return {};
}

std::string CopyrightLine::CompressYears(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    // The neighbours on both sides must not be letters or digits. In "12345" the group 1234 fails
    // on the 5 behind it and 2345 on the 1 before it.
    if (i + 4 <= line.size() && isYear(line.substr(i, 4)) &&
        (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1]))) &&
        (i + 4 == line.size() || !std::isalnum(static_cast<unsigned char>(line[i + 4])))) {
      // A list of years: YEAR (", " YEAR)*.
      std::vector<int> years{std::stoi(std::string(line.substr(i, 4)))};
      std::size_t end = i + 4;
      for (;;) {
        // Looks ahead from the end of the last accepted year. The end moves only when another year
        // follows, so in "2006, Jeremy White" the comma is left to be copied as ordinary text.
        std::size_t k = end;
        if (k < line.size() && line[k] == ',')
          ++k;
        else
          break;
        while (k < line.size() && line[k] == ' ') ++k;
        if (k + 4 <= line.size() && isYear(line.substr(k, 4)) &&
            (k + 4 == line.size() || !std::isalnum(static_cast<unsigned char>(line[k + 4])))) {
          years.push_back(std::stoi(std::string(line.substr(k, 4))));
          end = k + 4;
        } else {
          break;
        }
      }
      std::size_t a = 0;
      // Each round writes one run from a to b. For 1998, 1999, 2000, 2003 the first is "1998-2000"
      // and the second ", 2003". Repeated or falling years are not consecutive and stay separate.
      while (a < years.size()) {
        std::size_t b = a;
        while (b + 1 < years.size() && years[b + 1] == years[b] + 1) ++b;
        if (a > 0) out += ", ";
        out += std::to_string(years[a]);
        if (b > a) out += "-" + std::to_string(years[b]);
        a = b + 1;
      }
      i = end;
    } else {
      out += line[i++];
    }
  }
  return out;
}

}  // namespace notices
