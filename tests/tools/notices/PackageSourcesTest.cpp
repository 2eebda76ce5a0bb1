// Where the notices come from: dpkg's file lists and status file, and an npm
// lockfile with the packages installed beside it; and the list written as C++.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "notices/DpkgDatabase.h"
#include "notices/NoticeWriter.h"
#include "notices/NpmPackages.h"
#include "support/TestTempDir.h"

namespace notices {
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Notice. Without it a failed comparison would print the rows as raw bytes. The name and the
// origin are not printed.
void PrintTo(const Notice& n, std::ostream* os) {
  *os << n.package << " " << n.version << " [" << n.license << "] \"" << n.copyright << "\"";
}
}  // namespace notices

namespace {

namespace fs = std::filesystem;
using notices::Notice;

// Makes the parent folders first, because opening a stream does not create them. The stream is a
// temporary, so the file is closed and complete when the function returns. Binary mode keeps line
// ends and UTF-8 bytes as given.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Builds a small dpkg database in a temporary folder, with lists that name files in that same
// folder, so that links can really be followed.
TEST(DpkgDatabase, FilesAreTracedToThePackageThatInstalledWhatTheyPointTo) {
  app::testing::TestTempDir dir;
  const fs::path lib = dir / "usr" / "lib";
  write(dir / "info" / "libfoo1:amd64.list", (lib / "libfoo.so.1.2").string() + "\n");
  write(dir / "info" / "libfoo-dev:amd64.list", (lib / "libfoo.so").string() + "\n");
  write(dir / "info" / "libc6:amd64.list", "/lib/x86_64-linux-gnu/libc.so.6\n");
  write(dir / "info" / "libfoo1.md5sums", (lib / "libfoo.so").string() + "\n");  // not a list
  write(lib / "libfoo.so.1.2", "");
  // The target comes first and the link second. The link is listed by libfoo-dev and its target by
  // libfoo1, which lets the test tell which of the two paths is looked up first.
  fs::create_symlink(lib / "libfoo.so.1.2", lib / "libfoo.so");
  // The last record has no blank line after it, so libc6 gets its version only if the record still
  // open at the end of the file is stored as well.
  write(dir / "status",
        "Package: libfoo1\nStatus: install ok installed\nVersion: 1.2-3\n\n"
        "Package: libgone\nStatus: deinstall ok config-files\nVersion: 0.9\n\n"
        "Package: libc6\nStatus: install ok installed\nArchitecture: amd64\nVersion: 2.36-9\n");
  notices::DpkgDatabase db(dir / "info", dir / "status");

  EXPECT_EQ(db.OwnerOf(lib / "libfoo.so"), "libfoo1") << "the library, not its -dev link";
  EXPECT_EQ(db.OwnerOf(lib / "libfoo.so.1.2"), "libfoo1");
  // The list names the file under /lib and the question under /usr/lib. The path as asked is tried
  // as well as the resolved one, so the answer does not depend on whether the machine running the
  // test has this file.
  EXPECT_EQ(db.OwnerOf("/usr/lib/x86_64-linux-gnu/libc.so.6"), "libc6") << "merged /usr";
  // A file that does not exist cannot be resolved, and that must end in nullopt and not in an
  // exception.
  EXPECT_EQ(db.OwnerOf(dir / "nothing.so"), std::nullopt);
  EXPECT_EQ(db.VersionOf("libfoo1"), "1.2-3");
  EXPECT_EQ(db.VersionOf("libc6"), "2.36-9");
  EXPECT_EQ(db.VersionOf("libgone"), std::nullopt) << "removed, only its configuration left";
}

TEST(NpmPackages, InstalledPackagesWithTheirLicencesAndCopyrightLines) {
  app::testing::TestTempDir dir;
  const fs::path m = dir / "node_modules";
  write(m / "parse-server" / "package.json", "{}");
  // This licence file holds only the template, so the search has to go on to the NOTICE file.
  write(m / "parse-server" / "LICENSE",
        "Apache License\n   Copyright [yyyy] [name of copyright owner]\n");
  write(m / "parse-server" / "NOTICE", "Parse Server\n\nCopyright 2015-present Parse Platform\n");
  write(m / "@scope" / "tool" / "package.json", R"({"license": "ISC"})");
  write(m / "@scope" / "tool" / "LICENSE.md", "ISC License\n\nCopyright (c) 2019, 2020 Someone\n");
  // The lockfile gives no licence for this package, so the older array form is read from here and
  // joined to "MIT OR Apache-2.0".
  write(m / "old" / "package.json", R"({"licenses": [{"type": "MIT"}, {"type": "Apache-2.0"}]})");
  write(m / "a" / "package.json", "{}");
  write(m / "bare" / "package.json", R"({"author": "Someone"})");
  write(m / "a" / "node_modules" / "old" / "package.json", "{}");
  // The entry with the empty key is the project itself and gives no row. The optional package is
  // left out because its folder was not created, the dev one because of its flag. The package
  // "old" is there twice in different versions, once nested, and both stay.
  const std::string lock = R"({
    "lockfileVersion": 3,
    "packages": {
      "": {"name": "backend", "license": "UNLICENSED"},
      "node_modules/parse-server": {"version": "8.6.94", "license": "Apache-2.0"},
      "node_modules/@scope/tool": {"version": "1.0.0"},
      "node_modules/old": {"version": "0.1.0"},
      "node_modules/a": {"version": "2.0.0", "license": "MIT"},
      "node_modules/a/node_modules/old": {"version": "0.0.9", "license": "MIT"},
      "node_modules/bare": {"version": "0.2.3"},
      "node_modules/fsevents": {"version": "2.3.3", "license": "MIT", "optional": true},
      "node_modules/test-only": {"version": "1.0.0", "license": "MIT", "dev": true}
    }
  })";
  // Rows are sorted by package and then version as plain strings: "@" comes before the letters,
  // and "0.0.9" before "0.1.0".
  const std::vector<Notice> expected = {
      {"@scope/tool", "@scope/tool", "1.0.0", "ISC", "Copyright (c) 2019-2020 Someone",
       Notice::Origin::Npm},
      {"a", "a", "2.0.0", "MIT", "", Notice::Origin::Npm},
      {"bare", "bare", "0.2.3", "not stated by the package", "", Notice::Origin::Npm},
      {"old", "old", "0.0.9", "MIT", "", Notice::Origin::Npm},
      {"old", "old", "0.1.0", "MIT OR Apache-2.0", "", Notice::Origin::Npm},
      {"parse-server", "parse-server", "8.6.94", "Apache-2.0",
       "Copyright 2015-present Parse Platform", Notice::Origin::Npm},
  };
  EXPECT_EQ(notices::NpmPackages::Read(lock, dir.path()), expected);
}

TEST(NpmPackages, WithoutInstalledPackagesTheLockfileAloneAndBadLockfilesNothing) {
  app::testing::TestTempDir dir;
  const std::string lock = R"({"packages": {
      "node_modules/x": {"version": "1.0.0", "license": "MIT"},
      "node_modules/y": {"version": "1.0.0", "license": "MIT", "optional": true}}})";
  const std::vector<Notice> expected = {{"x", "x", "1.0.0", "MIT", "", Notice::Origin::Npm}};
  EXPECT_EQ(notices::NpmPackages::Read(lock, dir.path()), expected);
  // These cover text that does not parse, JSON that is not an object, "packages" of the wrong
  // type, and no "packages" at all.
  for (const char* bad : {"", "not json", "[]", R"({"packages": []})", R"({"dependencies": {}})"})
    EXPECT_TRUE(notices::NpmPackages::Read(bad, dir.path()).empty()) << bad;
}

TEST(NoticeWriter, TextsBecomeLiteralsThatReadBackAsThemselves) {
  struct Case {
    const char* text;
    const char* literal;
  };
  // The expected side is escaped once more for this source, so "\\302" here means a backslash and
  // three digits in the output. A newline is 10, octal 012, and a question mark is 63, octal 077.
  const std::vector<Case> cases = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"\xc2\xa9 1", "\"\\302\\251 1\""},
      {"tri?"
       "?=graph",
       "\"tri\\077\\077=graph\""},  // split, so it stays two question marks
      {"line\nbreak", "\"line\\012break\""},
  };
  for (const Case& c : cases) EXPECT_EQ(notices::NoticeWriter::Literal(c.text), c.literal);
}

}  // namespace
