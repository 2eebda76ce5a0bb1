// One row of the notices list: a library, font, tool or npm package with its
// licence and copyright line.
#pragma once

#include <string>

namespace notices {

struct Notice {
  enum class Origin { Debian, Npm };

  std::string name;     // the upstream project's name
  std::string package;  // the Debian or npm package
  std::string version;
  std::string license;    // its short name, e.g. "MIT", "zlib/libpng"
  std::string copyright;  // one line; may be empty when the package states none
  Origin origin = Origin::Debian;

  bool operator==(const Notice&) const = default;
};

}  // namespace notices
