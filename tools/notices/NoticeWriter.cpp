/*
 * Writes the notices as C++ source with a table of entries and the function that returns it.
 * CppSource sends the five texts of every row through Literal, so quotes, line breaks or UTF-8 in
 * a licence file cannot break the generated code.
 */
#include "notices/NoticeWriter.h"

#include <cstdio>

namespace notices {

std::string NoticeWriter::Literal(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7f && c != '?') {  // '?' could start a trigraph
      out += ch;
    } else {
      char esc[5];
      // An octal escape takes at most three digits. Writing all three keeps a digit that follows
      // in the text from being read as part of it.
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
  // C++ has no arrays of size zero, so an empty list gets one blank row, which All() then does not
  // return.
  if (notices.empty()) out += "    {\"\", \"\", \"\", \"\", \"\", NoticesList::Origin::Debian},\n";
  out += "};\n\n}  // namespace\n\n";
  out += "std::span<const NoticesList::Entry> NoticesList::All() {\n";
  out += notices.empty() ? "  return {};\n" : "  return cEntries;\n";
  out += "}\n";
  return out;
}

}  // namespace notices
