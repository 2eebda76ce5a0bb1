/*
 * Checks the static resource lookup against real files in a per-test scratch folder: which folder
 * is taken as the root, which suffix wins for a text, which names are refused and what a folder
 * listing holds. The fixture points the root at scratch/assets before a test and clears it
 * afterwards, so tests write files below root and then ask for them by names relative to it.
 * Tables of cases are looped inside a single test, with SCOPED_TRACE naming the row that fails.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

// Creates missing parent folders first, so callers can name a nested path directly. Binary mode
// keeps the bytes exactly as given.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests running in parallel processes out of each other's
    // files. An id can come round again, so leftovers under the same name are removed before use.
    scratch = fs::path(testing::TempDir()) /
              ("quolix-res-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    root = scratch / "assets";
    fs::create_directories(root);
    Resources::SetRoot(root);
  }
  void TearDown() override {
    // The root is static and outlives the fixture, so it is cleared before its folder goes. The
    // error_code overload keeps a failed removal from throwing during teardown.
    Resources::SetRoot({});
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  fs::path scratch;
  fs::path root;
  test_support::LogCapture quiet;  // missing files are logged
};

std::vector<std::string> names(const std::vector<fs::path>& files) {
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(f.filename().string());
  return out;
}

}  // namespace

TEST_F(ResourcesTest, RootIsSearchedBesideTheExecutableThenWhereAnInstallPutsIt) {
  // The executable sits in scratch/a/b/bin; candidates are bin/assets,
  // b/share/quolix/assets (installed), b/assets (a build tree's subfolder).
  struct Case {
    const char* name;
    std::vector<const char*> dirs;   // created as folders, relative to scratch
    std::vector<const char*> files;  // created as plain files, relative to scratch
    const char* expected;            // relative to scratch; nullptr for none
  };
  const std::vector<Case> cases = {
      {"beside the executable wins",
       {"a/b/bin/assets", "a/b/share/quolix/assets", "a/b/assets"},
       {},
       "a/b/bin/assets"},
      {"installed", {"a/b/share/quolix/assets", "a/b/assets"}, {}, "a/b/share/quolix/assets"},
      {"one folder up", {"a/b/assets"}, {}, "a/b/assets"},
      {"a file named assets is not a folder", {"a/b/assets"}, {"a/b/bin/assets"}, "a/b/assets"},
      // Neither two folders up nor any source tree: nothing the build machine had is looked at.
      {"nothing found", {"a/assets", "src/assets"}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A candidate left over from the row before could win over the one expected now, so the tree
    // is rebuilt from nothing.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "a/b/bin");
    for (const char* d : c.dirs) fs::create_directories(scratch / d);
    for (const char* f : c.files) writeFile(scratch / f, "x");
    auto found = Resources::FindRoot(scratch / "a/b/bin");
    if (!c.expected) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      // Normalising both sides compares places rather than spellings: a/b/bin/../assets and
      // a/b/assets count as the same folder.
      EXPECT_EQ(found->lexically_normal(), (scratch / c.expected).lexically_normal());
    }
  }
}

TEST_F(ResourcesTest, ExecutableDirIsTheFolderOfTheRunningProgram) {
  EXPECT_TRUE(fs::equivalent(Resources::ExecutableDir(), QUOLIX_TEST_BINARY_DIR));
}

TEST_F(ResourcesTest, LoadTextTriesXmlThenTxtThenTheBareName) {
  struct Case {
    const char* name;
    std::vector<const char*> present;  // suffixes of Text/texts that exist as files
    bool bareIsFolder;
    // nullopt means no text was found, which keeps that apart from a text that is empty.
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"all three", {".xml", ".txt", ""}, false, "from .xml"},
      {"txt and bare", {".txt", ""}, false, "from .txt"},
      {"xml and bare", {".xml", ""}, false, "from .xml"},
      {"bare only", {""}, false, "from bare"},
      {"none", {}, false, std::nullopt},
      {"a folder is not a text", {}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "Text");
    fs::create_directories(root / "Text");
    for (const char* suffix : c.present) {
      // The content names the suffix it was stored under, so the loaded string shows which file
      // was opened: texts.txt holds "from .txt", plain texts holds "from bare".
      writeFile(root / (std::string("Text/texts") + suffix),
                std::string("from ") + (*suffix ? suffix : "bare"));
    }
    if (c.bareIsFolder) fs::create_directories(root / "Text/texts");
    EXPECT_EQ(Resources::LoadText("Text/texts"), c.expected);
  }
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRefused) {
  // A real file outside the root, so a name that escaped would find something.
  writeFile(scratch / "secret.txt", "outside");
  writeFile(root / "Text/secret.txt", "inside");
  writeFile(root / "..texts.txt", "dotted name");
  struct Case {
    const char* name;
    std::optional<std::string> expected;
  };
  // The backslash row must be refused although POSIX treats a backslash as an ordinary character.
  // The last row shows that two leading dots are not enough for a refusal: "..texts" is a plain
  // name, and ".." counts when it is a whole path part.
  const std::vector<Case> cases = {
      {"../secret", std::nullopt},
      {"Text/../../secret", std::nullopt},
      {"Text/..", std::nullopt},
      {"..", std::nullopt},
      {"Text\\..\\..\\secret", std::nullopt},
      {"", std::nullopt},
      {"Text/secret", "inside"},
      {"Text/./secret", "inside"},
      {"..texts", "dotted name"},
  };
  // An absolute name is refused even when it points at a real file.
  std::string absolute = (scratch / "secret").string();
  // The name has no suffix, so a lookup that accepted it would append .txt and reach the real
  // secret.txt.
  EXPECT_FALSE(Resources::LoadText(absolute));
  EXPECT_FALSE(Resources::IsSafeName(absolute));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Resources::LoadText(c.name), c.expected);
    // Refused rows expect no text and the accepted rows have a file behind them, so has_value()
    // doubles as the expected verdict on the name.
    EXPECT_EQ(Resources::IsSafeName(c.name), c.expected.has_value());
  }
  // The explicit length of 8 keeps the zero byte and the "b" in the view; built from a plain C
  // string it would end at "Text/a".
  EXPECT_FALSE(Resources::IsSafeName(std::string_view("Text/a\0b", 8)));
  EXPECT_TRUE(Resources::ListFiles("..").empty());
  EXPECT_TRUE(Resources::ListFiles("Audio/../..").empty());
}

TEST_F(ResourcesTest, ListFilesFiltersByExtensionAndSortsByName) {
  for (const char* f : {"b.wav", "A.WAV", "c.ogg", "notes.txt", ".hidden.wav", "noext"}) {
    writeFile(root / "Audio/SE" / f, "x");
  }
  // A folder whose own name matches the filter, with a matching file inside: neither may be
  // listed, so folders are skipped and the listing does not descend.
  fs::create_directories(root / "Audio/SE/folder.wav");
  writeFile(root / "Audio/SE/folder.wav/inner.wav", "x");

  struct Case {
    const char* name;
    std::vector<std::string> extensions;
    std::vector<std::string> expected;
  };
  // Case is ignored on both sides and the dot is optional: ".OGG" finds c.ogg and "wav" finds
  // A.WAV. Even the row without a filter leaves out .hidden.wav.
  const std::vector<Case> cases = {
      {"with dots", {".wav", ".ogg"}, {"A.WAV", "b.wav", "c.ogg"}},
      {"without dots", {"wav"}, {"A.WAV", "b.wav"}},
      {"upper case asked", {".OGG"}, {"c.ogg"}},
      {"no filter", {}, {"A.WAV", "b.wav", "c.ogg", "noext", "notes.txt"}},
      {"nothing matches", {".mp3"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto files = Resources::ListFiles("Audio/SE", c.extensions);
    EXPECT_EQ(names(files), c.expected);
    for (const auto& f : files) EXPECT_EQ(f.parent_path(), root / "Audio/SE");
  }
  EXPECT_TRUE(Resources::ListFiles("Audio/BGM", {".wav"}).empty()) << "missing folder";
}

TEST_F(ResourcesTest, ClearingTheRootSearchesAgain) {
  writeFile(root / "Text/texts.xml", "mine");
  // Proves that the scratch root is in effect first; otherwise the change checked below would show
  // nothing.
  ASSERT_EQ(Resources::LoadText("Text/texts"), "mine");
  Resources::SetRoot({});
  EXPECT_NE(Resources::Root(), root);
  // With the override cleared, Root() must give the same answer as a fresh search from the
  // executable's folder. value_or turns a failed search into an empty path, so the two sides can
  // still be compared.
  EXPECT_EQ(Resources::Root(), Resources::FindRoot(Resources::ExecutableDir()).value_or(""));
  EXPECT_TRUE(fs::equivalent(Resources::Root(), fs::path(QUOLIX_SOURCE_ASSETS)))
      << "the build tree's link to the source tree's assets";
}
