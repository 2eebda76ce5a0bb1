// A folder of the process's own under the system's temporary folder ($TMPDIR, else /tmp):
// made with mkdtemp, so it is new, unguessable and readable by its owner only, and removed
// with everything in it when the object goes. Symbolic links inside are removed, never followed.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class TempFolder {
 public:
  // `prefix` starts the folder's name ("quolix-headless-" gives "quolix-headless-Ab3xYz").
  // Check Made() before use: it fails only when the temporary folder cannot be written.
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

  // The system's temporary folder: $TMPDIR when it names an absolute path, else /tmp.
  static std::filesystem::path SystemTemp();

 private:
  std::filesystem::path path_;
};

}  // namespace engine
