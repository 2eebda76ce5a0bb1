// Reads a Debian package's licence file (/usr/share/doc/PACKAGE/copyright):
// the upstream name, the licence and the copyright line of the package's
// main files. Machine-readable files give them by field; for free-form ones
// the copyright line is searched for and the licence told from the text.
#pragma once

#include <string>
#include <string_view>

namespace notices {

class CopyrightFile {
 public:
  struct Summary {
    std::string upstreamName;  // empty when the file does not say
    std::string license;       // empty when it cannot be told
    std::string copyright;     // empty when none is stated
    bool operator==(const Summary&) const = default;
  };

  CopyrightFile() = delete;

  static Summary Read(std::string_view text);
};

}  // namespace notices
