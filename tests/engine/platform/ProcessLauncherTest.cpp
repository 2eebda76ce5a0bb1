/*
 * Starts real system programs to check that argument vectors reach them untouched and that their
 * outcome is reported. Launch tells whether a program could be started, and WaitAll blocks until
 * the started ones have ended and returns how many succeeded.
 */
#include "engine/platform/ProcessLauncher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::ProcessLauncher;

TEST(ProcessLauncher, ArgumentsReachTheProgramUnchangedWithNoShell) {
  const fs::path dir = fs::path(testing::TempDir()) / ("quolix-launch-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each of these would mean something to a shell; as one argument each it is just a name.
  const std::vector<std::string> names = {"a b",  "x; touch pwned", "$(touch pwned)",
                                          "`id`", "q'uote\"",       "*"};
  ProcessLauncher launcher;
  // touch creates a file named exactly as its argument, so the folder listing shows what arrived.
  // A shell would have split, expanded or run some of these names.
  for (const auto& n : names) ASSERT_TRUE(launcher.Launch({"touch", (dir / n).string()}));
  // The programs run beside the test; listing the folder before they end could miss files.
  launcher.WaitAll();
  EXPECT_EQ(launcher.Running(), 0u);
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir)) made.push_back(e.path().filename().string());
  // A directory iterator gives no particular order, so both lists are sorted before comparing.
  std::sort(made.begin(), made.end());
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(made, expected);
  fs::remove_all(dir);
}

TEST(ProcessLauncher, ExitStatusesAndPrograms) {
  test_support::LogCapture quiet;  // the refused starts are logged
  struct Case {
    std::vector<std::string> argv;
    bool started;
    int succeeded;
  };
  // Starting and succeeding are separate: "false" starts but exits with a failure status, so it
  // adds 0.
  const std::vector<Case> cases = {
      {{"true"}, true, 1}, {{"false"}, true, 0}, {{"quolix-no-such-program-anywhere"}, false, 0},
      {{}, false, 0},      {{""}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.empty() ? "(empty)" : c.argv.front());
    ProcessLauncher launcher;
    EXPECT_EQ(launcher.Launch(c.argv), c.started);
    EXPECT_EQ(launcher.Running(), c.started ? 1u : 0u);
    EXPECT_EQ(launcher.WaitAll(), c.succeeded);
  }
}
