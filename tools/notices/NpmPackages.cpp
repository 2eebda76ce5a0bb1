#include "notices/NpmPackages.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "notices/CopyrightLine.h"

namespace notices {
namespace {

constexpr std::string_view cModules = "node_modules/";
constexpr const char* cNoLicense = "not stated by the package";

// A file that cannot be opened reads as empty text, which then holds no statement and does not
// parse as JSON.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "MIT", {"type": "MIT"}, or [{"type": "MIT"}, {"type": "Apache-2.0"}] of older packages.
std::string licenseOf(const nlohmann::json& entry) {
  const auto one = [](const nlohmann::json& v) -> std::string {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && v.contains("type") && v["type"].is_string())
      return v["type"].get<std::string>();
    return {};
  };
  // A "license" key decides alone: if its value has neither known form the result is empty, and
  // "licenses" is not looked at.
  if (entry.contains("license")) return one(entry["license"]);
  if (entry.contains("licenses") && entry["licenses"].is_array()) {
    std::string all;
    for (const auto& v : entry["licenses"]) {
      const std::string l = one(v);
      if (l.empty()) continue;
      all += (all.empty() ? "" : " OR ") + l;
    }
    return all;
  }
  return {};
}

// The licence files first, then the NOTICE file (where Apache-licensed packages state it).
std::string copyrightIn(const std::filesystem::path& package_dir) {
  std::error_code ec;
  std::vector<std::pair<int, std::filesystem::path>> files;
  for (auto it = std::filesystem::directory_iterator(package_dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.starts_with("license") || name.starts_with("licence") || name.starts_with("copying"))
      files.emplace_back(0, it->path());
    else if (name.starts_with("notice"))
      files.emplace_back(1, it->path());
  }
  // Sorts by rank and then by path, so the result does not depend on the order in which the
  // directory lists its files.
  std::sort(files.begin(), files.end());
  for (const auto& [rank, f] : files)
    if (std::string line = CopyrightLine::FindIn(readFile(f)); !line.empty()) return line;
  return {};
}

}  // namespace

std::vector<Notice> NpmPackages::Read(std::string_view lock_json,
                                      const std::filesystem::path& project_dir) {
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // ends in an empty list below.
  const nlohmann::json lock = nlohmann::json::parse(lock_json, nullptr, false);
  std::vector<Notice> out;
  if (!lock.is_object() || !lock.contains("packages") || !lock["packages"].is_object()) return out;
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& [key, entry] : lock["packages"].items()) {
    // The last occurrence counts, so "node_modules/a/node_modules/old" gives "old", and a scoped
    // name keeps its slash as in "@scope/tool".
    const std::size_t at = key.rfind(cModules);
    if (key.empty() || at == std::string::npos || !entry.is_object()) continue;
    if (entry.value("dev", false)) continue;
    const std::filesystem::path dir = project_dir / key;
    std::error_code ec;
    const bool installed = std::filesystem::exists(dir / "package.json", ec);
    if (entry.value("optional", false) && !installed) continue;
    Notice n;
    n.origin = Notice::Origin::Npm;
    n.name = n.package = key.substr(at + cModules.size());
    n.version = entry.value("version", std::string());
    // The same version found in several places gives one row, taken from the first key that is not
    // skipped.
    if (!seen.emplace(n.package, n.version).second) continue;
    n.license = licenseOf(entry);
    if (installed) {
      // The lockfile's licence wins; package.json is parsed only when the lockfile has none.
      if (n.license.empty()) {
        const nlohmann::json manifest =
            nlohmann::json::parse(readFile(dir / "package.json"), nullptr, false);
        if (manifest.is_object()) n.license = licenseOf(manifest);
      }
      n.copyright = copyrightIn(dir);
    }
    if (n.license.empty()) n.license = cNoLicense;
    out.push_back(std::move(n));
  }
  // Versions compare as text, so "10.0.0" comes before "9.0.0". No two rows share both values, so
  // the order is the same on each run.
  std::sort(out.begin(), out.end(), [](const Notice& a, const Notice& b) {
    return std::tie(a.package, a.version) < std::tie(b.package, b.version);
  });
  return out;
}

}  // namespace notices
