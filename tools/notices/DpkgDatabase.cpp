/*
 * Tells which package installed a file and which version of a package is installed. Each question
 * reads its own source on the first call and keeps it in a map, so later calls are plain lookups
 * and do not see changes on disk. A source that cannot be read leaves its map empty, and the
 * answers are then nullopt.
 */
#include "notices/DpkgDatabase.h"

#include <fstream>
#include <vector>

namespace notices {
namespace {

// The same file under the other spelling of a merged /usr: /lib <-> /usr/lib and so on.
std::vector<std::string> spellings(const std::string& path) {
  std::vector<std::string> out{path};
  for (const char* top : {"/lib", "/lib64", "/bin", "/sbin"}) {
    // The slash keeps "/lib" from matching paths under "/lib64".
    const std::string plain = std::string(top) + "/";
    const std::string usr = "/usr" + plain;
    // Four is the length of "/usr", so "/usr/lib/x.so" also gives "/lib/x.so".
    if (path.starts_with(usr)) out.push_back(path.substr(4));
    if (path.starts_with(plain)) out.push_back("/usr" + path);
  }
  return out;
}

}  // namespace

DpkgDatabase::DpkgDatabase(std::filesystem::path info_dir, std::filesystem::path status_file)
    : infoDir_(std::move(info_dir)), statusFile_(std::move(status_file)) {}

void DpkgDatabase::loadLists_() {
  if (listsLoaded_) return;
  // Set before reading, so a failed attempt is not repeated with each question.
  listsLoaded_ = true;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(infoDir_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".list") continue;
    std::string package = it->path().stem().string();
    package = package.substr(0, package.find(':'));  // libfoo:amd64 -> libfoo
    std::ifstream in(it->path());
    // emplace keeps the first owner of a path, so one that several packages list stays with the
    // list read first, and directory order is not specified.
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) owners_.emplace(line, package);
  }
}

void DpkgDatabase::loadStatus_() {
  if (statusLoaded_) return;
  statusLoaded_ = true;
  std::ifstream in(statusFile_);
  std::string package, version, status;
  const auto flush = [&] {
    // The space counts: "install ok installed" passes, "purge ok not-installed" does not.
    if (!package.empty() && !version.empty() && status.ends_with(" installed"))
      versions_.emplace(package, version);
    package.clear();
    version.clear();
    status.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.empty())
      flush();
    else if (line.starts_with("Package: "))
      package = line.substr(9);
    else if (line.starts_with("Version: "))
      version = line.substr(9);
    else if (line.starts_with("Status: "))
      status = line.substr(8);
  }
  // Stores the last record when no blank line follows it.
  flush();
}

std::optional<std::string> DpkgDatabase::OwnerOf(const std::filesystem::path& file) {
  loadLists_();
  // The file a link points to first: a library's development link belongs to the -dev
  // package, the library itself to the one the game runs with.
  std::vector<std::string> candidates;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (!ec) candidates = spellings(real.string());
  // Tried second, for files that cannot be resolved and for links that a package lists under their
  // own name.
  for (const std::string& s : spellings(file.lexically_normal().string())) candidates.push_back(s);
  for (const std::string& c : candidates)
    if (auto it = owners_.find(c); it != owners_.end()) return it->second;
  return std::nullopt;
}

std::optional<std::string> DpkgDatabase::VersionOf(std::string_view package) {
  loadStatus_();
  if (auto it = versions_.find(package); it != versions_.end()) return it->second;
  return std::nullopt;
}

}  // namespace notices
