// The notices of everything the game ships, links, loads or uses (libraries,
// fonts, helper programs) and of the ranking backend's npm packages, each
// with its licence and copyright line. The list is written at build time by
// tools/notices from the licence files of the installed packages, so it
// follows the machine the game is built on.
#pragma once

#include <span>
#include <string_view>

class NoticesList {
 public:
  enum class Origin { Debian, Npm };

  struct Entry {
    std::string_view name;     // the upstream project's name
    std::string_view package;  // the Debian or npm package
    std::string_view version;
    std::string_view license;
    std::string_view copyright;  // may be empty
    Origin origin;
  };

  NoticesList() = delete;

  // Debian packages by package name, then npm packages by name and version.
  static std::span<const Entry> All();
};
