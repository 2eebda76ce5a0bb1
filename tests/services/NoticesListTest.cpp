// The build's notices list: what the game links, loads and uses is there
// with its licence, and it is what this machine has installed now.
#include "services/NoticesList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "notices/DpkgDatabase.h"
#include "notices/NpmPackages.h"

namespace {

namespace fs = std::filesystem;

const fs::path cBackendLock = fs::path(QUOLIX_SOURCE_DIR) / "backend" / "package-lock.json";

// Gives a pointer to the first row of that package name, or nullptr if there is none; a package
// listed at several versions is found at its first one.
const NoticesList::Entry* find(std::string_view package) {
  for (const NoticesList::Entry& e : NoticesList::All())
    if (e.package == package) return &e;
  return nullptr;
}

TEST(NoticesList, NamesEveryLibraryFontAndServerPackageWithItsLicence) {
  struct Case {
    const char* what;
    const char* package;
    std::vector<const char*> licenses;  // one of these is part of its licence
  };
  std::vector<Case> cases = {
      {"SDL2", "libsdl2-2.0-0", {"zlib"}},
      {"SDL2_ttf", "libsdl2-ttf-2.0-0", {"zlib"}},
      {"SDL2_mixer", "libsdl2-mixer-2.0-0", {"zlib"}},
      {"SDL2_image", "libsdl2-image-2.0-0", {"zlib"}},
      {"SQLite", "libsqlite3-0", {"public-domain"}},
      {"libcurl", "libcurl4", {"curl"}},
      {"libxml2", "libxml2", {"MIT"}},
      {"nlohmann-json", "nlohmann-json3-dev", {"MIT", "Expat"}},
      {"CLI11", "libcli11-dev", {"BSD-3"}},
      {"Noto CJK fonts", "fonts-noto-cjk", {"OFL", "SIL"}},
      {"Noto fonts", "fonts-noto-core", {"OFL", "SIL"}},
  };
  if (fs::exists(cBackendLock)) cases.push_back({"Parse Server", "parse-server", {"Apache-2.0"}});
  for (const Case& c : cases) {
    const NoticesList::Entry* e = find(c.package);
    ASSERT_NE(e, nullptr) << c.what << " (" << c.package << ") is missing";
    bool named = false;
    // One hit is enough, as the same licence goes by different names: for nlohmann-json either MIT
    // or Expat will do.
    for (const char* l : c.licenses) named = named || e->license.find(l) != std::string_view::npos;
    EXPECT_TRUE(named) << c.what << " has licence " << e->license;
    EXPECT_FALSE(e->version.empty()) << c.what;
    EXPECT_NE(e->copyright.find("opyright"), std::string_view::npos)
        << c.what << " has copyright line \"" << e->copyright << "\"";
  }
}

TEST(NoticesList, EveryRowHasANameAndALicenceAndAppearsOnce) {
  // Keyed by name and version together, so one package may appear at two versions but not twice at
  // the same one.
  std::set<std::pair<std::string_view, std::string_view>> seen;
  bool npmStarted = false;
  for (const NoticesList::Entry& e : NoticesList::All()) {
    EXPECT_FALSE(e.name.empty()) << e.package;
    EXPECT_FALSE(e.license.empty()) << e.package;
    EXPECT_TRUE(seen.emplace(e.package, e.version).second) << e.package << " twice";
    // Stays set from the first npm row on, so a Debian row anywhere after it fails the check
    // below.
    if (e.origin == NoticesList::Origin::Npm) npmStarted = true;
    EXPECT_FALSE(npmStarted && e.origin == NoticesList::Origin::Debian)
        << e.package << ": the Debian packages come first";
  }
}

// The list is written from what is installed when the game is built: it names the installed
// version of every Debian package and exactly the backend's locked npm packages.
TEST(NoticesList, IsWhatThisMachineHasInstalled) {
  notices::DpkgDatabase dpkg("/var/lib/dpkg/info", "/var/lib/dpkg/status");
  std::vector<std::string> npm;
  for (const NoticesList::Entry& e : NoticesList::All()) {
    if (e.origin == NoticesList::Origin::Debian)
      EXPECT_EQ(dpkg.VersionOf(e.package), std::string(e.version)) << e.package;
    else
      npm.push_back(std::string(e.package) + "@" + std::string(e.version));
  }
  std::vector<std::string> locked;
  if (fs::exists(cBackendLock)) {
    std::ifstream in(cBackendLock);
    const std::string lock((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& n : notices::NpmPackages::Read(lock, cBackendLock.parent_path()))
      locked.push_back(n.package + "@" + n.version);
  }
  // Vectors compare in order, so a missing, extra or reordered npm row fails.
  EXPECT_EQ(npm, locked);
}

}  // namespace
