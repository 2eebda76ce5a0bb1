/*
 * Writes log lines in place of the calls to the measurement services. The configuration made by
 * CreateAttributionConfig travels through the caller to SetAttributionLogLevel and
 * StartAttribution, so nothing of it is kept here. The tracker calls do share state:
 * GetTrackerInstance notes whether a key was given, and ConnectTracker reports it.
 */
#include "engine/platform/LoggingMeasurementClient.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

MeasurementClient::AttributionConfig LoggingMeasurementClient::CreateAttributionConfig(
    std::string_view app_token, Environment environment, bool allow_suppress_log_level) {
  // The sandbox with a token and suppression allowed logs "(sandbox, app token set, log
  // suppression allowed)". The token itself goes only into the returned configuration, whose log
  // level stays at its default, Info.
  Log::Info("Attribution: configuration created (" + std::string(Name(environment)) +
            ", app token " + std::string(DescribeSecret(app_token)) +
            (allow_suppress_log_level ? ", log suppression allowed)" : ")"));
  return AttributionConfig{std::string(app_token), environment, allow_suppress_log_level};
}

void LoggingMeasurementClient::SetAttributionLogLevel(AttributionConfig& config, LogLevel level) {
  config.logLevel = level;
  Log::Info("Attribution: log level " + std::string(Name(level)));
}

void LoggingMeasurementClient::StartAttribution(const AttributionConfig& config) {
  Log::Info("Attribution: started in " + std::string(Name(config.environment)) +
            "; nothing is sent from the desktop");
}

void LoggingMeasurementClient::StartAnalytics() {
  Log::Info("Analytics: started; nothing is sent from the desktop");
}

void LoggingMeasurementClient::GetTrackerInstance(std::string_view api_key) {
  // Only the presence of the key is kept, and a later call with an empty key clears it again.
  trackerKeySet_ = !api_key.empty();
  Log::Info("Tracker: client for API key (" + std::string(DescribeSecret(api_key)) + ")");
}

void LoggingMeasurementClient::ConnectTracker() {
  Log::Info(std::string("Tracker: connect") + (trackerKeySet_ ? "" : " without an API key") +
            "; nothing is sent from the desktop");
}

}  // namespace engine
