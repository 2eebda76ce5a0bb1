#include "engine/platform/TempFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

std::filesystem::path TempFolder::SystemTemp() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (SystemTemp() / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp creates the folder exclusively with mode 0700: an existing name, a planted
  // symbolic link included, makes it pick another.
  if (mkdtemp(pattern.data())) {
    path_ = pattern;
  } else {
    Log::Error("TempFolder: cannot make a folder under " + SystemTemp().string());
  }
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);  // unlinks symbolic links, never follows them
}

}  // namespace engine
