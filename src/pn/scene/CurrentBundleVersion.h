// The version of this build of the game, as players see it.
#pragma once

#include <string>

struct CurrentBundleVersion {
  static inline const std::string version = "1.8.21";
};
