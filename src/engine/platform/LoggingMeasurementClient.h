// The measurement client of the desktop build: these services do not exist
// on the desktop, so each call writes one log line and nothing is sent
// anywhere. Secrets are described ("set", "missing"), never written.
#pragma once

#include "engine/platform/MeasurementClient.h"

namespace engine {

class LoggingMeasurementClient : public MeasurementClient {
 public:
  AttributionConfig CreateAttributionConfig(std::string_view app_token, Environment environment,
                                            bool allow_suppress_log_level) override;
  void SetAttributionLogLevel(AttributionConfig& config, LogLevel level) override;
  void StartAttribution(const AttributionConfig& config) override;
  void StartAnalytics() override;
  void GetTrackerInstance(std::string_view api_key) override;
  void ConnectTracker() override;

 private:
  bool trackerKeySet_ = false;
};

}  // namespace engine
