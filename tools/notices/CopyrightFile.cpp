#include "notices/CopyrightFile.h"

#include <cctype>
#include <map>
#include <vector>

#include "notices/CopyrightLine.h"

namespace notices {
namespace {

// The casts are needed because isspace is undefined for negative values, which the bytes of "©"
// are where char is signed.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// One paragraph of the machine-readable format: field name -> its lines (the first is the text
// after the colon, the rest are the continuation lines, trimmed).
using Paragraph = std::map<std::string, std::vector<std::string>>;

std::vector<Paragraph> paragraphs(std::string_view text) {
  // Starting with one empty paragraph means out.back() is valid from the first line on.
  std::vector<Paragraph> out(1);
  std::string field;
  std::size_t start = 0;
  // With "<=" a last line without a newline is read too; start then moves past the size and ends
  // the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (trim(line).empty()) {
      // A new paragraph is opened only after one with fields, so several blank lines in a row
      // leave no empty paragraphs. Clearing the field keeps an indented line after the gap from
      // joining a field of the paragraph before.
      if (!out.back().empty()) out.emplace_back();
      field.clear();
    } else if (line.front() == ' ' || line.front() == '\t') {
      if (!field.empty()) out.back()[field].emplace_back(trim(line));
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      field = std::string(line.substr(0, colon));
      // Stored even when empty, so index 0 is the text after the colon. A field repeated in the
      // same paragraph adds to the same list.
      out.back()[field].emplace_back(trim(line.substr(colon + 1)));
    }
  }
  // Empty text therefore gives an empty vector, which Read checks before it calls front().
  if (out.back().empty()) out.pop_back();
  return out;
}

std::string firstLine(const Paragraph& p, const std::string& field) {
  auto it = p.find(field);
  if (it == p.end()) return {};
  // A lone "." stands for a blank line in this format, so it is no value.
  for (const std::string& l : it->second)
    if (!l.empty() && l != ".") return l;
  return {};
}

// "Files: *" first, else the first files paragraph.
const Paragraph* mainFiles(const std::vector<Paragraph>& ps) {
  // The result points into the caller's vector and is null when no paragraph has a Files field.
  const Paragraph* first = nullptr;
  for (const Paragraph& p : ps) {
    auto files = p.find("Files");
    if (files == p.end()) continue;
    if (!first) first = &p;
    for (const std::string& l : files->second)
      if (l == "*" || l.starts_with("* ")) return &p;
  }
  return first;
}

std::string copyrightOf(const Paragraph& p) {
  auto it = p.find("Copyright");
  if (it == p.end()) return {};
  std::vector<std::string> holders;
  for (const std::string& l : it->second)
    if (!l.empty()) holders.push_back(l);
  // Without this check front() would be called on an empty vector when the field has no text at
  // all.
  if (holders.empty()) return {};
  std::string line = holders.front();
  while (!line.empty() && (line.back() == ',' || line.back() == ';')) line.pop_back();
  const std::string head = line.substr(0, 9);
  if (head != "Copyright" && head != "copyright" && !line.starts_with("\xc2\xa9") &&
      !line.starts_with("(c)") && !line.starts_with("(C)"))
    line = "Copyright " + line;
  if (holders.size() > 1) line += " and others";
  return CopyrightLine::CompressYears(line);
}

// Licences of free-form files, told by a phrase of their text (first match wins); a version
// named soon after the phrase is added to the name.
struct Phrase {
  std::string_view phrase;
  std::string_view license;
  std::string_view version = {};  // e.g. "2.1": "LGPL" becomes "LGPL-2.1+"
};
// The order matters. "Lesser General Public License" contains "General Public License", so the
// plain GPL entry must come after the LGPL ones, and the runtime exception before them all.
constexpr Phrase cPhrases[] = {
    {"GCC RUNTIME LIBRARY EXCEPTION", "GPL-3+ with GCC Runtime Library Exception"},
    {"Lesser General Public", "LGPL", "2.1"},
    {"Library General Public", "LGPL", "2"},
    {"Permission to use, copy, modify, distribute, and sell", "HPND-sell-variant"},
    {"Permission is hereby granted, free of charge", "MIT"},
    {"General Public License", "GPL", "2"},
};
constexpr std::size_t cVersionNear = 300;  // characters after the phrase

std::string licenseFromText(std::string_view text) {
  for (const Phrase& p : cPhrases) {
    const std::size_t at = text.find(p.phrase);
    if (at == std::string_view::npos) continue;
    std::string license(p.license);
    // Without the version near the phrase the bare name is returned: a text with "General Public
    // License" and only "version 3" gives "GPL".
    if (!p.version.empty() &&
        text.substr(at, cVersionNear).find("version " + std::string(p.version)) !=
            std::string_view::npos)
      license += "-" + std::string(p.version) + "+";
    return license;
  }
  return {};
}

}  // namespace

CopyrightFile::Summary CopyrightFile::Read(std::string_view text) {
  Summary summary;
  const std::vector<Paragraph> ps = paragraphs(text);
  const bool machineReadable =
      !ps.empty() && (ps.front().contains("Format") || ps.front().contains("Format-Specification"));
  if (machineReadable) {
    summary.upstreamName = firstLine(ps.front(), "Upstream-Name");
    if (const Paragraph* files = mainFiles(ps)) {
      auto license = files->find("License");
      if (license != files->end() && !license->second.empty()) summary.license = license->second[0];
      summary.copyright = copyrightOf(*files);
    }
    // A file by field that yields neither value falls through to the search and keeps the upstream
    // name already read.
    if (!summary.license.empty() || !summary.copyright.empty()) return summary;
  }
  summary.copyright = CopyrightLine::FindIn(text);
  summary.license = licenseFromText(text);
  return summary;
}

}  // namespace notices
