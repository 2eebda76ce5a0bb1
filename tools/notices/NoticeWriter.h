// Writes the notices list as the C++ source of the game's NoticesList::All(), and the Debian
// package's machine-readable copyright file (/usr/share/doc/quolix/copyright).
#pragma once

#include <string>
#include <vector>

#include "notices/Notice.h"

namespace notices {

class NoticeWriter {
 public:
  NoticeWriter() = delete;

  static std::string CppSource(const std::vector<Notice>& notices);

  // What the package says of its own files.
  struct Own {
    std::string upstreamName;  // "Quolix"
    std::string contact;       // "Name <address>"
    std::string copyright;     // "2027 Pelno"
    std::string license;       // its short name
    std::string licenseText;   // its terms; lines apart by '\n'
  };
  // The copyright file in Debian's machine-readable format 1.0: the package's own files under
  // `own`, and a comment naming each library the game compiles in (`compiled_in`) with its
  // version, licence and copyright line. Values are written on one line each (line breaks
  // folded), the licence text as the format's continuation lines.
  static std::string DebianCopyright(const Own& own, const std::vector<Notice>& compiled_in);
  // `text` as a C++ string literal (octal escapes for everything but printable ASCII).
  static std::string Literal(std::string_view text);
};

}  // namespace notices
