/*
 * Builds two texts in memory from notice rows and returns them; nothing is kept between calls, and
 * rows come out in the order given. CppSource passes each string of a row through Literal, so
 * quotes, line breaks and UTF-8 bytes cannot break the generated source. DebianCopyright folds
 * field values through oneLine and the licence terms through continuation, because a bare line
 * break there would start a new field.
 */
#include "notices/NoticeWriter.h"

#include <cstdio>

namespace notices {

std::string NoticeWriter::Literal(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    // Where char is signed, a byte above 0x7f would be negative and print as a far longer octal
    // number.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7f && c != '?') {  // '?' could start a trigraph
      out += ch;
    } else {
      // Always three digits, the most an octal escape takes, so a digit that follows in the text
      // is not swallowed: © in UTF-8 becomes \302\251. With the backslash and the final null that
      // fills five bytes.
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
    }
  }
  return out + "\"";
}

std::string NoticeWriter::CppSource(const std::vector<Notice>& notices) {
  std::string out =
      "// Written by tools/notices at build time from the licence files of the installed\n"
      "// packages; not to be edited.\n"
      "#include \"services/NoticesList.h\"\n\n"
      "namespace {\n\n"
      "constexpr NoticesList::Entry cEntries[] = {\n";
  for (const Notice& n : notices) {
    out +=
        "    {" + Literal(n.name) + ", " + Literal(n.package) + ", " + Literal(n.version) + ",\n";
    out += "     " + Literal(n.license) + ",\n";
    out += "     " + Literal(n.copyright) + ",\n";
    out += n.origin == Notice::Origin::Npm ? "     NoticesList::Origin::Npm},\n"
                                           : "     NoticesList::Origin::Debian},\n";
  }
  // An array cannot have zero elements, so an empty list gets one blank row, which All() hides by
  // returning an empty span.
  if (notices.empty()) out += "    {\"\", \"\", \"\", \"\", \"\", NoticesList::Origin::Debian},\n";
  out += "};\n\n}  // namespace\n\n";
  out += "std::span<const NoticesList::Entry> NoticesList::All() {\n";
  out += notices.empty() ? "  return {};\n" : "  return cEntries;\n";
  out += "}\n";
  return out;
}

namespace {

// One field value on one line: line breaks and runs of white space become one space.
std::string oneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (space) {
      // White space at the start is dropped here, as out is still empty.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Continuation lines: each line indented by one space, an empty one written " .".
std::string continuation(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  // With <=, empty text still gives one " ." line, and text ending in a line break gets a closing
  // " .".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = oneLine(text.substr(start, end - start));
    out += line.empty() ? " .\n" : " " + line + "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string NoticeWriter::DebianCopyright(const Own& own, const std::vector<Notice>& compiled_in) {
  std::string out = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n";
  out += "Upstream-Name: " + oneLine(own.upstreamName) + "\n";
  out += "Upstream-Contact: " + oneLine(own.contact) + "\n";
  if (!compiled_in.empty()) {
    out +=
        "Comment: The program compiles in code of these libraries, each under its own licence:\n";
    for (const Notice& n : compiled_in) {
      std::string line =
          n.name + " " + n.version + " (Debian package " + n.package + "), " + n.license;
      if (!n.copyright.empty()) line += ", " + n.copyright;
      // Folding the joined row also covers breaks inside its parts; the leading space keeps it
      // within the Comment field.
      out += " " + oneLine(line) + "\n";
    }
    out +=
        " .\n The libraries it links and loads are the packages it depends on, each with its\n"
        " own copyright file; the game's notices panel lists them all.\n";
  }
  // The blank line ends the header paragraph.
  out += "\nFiles: *\n";
  out += "Copyright: " + oneLine(own.copyright) + "\n";
  out += "License: " + oneLine(own.license) + "\n";
  out += continuation(own.licenseText);
  return out;
}

}  // namespace notices
