// The game binary on a machine with no CJK font (fontconfig told of the DejaVu folder only):
// the state line says which typeface each language got, and the log says once, in one line,
// that Japanese, Korean and Chinese text will show as boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScopedEnv.h"
#include "e2e/ScriptRun.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

constexpr const char* cDejaVu = "/usr/share/fonts/truetype/dejavu";

TEST(FontsE2E, WithNoCjkFontTheStateSaysNoneAndTheLogSaysSoOnce) {
  if (!std::filesystem::is_directory(cDejaVu)) GTEST_SKIP() << "needs fonts-dejavu-core";
  TestTempDir dir;
  std::ofstream(dir / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << cDejaVu << "</dir><cachedir>"
      << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  const std::string script = "frames 2\nstate\nscreenshot " + (dir / "ja.png").string() +
                             "\nscreenshot " + (dir / "ja2.png").string() + "\nstate\n";
  e2e::ScriptRun run;
  {
    app::ScopedEnv fontconfig("FONTCONFIG_FILE", (dir / "fonts.conf").c_str());
    run = e2e::RunScript(dir, script, {"--scene", "demo", "--lang", "ja", "--log"});
  }
  ASSERT_EQ(run.code, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u);
  for (const auto& state : run.states) {
    EXPECT_EQ(state["fonts"], nlohmann::json({{"ja", "none"},
                                              {"en", "DejaVu Sans"},
                                              {"ko", "none"},
                                              {"zh-Hans", "none"},
                                              {"zh-Hant", "none"}}));
  }
  EXPECT_EQ(count(run.errors,
                  "Fonts: no typeface for Japanese, Korean, simplified Chinese and "
                  "traditional Chinese text is installed"),
            1)
      << run.errors;
  EXPECT_EQ(count(run.errors, "Fonts:"), 1) << "one line in all, pictures of Japanese text too";

  // The machine's own fonts: every language has its face.
  const e2e::ScriptRun installed = e2e::RunScript(dir, "frames 2\nstate\n", {"--scene", "demo"});
  ASSERT_EQ(installed.states.size(), 1u) << installed.errors;
  EXPECT_EQ(installed.states[0]["fonts"]["ja"], "Noto Sans CJK JP");
  EXPECT_EQ(installed.states[0]["fonts"]["zh-Hant"], "Noto Sans CJK TC");
  EXPECT_EQ(count(installed.errors, "Fonts:"), 0) << installed.errors;
}

}  // namespace
