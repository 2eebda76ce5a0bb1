// The clients of the outside measurement services: two install-attribution
// services and one event-analytics service. The game only starts them; the
// operations mirror what their client libraries offer. Tokens and keys pass
// through here and must never be logged.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class MeasurementClient {
 public:
  enum class Environment { Production, Sandbox };
  enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

  // The first attribution service's start-up configuration.
  struct AttributionConfig {
    std::string appToken;  // a secret
    Environment environment = Environment::Production;
    bool allowSuppressLogLevel = false;
    LogLevel logLevel = LogLevel::Info;
  };

  MeasurementClient() = default;
  MeasurementClient(const MeasurementClient&) = delete;
  MeasurementClient& operator=(const MeasurementClient&) = delete;
  virtual ~MeasurementClient() = default;

  // The installed client; with none installed, the desktop's (which logs each call).
  static MeasurementClient& Current();
  static void Install(MeasurementClient* client);

  // First attribution service: create a configuration, set its log level, start.
  virtual AttributionConfig CreateAttributionConfig(std::string_view app_token,
                                                    Environment environment,
                                                    bool allow_suppress_log_level) = 0;
  virtual void SetAttributionLogLevel(AttributionConfig& config, LogLevel level) = 0;
  virtual void StartAttribution(const AttributionConfig& config) = 0;

  // Event analytics: the client reads its own configuration.
  virtual void StartAnalytics() = 0;

  // Second attribution service: take the client for an API key, then connect it.
  virtual void GetTrackerInstance(std::string_view api_key) = 0;
  virtual void ConnectTracker() = 0;

  // "production" / "sandbox", "info", ... as the log lines name them.
  static std::string_view Name(Environment environment);
  static std::string_view Name(LogLevel level);
  // What may be said of a secret in a log line: "set" or "missing", never the value.
  static std::string_view DescribeSecret(std::string_view secret);
};

}  // namespace engine
