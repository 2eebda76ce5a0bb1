/*
 * Configures and starts attribution through the shared measurement client. The build type picks
 * the environment, and the log level goes into the configuration before it is used to start.
 */
#include "services/AttributionStarter.h"

namespace {

#ifdef NDEBUG
constexpr bool cDebugBuild = false;
#else
constexpr bool cDebugBuild = true;
#endif

}  // namespace

// Takes the build type as a parameter, so both results can be had from either build.
engine::MeasurementClient::Environment AttributionStarter::EnvironmentFor(bool debug_build) {
  return debug_build ? engine::MeasurementClient::Environment::Sandbox
                     : engine::MeasurementClient::Environment::Production;
}

void AttributionStarter::Start() {
  engine::MeasurementClient& client = engine::MeasurementClient::Current();
  engine::MeasurementClient::AttributionConfig config = client.CreateAttributionConfig(
      androidToken, EnvironmentFor(cDebugBuild), /*allow_suppress_log_level=*/true);
  client.SetAttributionLogLevel(config, engine::MeasurementClient::LogLevel::Info);
  client.StartAttribution(config);
}
