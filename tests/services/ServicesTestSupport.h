// A measurement client for the services tests that writes down each call
// with its arguments.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/MeasurementClient.h"
#include "support/LogCapture.h"

namespace services_test {

// Installs itself as the measurement client for as long as it lives and turns each call into one
// readable string, so that a test can compare a whole sequence with a list. It must exist before
// the code under test makes its calls. The configuration passes through it as it would through a
// real client, so changes made between creating and starting show up in the recorded text.
class RecordingMeasurementClient : public engine::MeasurementClient {
 public:
  RecordingMeasurementClient() { Install(this); }
  // Leaves no client installed; one that was there before is not put back.
  ~RecordingMeasurementClient() override { Install(nullptr); }

  AttributionConfig CreateAttributionConfig(std::string_view app_token, Environment environment,
                                            bool allow_suppress_log_level) override {
    calls.push_back("CreateAttributionConfig(" + std::string(app_token) + ", " +
                    std::string(Name(environment)) + ", " +
                    (allow_suppress_log_level ? "suppression allowed" : "no suppression") + ")");
    // Starts at Verbose, so that a level set later can be told from the initial one.
    return AttributionConfig{std::string(app_token), environment, allow_suppress_log_level,
                             LogLevel::Verbose};
  }
  void SetAttributionLogLevel(AttributionConfig& config, LogLevel level) override {
    config.logLevel = level;
    calls.push_back("SetAttributionLogLevel(" + std::string(Name(level)) + ")");
  }
  void StartAttribution(const AttributionConfig& config) override {
    calls.push_back("StartAttribution(" + config.appToken + ", " +
                    std::string(Name(config.environment)) + ", " +
                    std::string(Name(config.logLevel)) + ")");
  }
  void StartAnalytics() override { calls.push_back("StartAnalytics()"); }
  void GetTrackerInstance(std::string_view api_key) override {
    calls.push_back("GetTrackerInstance(" + std::string(api_key) + ")");
  }
  void ConnectTracker() override { calls.push_back("ConnectTracker()"); }

  // In the order of the calls; a test may clear it to look at the later ones alone.
  std::vector<std::string> calls;
};

using test_support::LogCapture;

}  // namespace services_test
