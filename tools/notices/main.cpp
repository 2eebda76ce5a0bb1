// Writes the game's notices list: every library, font and tool the game ships or
// links, from the licence files of the installed Debian packages, and the npm
// packages of the ranking backend; and, when asked, the Debian package's copyright file.
//   quolix_notices --out FILE.cpp [--file PATH]... [--package NAME]...
//                  [--npm-lock package-lock.json] [--dpkg DIR] [--docs DIR]
//                  [--debian-copyright FILE --upstream-name NAME --contact TEXT
//                   --copyright TEXT --license NAME --license-text TEXT
//                   [--compiled-in PATH]...]
// --file names a file the game links, loads or compiles in (the package that
// installed it is listed); --package names a package outright (fonts, tools).
// A file or package that is not installed is left out with a warning. The npm
// packages must be installed beside their lockfile (npm ci): without them their
// copyright lines are unknown, and the run fails rather than write empty ones.
// --compiled-in names a header whose code the program compiles in (header-only
// libraries); the copyright file names its package in its comment.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "notices/CopyrightFile.h"
#include "notices/DpkgDatabase.h"
#include "notices/NoticeWriter.h"
#include "notices/NpmPackages.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes only when the text changed, so what depends on the file is not rebuilt for nothing.
bool writeIfChanged(const fs::path& file, const std::string& text) {
  std::error_code ec;
  if (fs::exists(file, ec) && readFile(file) == text) return true;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out, npmLock, dpkg = "/var/lib/dpkg", docs = "/usr/share/doc", debianCopyright;
  std::vector<fs::path> files;
  std::vector<std::string> packages;
  std::vector<fs::path> compiledIn;
  notices::NoticeWriter::Own own;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "quolix_notices: " << arg << " needs a value\n";
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--out")
      out = value;
    else if (arg == "--file")
      files.emplace_back(value);
    else if (arg == "--package")
      packages.push_back(value);
    else if (arg == "--npm-lock")
      npmLock = value;
    else if (arg == "--dpkg")
      dpkg = value;
    else if (arg == "--docs")
      docs = value;
    else if (arg == "--debian-copyright")
      debianCopyright = value;
    else if (arg == "--compiled-in")
      compiledIn.emplace_back(value);
    else if (arg == "--upstream-name")
      own.upstreamName = value;
    else if (arg == "--contact")
      own.contact = value;
    else if (arg == "--copyright")
      own.copyright = value;
    else if (arg == "--license")
      own.license = value;
    else if (arg == "--license-text")
      own.licenseText = value;
    else {
      std::cerr << "quolix_notices: unknown option " << arg << "\n";
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << "quolix_notices: --out FILE is needed\n";
    return 2;
  }

  notices::DpkgDatabase db(dpkg / "info", dpkg / "status");
  for (const fs::path& f : files) {
    if (auto owner = db.OwnerOf(f))
      packages.push_back(*owner);
    else
      std::cerr << "quolix_notices: warning: no installed package holds " << f.string() << "\n";
  }
  std::set<std::string> unique(packages.begin(), packages.end());

  // The notice of an installed package, from its licence file.
  const auto noticeOf = [&](const std::string& package) -> std::optional<notices::Notice> {
    const auto version = db.VersionOf(package);
    const fs::path copyright = docs / package / "copyright";
    std::error_code ec;
    if (!version || !fs::is_regular_file(copyright, ec)) {
      std::cerr << "quolix_notices: warning: " << package
                << " is not installed or has no licence file; left out\n";
      return std::nullopt;
    }
    const auto summary = notices::CopyrightFile::Read(readFile(copyright));
    notices::Notice n;
    n.name = summary.upstreamName.empty() ? package : summary.upstreamName;
    n.package = package;
    n.version = *version;
    n.license = summary.license.empty() ? "see " + copyright.string() : summary.license;
    n.copyright = summary.copyright;
    return n;
  };
  std::vector<notices::Notice> list;
  for (const std::string& package : unique)
    if (auto n = noticeOf(package)) list.push_back(std::move(*n));
  std::sort(list.begin(), list.end(), [](const notices::Notice& a, const notices::Notice& b) {
    return a.package < b.package;
  });

  std::error_code ec;
  if (!npmLock.empty()) {
    if (!fs::is_regular_file(npmLock, ec)) {
      std::cerr << "quolix_notices: " << npmLock.string() << " is missing\n";
      return 1;
    }
    const fs::path modules = npmLock.parent_path() / "node_modules";
    if (!fs::is_directory(modules, ec)) {
      std::cerr
          << "quolix_notices: " << modules.string()
          << " is missing, so the npm packages' copyright lines cannot be read: run `npm ci` in "
          << npmLock.parent_path().string() << " (scripts/install-deps does)\n";
      return 1;
    }
    auto npm = notices::NpmPackages::Read(readFile(npmLock), npmLock.parent_path());
    if (npm.empty()) std::cerr << "quolix_notices: warning: no packages in " << npmLock << "\n";
    list.insert(list.end(), npm.begin(), npm.end());
  }

  if (!writeIfChanged(out, notices::NoticeWriter::CppSource(list))) {
    std::cerr << "quolix_notices: cannot write " << out.string() << "\n";
    return 1;
  }
  if (!debianCopyright.empty()) {
    if (own.upstreamName.empty() || own.contact.empty() || own.copyright.empty() ||
        own.license.empty() || own.licenseText.empty()) {
      std::cerr << "quolix_notices: --debian-copyright needs --upstream-name, --contact, "
                   "--copyright, --license and --license-text\n";
      return 2;
    }
    std::vector<notices::Notice> embedded;
    for (const fs::path& header : compiledIn) {
      const auto owner = db.OwnerOf(header);
      if (!owner) {
        std::cerr << "quolix_notices: no installed package holds " << header.string() << "\n";
        return 1;
      }
      auto n = noticeOf(*owner);
      if (!n) return 1;  // a copyright file that leaves out compiled-in code is wrong
      embedded.push_back(std::move(*n));
    }
    if (!writeIfChanged(debianCopyright, notices::NoticeWriter::DebianCopyright(own, embedded))) {
      std::cerr << "quolix_notices: cannot write " << debianCopyright.string() << "\n";
      return 1;
    }
  }
  return 0;
}
