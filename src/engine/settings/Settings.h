// The installation's settings (store ids, backend endpoint and keys, outside services' tokens):
// a flat map of texts read from settings.json over defaults compiled in. Values may be secrets
// and are never logged.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // Keys with a compiled-in default. Secrets have an empty default and come only from the file.
  static constexpr std::string_view cStoreWebHost = "storeWebHost";
  static constexpr std::string_view cIosAppId = "iosAppId";
  static constexpr std::string_view cBackendServerUrl = "backendServerUrl";
  static constexpr std::string_view cBackendApplicationId = "backendApplicationId";
  static constexpr std::string_view cBackendClientKey = "backendClientKey";
  static constexpr std::string_view cAttributionAppToken = "attributionAppToken";
  static constexpr std::string_view cTrackerApiKey = "trackerApiKey";
  static constexpr std::string_view cAnalyticsConfig = "analyticsConfig";
  // "true" or "false": new games take their seeds from the ranking server's tickets. Unset,
  // the application decides (on in a window, and headless only with a backend given).
  static constexpr std::string_view cSeedTickets = "seedTickets";

  // Defaults only.
  Settings();

  // The default file: $XDG_CONFIG_HOME/quolix/settings.json, else ~/.config/quolix/settings.json.
  static std::optional<std::filesystem::path> DefaultFile();
  // The same from given values of XDG_CONFIG_HOME and HOME (empty for unset).
  static std::optional<std::filesystem::path> DefaultFileFrom(std::string_view xdg_config_home,
                                                              std::string_view home);

  // Reads the default file. See LoadFile.
  static Settings Load();
  // Reads `file` over the defaults. A missing file gives the defaults; a malformed one gives the
  // defaults and a log line. String values are taken as they are, numbers and booleans as their
  // JSON text; other values are skipped with a log line naming the key.
  static Settings LoadFile(const std::filesystem::path& file);
  // The same from JSON text; `origin` names it in log lines.
  static Settings Parse(std::string_view json, std::string_view origin);

  // The value of `key`, else `def`.
  std::string Get(std::string_view key, std::string_view def = "") const;
  bool Has(std::string_view key) const;
  // Replaces one value (command-line overrides).
  void Set(std::string_view key, std::string value);

  // The settings the engine installed at start, or the defaults when none are installed.
  static const Settings& Current();
  static void Install(const Settings* settings);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
