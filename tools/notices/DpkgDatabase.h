// What dpkg knows of the installed packages: which package installed a file
// (from its file lists) and each package's version (from its status file).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace notices {

class DpkgDatabase {
 public:
  // `info_dir` holds PACKAGE[:ARCH].list files; `status_file` the package records.
  DpkgDatabase(std::filesystem::path info_dir, std::filesystem::path status_file);

  // The package that installed `file` (the file a symbolic link points to first; found under
  // /usr or without it on merged-/usr systems), or nullopt.
  std::optional<std::string> OwnerOf(const std::filesystem::path& file);
  // The version of an installed package, or nullopt when it is not installed.
  std::optional<std::string> VersionOf(std::string_view package);

 private:
  void loadLists_();
  void loadStatus_();

  std::filesystem::path infoDir_, statusFile_;
  std::map<std::string, std::string, std::less<>> owners_;    // path -> package
  std::map<std::string, std::string, std::less<>> versions_;  // package -> version
  bool listsLoaded_ = false, statusLoaded_ = false;
};

}  // namespace notices
