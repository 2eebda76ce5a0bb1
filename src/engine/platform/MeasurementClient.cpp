/*
 * Holds the one process-wide measurement client and the wording that log lines use for its
 * settings.
 */
#include "engine/platform/MeasurementClient.h"

#include "engine/platform/LoggingMeasurementClient.h"

namespace engine {
namespace {

MeasurementClient* gInstalled = nullptr;

}  // namespace

MeasurementClient& MeasurementClient::Current() {
  // Checked at every call, so a later Install takes effect at once, though references handed out
  // earlier still point to the former client.
  if (gInstalled) return *gInstalled;
  static LoggingMeasurementClient desktop;
  return desktop;
}

// The pointer is not owned: the client must outlive its use, and null brings the desktop client
// back.
void MeasurementClient::Install(MeasurementClient* client) { gInstalled = client; }

std::string_view MeasurementClient::Name(Environment environment) {
  return environment == Environment::Sandbox ? "sandbox" : "production";
}

std::string_view MeasurementClient::Name(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose:
      return "verbose";
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
    case LogLevel::Assert:
      return "assert";
    case LogLevel::Suppress:
      return "suppress";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new level lacks a name.
  return "info";
}

std::string_view MeasurementClient::DescribeSecret(std::string_view secret) {
  return secret.empty() ? "missing" : "set";
}

}  // namespace engine
