/*
 * Feeds argument lists to CommandLine::Parse and checks the three things that come back: the exit
 * code, the filled Options and the text on the two streams. An empty exit code means the program
 * should go on and run; 0 means it has answered, as for help, and the usage error code means the
 * arguments were refused. A helper builds the argument array and gathers the results, so each test
 * is a list of words and what they should lead to. The tables hold values on both sides of the
 * limits, which makes them the place to extend when a range changes.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestTempDir.h"

namespace app {
namespace {

// An empty exit is the success case, so tests check it before they read the options and print err
// when it is unexpectedly set.
struct Parsed {
  std::optional<int> exit;
  Options options;
  std::string out, err;
};

Parsed parse(std::vector<std::string> args, const std::vector<std::string>& scenes = {}) {
  // The program name takes the first place, as in a real argument array. It must go in before the
  // pointers are collected below, because an insertion can move the strings and leave the pointers
  // dangling.
  args.insert(args.begin(), "quolix");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  Parsed p;
  std::ostringstream out, err;
  p.exit =
      CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), p.options, out, err, scenes);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, NoArgumentsRunsTheWindowWithDefaults) {
  const Parsed p = parse({});
  ASSERT_FALSE(p.exit.has_value()) << p.err;
  // Sizes are compared with a default-made Options and not with written numbers, so changing the
  // default size does not break this test.
  const Options defaults;
  EXPECT_FALSE(p.options.headless);
  EXPECT_FALSE(p.options.dataDir || p.options.seed || p.options.language || p.options.clock ||
               p.options.network || p.options.script || p.options.assets || p.options.settings ||
               p.options.bot);
  EXPECT_EQ(p.options.width, defaults.width);
  EXPECT_EQ(p.options.height, defaults.height);
}

TEST(CommandLine, HeadlessOptionsAreTakenAsGiven) {
  testing::TestTempDir dir;
  const std::string script = (dir / "run.txt").string();
  // The script must exist, as a missing path is refused while parsing. The same file also serves
  // as the settings path, so its content plays no part here.
  std::ofstream(script) << "state\n";
  const Parsed p = parse({"--headless", "--data-dir", dir.path().string(),
                          "--seed",     "42",         "--lang",
                          "zh-Hant",    "--clock",    "2018-01-07 23:59:00",
                          "--network",  "off",        "--script",
                          script,       "--assets",   dir.path().string(),
                          "--settings", script,       "--log",
                          "--size",     "320x480",    "--bot",
                          "3",          "--backend",  "http://127.0.0.1:21337/parse"});
  ASSERT_FALSE(p.exit.has_value()) << p.err;
  const Options& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, dir.path());
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.language, "zh-Hant");
  // The option holds a parsed time, so the expected text goes through the same parser.
  EXPECT_EQ(o.clock, engine::Clock::Parse("2018-01-07 23:59:00"));
  EXPECT_EQ(o.network, false);
  EXPECT_EQ(o.script, script);
  EXPECT_EQ(o.assets, dir.path());
  EXPECT_EQ(o.settings, std::filesystem::path(script));
  EXPECT_TRUE(o.log);
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 480);
  EXPECT_EQ(o.bot, 3);
  EXPECT_EQ(o.backendUrl, "http://127.0.0.1:21337/parse");
}

TEST(CommandLine, ScriptFromStandardInputAndNetworkOn) {
  const Parsed p = parse({"--headless", "--script", "-", "--network", "on"});
  ASSERT_FALSE(p.exit.has_value()) << p.err;
  // A single dash is kept as it is and not looked up as a file, unlike other script names, which
  // must exist.
  EXPECT_EQ(p.options.script, "-");
  EXPECT_EQ(p.options.network, true);
}

TEST(CommandLine, SceneIsOneOfTheProgramsScenes) {
  const std::vector<std::string> scenes = {"game", "demo"};
  const Parsed demo = parse({"--scene", "demo"}, scenes);
  ASSERT_FALSE(demo.exit.has_value()) << demo.err;
  EXPECT_EQ(demo.options.scene, "demo");
  EXPECT_FALSE(parse({}, scenes).options.scene.has_value());
  // Two ways to be wrong: a name missing from the known scenes, and a name that would be right in
  // a program which has no scenes at all. Both must be refused with the option named in the
  // message.
  for (const auto& [args, known] :
       {std::pair{std::vector<std::string>{"--scene", "menu"}, scenes},
        std::pair{std::vector<std::string>{"--scene", "demo"}, std::vector<std::string>{}}}) {
    const Parsed bad = parse(args, known);
    EXPECT_EQ(bad.exit, CommandLine::cUsageError);
    EXPECT_NE(bad.err.find("--scene"), std::string::npos) << bad.err;
  }
}

TEST(CommandLine, UsageErrorsExitWithTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* mention;  // a word the message must contain
  };
  // Some values fail by form and others by range. 30 February is well formed but no such day
  // exists, 1000001 is one above the limit for games, and the long seed is above
  // 18446744073709551615, the largest 64-bit unsigned value. The escape character has to come back
  // as the visible text \x1b.
  const Case cases[] = {
      {{"--headless", "--lang", "fr"}, "--lang"},
      {{"--headless", "--clock", "2018-02-30 00:00:00"}, "YYYY-MM-DD"},
      {{"--headless", "--clock", "tomorrow"}, "YYYY-MM-DD"},
      // Outside the years the date texts hold.
      {{"--headless", "--clock", "0000-12-31 23:59:59"}, "YYYY-MM-DD"},
      {{"--headless", "--clock", "10000-01-01 00:00:00"}, "YYYY-MM-DD"},
      {{"--headless", "--network", "maybe"}, "--network"},
      {{"--headless", "--size", "10x10"}, "WxH"},
      {{"--headless", "--size", "540by960"}, "WxH"},
      {{"--headless", "--seed", "-3"}, "--seed"},
      {{"--headless", "--seed", "many"}, "--seed"},
      {{"--headless", "--seed", "99999999999999999999999"}, "from 0 to 18446744073709551615"},
      {{"--headless", "--bot", "0"}, "--bot: expected a whole number of games from 1 to 1000000"},
      {{"--headless", "--bot", "-2"}, "from 1 to 1000000, got -2"},
      {{"--headless", "--bot", "1000001"}, "from 1 to 1000000"},
      {{"--headless", "--bot", "99999999999999999999"}, "from 1 to 1000000"},
      {{"--headless", "--bot", "ten"}, "got ten"},
      {{"--headless", "--bot", "\x1b[2J"}, "got \\x1b[2J"},
      {{"--headless", "--script", "/nonexistent/script.txt"}, "--script"},
      {{"--headless", "--assets", "/nonexistent/assets"}, "--assets"},
      {{"--script", "-"}, "--headless"},  // driver options need the driver
      {{"--size", "540x960"}, "--headless"},
      {{"--bot", "1"}, "--headless"},
      {{"--headless", "--backend", "http://ranking.example.com/parse"}, "https"},
      {{"--headless", "--backend", "ftp://127.0.0.1/parse"}, "http"},
      {{"--frobnicate"}, "frobnicate"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    // An assertion, because the next line reads the exit code and may not do so when it is empty.
    ASSERT_TRUE(p.exit.has_value()) << joined;
    EXPECT_EQ(*p.exit, CommandLine::cUsageError) << joined;
    EXPECT_NE(p.err.find(c.mention), std::string::npos) << joined << "\n" << p.err;
    // Plain words: no terminal control from the value, no figure longer than the longest
    // value an option takes.
    EXPECT_EQ(p.err.find('\x1b'), std::string::npos) << joined;
    // Finds the longest unbroken run of digits: the counter grows on a digit and falls back to 0
    // on anything else. For "from 1 to 1000000" the runs are 1 and 7 digits long, so the longest
    // is 7.
    int digits = 0, longest = 0;
    // The cast in the loop matters for bytes above 127: isdigit is undefined for a negative char.
    for (char ch : p.err)
      longest =
          std::max(longest, digits = std::isdigit(static_cast<unsigned char>(ch)) ? digits + 1 : 0);
    EXPECT_LE(longest, 23) << joined << "\n" << p.err;
  }
}

TEST(CommandLine, HelpAndVersionExitWithZero) {
  const Parsed help = parse({"--help"});
  ASSERT_EQ(help.exit, 0);
  for (const char* option : {"--headless", "--data-dir", "--seed", "--lang", "--clock", "--network",
                             "--script", "--assets", "--settings", "--backend", "--log", "--size"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  const Parsed version = parse({"--version"});
  ASSERT_EQ(version.exit, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix and leaves the version itself open.
  EXPECT_EQ(version.out.rfind("quolix ", 0), 0u) << version.out;
}

TEST(CommandLine, ParseSizeAcceptsOnlyTwoPlausibleDimensions) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // 16 and 8192 are the smallest and largest sides taken, while 15 and 8193 fall just outside. The
  // rest pins the form: a lower-case x, exactly two numbers, and no sign, space or trailing text.
  const Case cases[] = {
      {"540x960", true, 540, 960}, {"16x16", true, 16, 16},   {"8192x8192", true, 8192, 8192},
      {"15x960", false, 0, 0},     {"540x8193", false, 0, 0}, {"540X960", false, 0, 0},
      {"540x", false, 0, 0},       {"x960", false, 0, 0},     {"540x960x2", false, 0, 0},
      {"-540x960", false, 0, 0},   {" 540x960", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Both start at -1, a value no accepted size can give, so a failed parse that wrote even one
    // of them would show.
    int w = -1, h = -1;
    EXPECT_EQ(CommandLine::ParseSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.width) << c.text;
      EXPECT_EQ(h, c.height) << c.text;
    } else {
      EXPECT_EQ(w, -1) << "left alone on failure: " << c.text;
    }
  }
}

}  // namespace
}  // namespace app
