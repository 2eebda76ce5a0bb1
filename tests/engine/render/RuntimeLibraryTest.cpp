/*
 * Checks how RuntimeLibrary names and loads shared libraries, using the real SDL_image rather than
 * a fake. One table drives the loading test: each row opens a library, looks up its names, then
 * compares Complete, the captured log and the resulting pointers with the row.
 */
#include "engine/render/RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

using engine::RuntimeLibrary;

namespace {

// SDL_image is installed wherever the game builds (the screenshots need it).
constexpr const char* cImage = "libSDL2_image-2.0.so.0";

struct LoadCase {
  const char* file;
  std::vector<const char*> names;
  bool complete;
  std::string log;  // the one warning expected, or "" for none
};

TEST(RuntimeLibrary, NamesSdlLibrariesAsThisSystemDoes) {
  EXPECT_EQ(RuntimeLibrary::SdlFile("SDL2_image"), cImage);
  EXPECT_EQ(RuntimeLibrary::SdlFile("SDL2_mixer"), "libSDL2_mixer-2.0.so.0");
}

TEST(RuntimeLibrary, OpensFindsAndSaysWhatIsMissing) {
  const std::vector<LoadCase> cases = {
      {cImage, {"IMG_Load", "IMG_SavePNG"}, true, ""},
      {"libquolix-no-such-library.so.0",
       {"IMG_Load"},
       false,
       "Pictures: cannot load libquolix-no-such-library.so.0: "},
      {cImage,
       {"IMG_Load", "IMG_NoSuchFunction", "IMG_SavePNG", "IMG_NorThisOne"},
       false,
       "Pictures: libSDL2_image-2.0.so.0 lacks IMG_NoSuchFunction, IMG_NorThisOne"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.names.size()) + " names");
    test_support::LogCapture log;
    RuntimeLibrary library("Pictures", c.file);
    const bool opened = library.Open();
    // The pointers start null and Find runs even when Open failed, so the last loop can check that
    // a failed lookup leaves null.
    std::vector<void (*)()> functions(c.names.size(), nullptr);
    for (std::size_t i = 0; i < c.names.size(); ++i) library.Find(functions[i], c.names[i]);
    EXPECT_EQ(library.Complete(), c.complete);
    if (c.log.empty()) {
      EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    } else {
      // Two missing names must still share one warning. The assert also guards the index below.
      ASSERT_EQ(log.lines.size(), 1u);
      // Only the prefix is compared, as the load failure goes on with further text after the
      // colon.
      EXPECT_EQ(log.lines[0].substr(0, c.log.size()), c.log);
    }
    // A found name is a callable address; a missing one stays null.
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      // The letters "No" mark the invented names, so a real function added to the table must not
      // contain them.
      const bool lacks = std::string(c.names[i]).find("No") != std::string::npos;
      EXPECT_EQ(functions[i] != nullptr, opened && !lacks) << c.names[i];
    }
  }
}

}  // namespace
