/*
 * Tests how settings are read from a JSON file or text, laid over built-in defaults, and made
 * current for the process. The fixture gives each test its own directory and captures the log,
 * because what is logged is part of the contract: problems yield a line, ordinary situations yield
 * none, and values stay out of the lines. A loaded object is usually compared with a freshly made
 * default one, so the tests don't repeat the default values.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

class SettingsTest : public testing::Test {
 protected:
  // The directory name joins the test's name and the process id, so test processes running side by
  // side don't share files. Leftovers of an earlier run with the same id are removed first.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(testing::TempDir()) /
          ("quolix-settings-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Installed settings are shared by the whole process and would otherwise reach the next test.
  // Removal uses the error-code form, so a failed cleanup doesn't throw.
  void TearDown() override {
    Settings::Install(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Replaces the same file on every call, so load it before writing the next text. The stream is a
  // temporary and closes at the end of its statement, so the text is written before the mode is
  // set. The default mode keeps the file private to its owner; a wider one would add a log line
  // and upset the counts.
  fs::path write(const std::string& text, mode_t mode = 0600) {
    fs::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    chmod(file.c_str(), mode);
    return file;
  }
  // Searches for part of a line, so the tests don't depend on the full wording.
  bool logMentions(std::string_view text) const {
    for (const auto& l : log.lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  fs::path dir;
  test_support::LogCapture log;  // for the length of the test
};

// Distinctive enough that finding it in a log line means a settings value got there.
constexpr const char* cSecret = "Zq0Zg6GzI9bF2qCo";

}  // namespace

// A file may set known keys and add new ones without a log line. The fallback passed to Get is
// used only for a key that neither the file nor the defaults have.
TEST_F(SettingsTest, FileValuesOverrideDefaultsAndOthersKeepTheirDefault) {
  const Settings defaults;
  auto loaded = Settings::LoadFile(write(std::string(R"({
    "backendClientKey": ")") + cSecret + R"(",
    "storeWebHost": "https://store.example.org",
    "extraKey": "extra"
  })"));
  EXPECT_EQ(loaded.Get(Settings::cBackendClientKey), cSecret);
  EXPECT_EQ(loaded.Get(Settings::cStoreWebHost), "https://store.example.org");
  EXPECT_EQ(loaded.Get("extraKey"), "extra");
  EXPECT_EQ(loaded.Get(Settings::cBackendServerUrl), defaults.Get(Settings::cBackendServerUrl));
  // Guards the comparison above, which would also hold if both sides were empty.
  EXPECT_FALSE(defaults.Get(Settings::cBackendServerUrl).empty());
  EXPECT_EQ(loaded.Get("unknownKey", "fallback"), "fallback");
  EXPECT_FALSE(loaded.Has("unknownKey"));
  EXPECT_TRUE(log.lines.empty());
}

// Has is checked next to Get because the keys must be known even without a configured value.
// Getting "unset" back would mean that the key has no entry.
TEST_F(SettingsTest, NoSecretHasACompiledInValue) {
  const Settings defaults;
  for (auto key : {Settings::cBackendClientKey, Settings::cAttributionAppToken,
                   Settings::cTrackerApiKey, Settings::cAnalyticsConfig}) {
    SCOPED_TRACE(std::string(key));
    EXPECT_TRUE(defaults.Has(key));
    EXPECT_EQ(defaults.Get(key, "unset"), "");
  }
}

// Numbers and booleans become text as written, so 1.5 gives "1.5". Null, arrays and objects are
// skipped with one log line each, and the default stays.
TEST_F(SettingsTest, ValuesOfOtherJsonTypes) {
  struct Case {
    const char* json;
    std::optional<std::string> expected;  // nullopt: skipped, so the default stays
  };
  const std::vector<Case> cases = {
      {"\"text\"", "text"},     {"12345", "12345"},           {"-7", "-7"}, {"1.5", "1.5"},
      {"true", "true"},         {"false", "false"},           {"\"\"", ""}, {"null", std::nullopt},
      {"[1, 2]", std::nullopt}, {"{\"a\": 1}", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Cleared for each case, so the count below belongs to this value alone.
    log.lines.clear();
    auto s = Settings::Parse(
        std::string("{\"") + Settings::cIosAppId.data() + "\": " + c.json + "}", "test");
    // Both sides pass the same fallback, so the comparison holds whether or not the key has a
    // default.
    EXPECT_EQ(s.Get(Settings::cIosAppId, "default?"),
              c.expected.value_or(Settings().Get(Settings::cIosAppId, "default?")));
    EXPECT_EQ(log.lines.size(), c.expected ? 0u : 1u);
  }
}

// A parser's error message often quotes the text it stopped at, so the value is placed near the
// fault in several forms. The result must be all defaults: in the first case the pair is complete
// before the text breaks off, and it still must not be kept.
TEST_F(SettingsTest, MalformedFileGivesDefaultsAndALineThatHidesTheValues) {
  const std::vector<std::string> cases = {
      std::string("{\"backendClientKey\": \"") + cSecret + "\"",                   // cut short
      std::string("{\"backendClientKey\": ") + cSecret + "}",                      // bare word
      std::string("[\"backendClientKey\", \"") + cSecret + "\"]",                  // not an object
      std::string("\"") + cSecret + "\"",                                          // a lone string
      std::string("backendClientKey=") + cSecret,                                  // another format
      std::string("\xEF\xBB\xBF{\"backendClientKey\": \"") + cSecret + "\xFF\"}",  // bad UTF-8
      "",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    log.lines.clear();
    auto s = Settings::LoadFile(write(text));
    EXPECT_EQ(s.Get(Settings::cBackendClientKey), "");
    EXPECT_EQ(s.Get(Settings::cStoreWebHost), Settings().Get(Settings::cStoreWebHost));
    // Exactly one line per file. The file is private to its owner, so the permission report
    // doesn't add another.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(logMentions(cSecret));
  }
}

// A file that isn't there is an ordinary first start and stays silent. A path that exists but
// can't be read as a file, here a folder, is reported.
TEST_F(SettingsTest, MissingOrUnusableFiles) {
  EXPECT_EQ(Settings::LoadFile(dir / "absent.json").Get(Settings::cStoreWebHost),
            Settings().Get(Settings::cStoreWebHost));
  EXPECT_TRUE(log.lines.empty()) << "a missing file is normal";

  fs::create_directories(dir / "folder.json");
  Settings::LoadFile(dir / "folder.json");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SettingsTest, FileReadableByOthersIsReportedWithoutItsValues) {
  // Mode 0644 lets the group and others read the file. That is reported but doesn't stop loading,
  // so the value is still expected.
  auto s = Settings::LoadFile(write(std::string("{\"trackerApiKey\": \"") + cSecret + "\"}", 0644));
  EXPECT_EQ(s.Get(Settings::cTrackerApiKey), cSecret);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(logMentions("other users"));
  EXPECT_FALSE(logMentions(cSecret));
}

// The two directories are passed in as arguments, so the test needn't touch the environment. A
// relative path counts as not set: "relative/config" falls through to the home directory, and with
// no absolute home there is no location.
TEST_F(SettingsTest, DefaultFileLocation) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/xdg/config", "/home/kim", "/xdg/config/quolix/settings.json"},
      {"", "/home/kim", "/home/kim/.config/quolix/settings.json"},
      {"relative/config", "/home/kim", "/home/kim/.config/quolix/settings.json"},
      {"", "", nullptr},
      {"", "not/absolute", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg) + " | " + c.home);
    auto file = Settings::DefaultFileFrom(c.xdg, c.home);
    if (c.expected) {
      // Fatal, because the next line dereferences the result.
      ASSERT_TRUE(file);
      EXPECT_EQ(*file, fs::path(c.expected));
    } else {
      EXPECT_FALSE(file);
    }
  }
}

TEST_F(SettingsTest, CurrentFallsBackToDefaults) {
  auto custom = Settings::Parse(R"({"storeWebHost": "https://mirror.example.org"})", "test");
  // Install gets an address, so keep the object alive until another one, or null, is installed.
  Settings::Install(&custom);
  EXPECT_EQ(Settings::Current().Get(Settings::cStoreWebHost), "https://mirror.example.org");
  Settings::Install(nullptr);
  EXPECT_EQ(Settings::Current().Get(Settings::cStoreWebHost),
            Settings().Get(Settings::cStoreWebHost));
}
