// The npm packages of a project, from its package-lock.json: each package's
// name, version and licence, and the copyright line of its licence file when
// the packages are installed beside the lockfile.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "notices/Notice.h"

namespace notices {

class NpmPackages {
 public:
  NpmPackages() = delete;

  // `lock_json` is the lockfile's text, `project_dir` the folder it sits in. A package whose
  // lockfile entry and manifest name no licence says so ("not stated by the package"). Optional
  // packages count only when installed (they are often for other platforms); the project
  // itself and development-only packages are left out. Sorted by name and version, each
  // name and version once. A lockfile that cannot be read gives an empty list.
  static std::vector<Notice> Read(std::string_view lock_json,
                                  const std::filesystem::path& project_dir);
};

}  // namespace notices
