// The game binary fed input from outside that has no end or no bounds: a script line that
// never ends, a screenshot aimed into a folder that is not there, numbers on the command line
// out of every range. Each gets a plain error at once and changes nothing on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/ScriptRun.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;

TEST(OutsideInputE2E, AScriptLineThatNeverEndsStopsTheRunAtOnce) {
  TestTempDir dir;
  const auto start = std::chrono::steady_clock::now();
  e2e::ChildProcess child(QUOLIX_BINARY, {"--headless", "--scene", "demo", "--data-dir",
                                          (dir / "data").string(), "--script", "/dev/zero"});
  ASSERT_TRUE(child.started());
  // The reading gives up one byte past the limit: an endless line costs no more than that.
  EXPECT_FALSE(child.ReadLine(std::chrono::seconds(30))) << "no state was asked for";
  EXPECT_EQ(child.Wait(), 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(child.errors(), "script line 1: the line is longer than 65536 bytes\n");
}

TEST(OutsideInputE2E, AScreenshotIntoAMissingFolderFailsAndMakesNoFolder) {
  TestTempDir dir;
  const auto missing = dir / "not" / "there";
  const e2e::ScriptRun run =
      e2e::RunScript(dir, "frames 2\nscreenshot " + (missing / "shot.png").string() + "\nstate\n",
                     {"--scene", "demo"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.states.empty()) << "the run stops at the line it could not carry out";
  EXPECT_NE(
      run.errors.find("script line 2: cannot write the screenshot " +
                      (missing / "shot.png").string() + ": there is no folder " + missing.string()),
      std::string::npos)
      << run.errors;
  EXPECT_FALSE(std::filesystem::exists(dir / "not"));

  std::filesystem::create_directories(missing);
  const e2e::ScriptRun again = e2e::RunScript(
      dir, "frames 2\nscreenshot " + (missing / "shot.png").string() + "\n", {"--scene", "demo"});
  EXPECT_EQ(again.code, 0) << again.errors;
  EXPECT_TRUE(std::filesystem::is_regular_file(missing / "shot.png"));
}

TEST(OutsideInputE2E, NumbersOutOfRangeOnTheCommandLineGetAPlainError) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--bot", "0"}, "--bot: expected a whole number of games from 1 to 1000000, got 0"},
      {{"--bot", "-1"}, "--bot: expected a whole number of games from 1 to 1000000, got -1"},
      {{"--bot", "1e3"}, "--bot: expected a whole number of games from 1 to 1000000, got 1e3"},
      {{"--bot", "99999999999999999999999"},
       "--bot: expected a whole number of games from 1 to 1000000, got 99999999999999999999999"},
      {{"--seed", "-5"}, "--seed: expected a whole number from 0 to 18446744073709551615, got -5"},
      {{"--size", "0x0"}, "--size: expected WxH (16..8192), got 0x0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    e2e::ChildProcess child(QUOLIX_BINARY, args);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(), 2) << c.says;
    EXPECT_EQ(child.errors().substr(0, child.errors().find('\n')), c.says);
  }
}

}  // namespace
