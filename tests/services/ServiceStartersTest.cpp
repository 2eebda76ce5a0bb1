// The three service starters in the game's own scene: what each hands its
// client and when, and that the desktop client logs calls but never secrets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LoggingMeasurementClient.h"
#include "engine/settings/Settings.h"
#include "services/AttributionStarter.h"
#include "services/ServicesTestSupport.h"
#include "support/GameSceneRig.h"

namespace {

using engine::MeasurementClient;
using services_test::LogCapture;
using services_test::RecordingMeasurementClient;

// Runs the starters in the game scene with made-up credentials in the settings and a recording
// client in the measurement client's place, then compares the recorded calls in full, order
// included. The fixture installs both before a test builds its rig, because the calls already come
// while the scene starts. The last two tests need no scene: one checks which environment a build
// reports to, the other searches the logging client's lines for pieces of the token and the key.
constexpr const char* cToken = "tok3n-abc";
constexpr const char* cApiKey = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

#ifdef NDEBUG
// NDEBUG is the standard macro that turns assert off, taken here as the mark of a release build;
// the expected calls change with it.
constexpr const char* cThisBuildsEnvironment = "production";
#else
constexpr const char* cThisBuildsEnvironment = "sandbox";
#endif

class ServiceStartersTest : public ::testing::Test {
 protected:
  ServiceStartersTest() {
    settings_.Set(engine::Settings::cAttributionAppToken, cToken);
    settings_.Set(engine::Settings::cTrackerApiKey, cApiKey);
    engine::Settings::Install(&settings_);
  }
  // The destructor's body runs before the members are destroyed, so the global pointer is cleared
  // while settings_ still exists.
  ~ServiceStartersTest() override { engine::Settings::Install(nullptr); }

  engine::Settings settings_;
  // Installs itself when constructed, so it is in place before the test body creates the rig.
  RecordingMeasurementClient client_;
};

TEST_F(ServiceStartersTest, EachServiceIsStartedOnceWithItsSettingsWhenTheGameStarts) {
  game_test::GameSceneRig rig;
  const std::string env = cThisBuildsEnvironment;
  // The level has to be set before StartAttribution, whose text shows the level it was handed:
  // "info" there proves that the changed configuration was passed on, not the Verbose it was
  // created with.
  const std::vector<std::string> expected = {
      "CreateAttributionConfig(tok3n-abc, " + env + ", suppression allowed)",
      "SetAttributionLogLevel(info)",
      "StartAttribution(tok3n-abc, " + env + ", info)",
      "StartAnalytics()",
      "GetTrackerInstance(0123456789ABCDEFGHIJKLMNOPQRSTUV)",
      "ConnectTracker()",
  };
  EXPECT_EQ(client_.calls, expected);
  rig.Frames(120);
  EXPECT_EQ(client_.calls, expected) << "nothing more while the game runs";
}

TEST_F(ServiceStartersTest, OnlyTheTrackerConnectsAgainOnEachReturnFromThePause) {
  game_test::GameSceneRig rig;
  // Drops the calls of the scene's start, leaving only what pausing and returning cause.
  client_.calls.clear();

  rig.engine().Pause(false);  // e.g. a maximised window restored: no return from a pause
  rig.Frame();
  EXPECT_TRUE(client_.calls.empty());

  // The second round shows that the tracker connects on each return and not just on the first.
  for (int round = 0; round < 2; ++round) {
    rig.engine().Pause(true);
    rig.Frame();
    EXPECT_TRUE(client_.calls.empty()) << "round " << round;
    rig.engine().Pause(false);
    rig.Frame();
    EXPECT_EQ(client_.calls,
              (std::vector<std::string>{"GetTrackerInstance(0123456789ABCDEFGHIJKLMNOPQRSTUV)",
                                        "ConnectTracker()"}))
        << "round " << round;
    client_.calls.clear();
  }
}

TEST(AttributionStarter, DebugBuildsReportToTheSandbox) {
  EXPECT_EQ(AttributionStarter::EnvironmentFor(true), MeasurementClient::Environment::Sandbox);
  EXPECT_EQ(AttributionStarter::EnvironmentFor(false), MeasurementClient::Environment::Production);
}

TEST(LoggingMeasurementClient, WritesOneLinePerCallAndNeverTheSecrets) {
  const std::string token = "SECRET-token-9f2c";
  const std::string key = "ZZZZSECRETKEY0000000000000000042";
  LogCapture log;
  engine::LoggingMeasurementClient client;
  auto config =
      client.CreateAttributionConfig(token, MeasurementClient::Environment::Sandbox, true);
  client.SetAttributionLogLevel(config, MeasurementClient::LogLevel::Info);
  client.StartAttribution(config);
  client.StartAnalytics();
  client.GetTrackerInstance(key);
  client.ConnectTracker();
  // A second pair of calls with an empty key, to see how a missing one is logged.
  client.GetTrackerInstance("");
  client.ConnectTracker();

  // Eight calls were made, so a line's index is the place of its call: 0 the configuration, 4 the
  // tracker with a key, 6 the tracker without one. An ASSERT, since the indexing below needs all
  // of them.
  ASSERT_EQ(log.lines.size(), 8u);
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    // The key's tail is searched for as well, so that a line with only its last characters fails
    // too.
    EXPECT_EQ(line.find("0000042"), std::string::npos) << line;
  }
  EXPECT_EQ(config.appToken, token) << "the configuration still carries the token";
  EXPECT_EQ(config.logLevel, MeasurementClient::LogLevel::Info);
  EXPECT_NE(log.lines[0].find("sandbox"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("app token set"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[4].find("set"), std::string::npos) << log.lines[4];
  EXPECT_NE(log.lines[6].find("missing"), std::string::npos) << log.lines[6];
}

}  // namespace
