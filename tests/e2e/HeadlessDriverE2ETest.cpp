// End-to-end runs of the built game binary in headless mode.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "scene/demo/DemoSceneBuilder.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;

// Outcome of one run of the binary. The code stays -1 when the child never started, so a check for
// 0 or 2 fails instead of passing on an empty result.
struct Finished {
  int code = -1;
  std::vector<std::string> lines;  // stdout
  std::string errors;
};

// Runs the binary on a script file in a fresh data folder.
Finished runScript(const TestTempDir& dir, const std::string& script,
                   std::vector<std::string> extra = {}) {
  const auto file = dir / "script.txt";
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before the child opens it.
  std::ofstream(file) << script;
  // The demo scene, whichever scene the program builds by default.
  std::vector<std::string> args = {
      "--headless", "--scene",    "demo", "--data-dir", (dir / "data").string(),
      "--script",   file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  e2e::ChildProcess child(QUOLIX_BINARY, args);
  Finished f;
  if (!child.started()) return f;
  while (auto line = child.ReadLine()) f.lines.push_back(*line);
  // Output is read to its end before the wait, so a child with much to print is not left blocked
  // on a full pipe.
  f.code = child.Wait();
  f.errors = child.errors();
  return f;
}

// Screen rectangles (pixels, y up) of named objects of the demo scene at a screen size.
struct PixelRect {
  float minX, minY, maxX, maxY;
};
// Builds the demo scene a second time, inside the test process, to learn where its objects should
// lie in the child's picture. A name that isn't found is left out of the result, so callers must
// compare the sizes before pairing rectangles with names by index.
std::vector<PixelRect> demoRects(int width, int height, const std::vector<std::string>& names) {
  // Time, input and screen size are static state shared by the tests in this process, so they are
  // set afresh before the scene is built.
  engine::Time::Reset();
  engine::Input::Reset();
  engine::Screen::SetSize(width, height);
  auto engine = std::make_unique<engine::Engine>();
  scene::BuildDemoScene(*engine);
  engine->Frame(1.0 / 60, 1.0 / 60);
  std::vector<PixelRect> rects;
  for (const auto& name : names) {
    engine::GameObject* o = engine::Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) continue;
    const auto* r = o->GetComponent<engine::RectTransform>();
    // The corners are taken half a size either side of the transform's origin: a 200 by 40
    // rectangle runs from (-100, -20) to (100, 20) before it is transformed to the screen.
    const engine::Vec2 half = r->Size() * 0.5f;
    const engine::Vec2 lo = o->transform()->TransformPoint({-half.x, -half.y, 0}).XY();
    const engine::Vec2 hi = o->transform()->TransformPoint({half.x, half.y, 0}).XY();
    rects.push_back({lo.x, lo.y, hi.x, hi.y});
  }
  return rects;
}

TEST(HeadlessE2E, ScreenshotShowsTheLinesOfAllFiveLanguages) {
  TestTempDir dir;
  const auto png = dir / "shot.png";
  const Finished f = runScript(dir, "frames 2\nscreenshot " + png.string() + "\n");
  ASSERT_EQ(f.code, 0) << f.errors;

  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the pixel loop below
  // relies on. Conversion makes a new surface, so the loaded one is freed separately.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> image(
      SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->w, 540);  // the driver's default screen
  ASSERT_EQ(image->h, 960);

  const std::vector<std::string> lines = {"TextJa", "TextEn", "TextKo", "TextZhHans", "TextZhHant"};
  const auto rects = demoRects(image->w, image->h, lines);
  ASSERT_EQ(rects.size(), lines.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    const PixelRect& r = rects[i];
    int ink = 0, total = 0;
    // Starting one past the truncated minimum and stopping before the truncated maximum keeps edge
    // pixels out: 10.4 to 20.8 gives rows 11 to 19.
    for (int y = static_cast<int>(r.minY) + 1; y < static_cast<int>(r.maxY); ++y) {
      // With a height of 960, y = 0 is row 959 and y = 11 is row 948.
      const int row = image->h - 1 - y;  // PNG rows run top-down
      for (int x = static_cast<int>(r.minX) + 1; x < static_cast<int>(r.maxX); ++x) {
        const auto* p = static_cast<const Uint8*>(image->pixels) + row * image->pitch + x * 4;
        ++total;
        // The sum must be below 330: (100, 100, 100) counts as ink, (120, 120, 120) doesn't.
        if (p[0] + p[1] + p[2] < 3 * 110) ++ink;  // dark text on a light card
      }
    }
    ASSERT_GT(total, 0) << lines[i];
    // Enough dark pixels for a line of glyphs, and far from a filled box.
    EXPECT_GT(ink, total / 100) << lines[i] << ": " << ink << " of " << total;
    // For 10000 pixels the two bounds accept 101 to 4999 dark ones.
    EXPECT_LT(ink, total / 2) << lines[i] << ": " << ink << " of " << total;
  }
}

TEST(HeadlessE2E, AnUnknownCommandStopsWithExitCodeTwo) {
  TestTempDir dir;
  const Finished f = runScript(dir, "frames 1\n# comment\nxyz 1 2\nstate\n");
  EXPECT_EQ(f.code, 2);
  EXPECT_NE(f.errors.find("script line 3: unknown command 'xyz'"), std::string::npos) << f.errors;
  EXPECT_TRUE(f.lines.empty()) << "nothing after the bad line runs";
}

// The drags share one child, so their order matters: the third expects Slot1 because the second
// left the block there.
TEST(HeadlessE2E, DragsMoveTheDemoBlock) {
  struct Case {
    const char* drag;
    const char* holder;
  };
  TestTempDir dir;
  const Case cases[] = {
      {"drag Block Slot3", "Slot3"},   // object names
      {"drag block slot 1", "Slot1"},  // the demo's point words
      {"drag block 0,900", "Slot1"},   // over the title: it goes back
      {"drag block home", "Home"},
  };
  std::string script;
  for (const Case& c : cases) script += std::string(c.drag) + "\nstate\n";
  const Finished f = runScript(dir, script);
  ASSERT_EQ(f.code, 0) << f.errors;
  ASSERT_EQ(f.lines.size(), std::size(cases));
  for (size_t i = 0; i < f.lines.size(); ++i) {
    const auto state = nlohmann::json::parse(f.lines[i]);
    EXPECT_EQ(state["demo"]["blockHolder"], cases[i].holder) << cases[i].drag;
  }
}

TEST(HeadlessE2E, StandardInputScriptsAreAnsweredLineByLine) {
  TestTempDir dir;
  e2e::ChildProcess child(QUOLIX_BINARY,
                          {"--headless", "--scene", "demo", "--data-dir", (dir / "data").string(),
                           "--script", "-", "--clock", "2018-01-07 23:59:59"});
  ASSERT_TRUE(child.started());
  struct Exchange {
    const char* send;
    long frame;
    const char* clock;
  };
  // Frames add up over the exchanges: 0, then 3, then 60 more for one second of waiting. Three
  // frames are 0.05 s, too little to change the shown second; 63 are 1.05 s, which carries the
  // clock past midnight.
  const Exchange exchanges[] = {
      {"state\n", 0, "2018-01-07 23:59:59"},
      {"frames 3\nstate\n", 3, "2018-01-07 23:59:59"},
      {"# a comment\n\nwait 1\nstate\n", 63, "2018-01-08 00:00:00"},
  };
  for (const Exchange& x : exchanges) {
    // The pipe stays open: each answer must come before the input ends.
    ASSERT_TRUE(child.Write(x.send));
    const auto line = child.ReadLine();
    ASSERT_TRUE(line.has_value()) << "no answer to " << x.send;
    const auto state = nlohmann::json::parse(*line);
    EXPECT_EQ(state["frame"], x.frame);
    EXPECT_EQ(state["clock"], x.clock);
  }
  ASSERT_TRUE(child.Write("quit\n"));
  EXPECT_EQ(child.Wait(), 0) << child.errors();
  // Comments, blank lines, frames, wait and quit print nothing, so no output may be left after the
  // three answers.
  EXPECT_EQ(child.remainingOutput(), "");
}

// Separate data folders keep the second run from reading preferences written by the first.
TEST(HeadlessE2E, RunsWithTheSameOptionsGiveTheSameStates) {
  TestTempDir first, second;
  const std::string script = "frames 10\nclick Button\ndrag block slot 2\nstate\nwait 2.5\nstate\n";
  const std::vector<std::string> options = {"--seed", "7",  "--clock",   "2018-01-07 12:00:00",
                                            "--lang", "ja", "--network", "off"};
  const Finished a = runScript(first, script, options);
  const Finished b = runScript(second, script, options);
  ASSERT_EQ(a.code, 0) << a.errors;
  ASSERT_EQ(b.code, 0) << b.errors;
  // Fixing the count at two, one per state command, keeps the comparison from passing on two empty
  // outputs.
  ASSERT_EQ(a.lines.size(), 2u);
  EXPECT_EQ(a.lines, b.lines);
  // The preferences file was made in the given data folder.
  EXPECT_TRUE(std::filesystem::exists(first / "data" / "prefs.sqlite3"));
}

}  // namespace

TEST(WindowE2E, WithNoDisplayTheWindowModeSaysSoAndExitsOne) {
  TestTempDir dir;
  // The child gets this process's environment less the display variables.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    unsetenv(name);
  }
  e2e::ChildProcess child(QUOLIX_BINARY, {"--data-dir", (dir / "data").string()});
  const int code = child.Wait();
  // Restored before the checks, once the child has exited, so later tests see the old environment.
  // Variables that were unset before stay unset.
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(code, 1);
  EXPECT_NE(child.errors().find("no display"), std::string::npos) << child.errors();
  EXPECT_NE(child.errors().find("--headless"), std::string::npos) << child.errors();
}
