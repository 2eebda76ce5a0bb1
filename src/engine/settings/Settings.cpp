/*
 * Builds a flat map of texts in layers: the constructor fills in the defaults, and Parse lays each
 * usable member of a JSON object over a fresh copy of them. Load picks the path and passes it to
 * LoadFile, which checks the file, reads it whole and hands the text to Parse. A file that fails a
 * check, cannot be opened or holds no JSON object leads back to plain defaults. Current gives
 * shared access through one installed pointer.
 */
#include "engine/settings/Settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Not owned: the installed object must outlive its use through Current. Installing nullptr brings
// the defaults back.
const Settings* gInstalled = nullptr;

// A settings file is a few lines; anything far larger is not one.
constexpr std::uintmax_t cMaxFileBytes = 1024u * 1024u;

// getenv returns null for an unset variable, and a string_view must not be built from null. Unset
// and empty therefore look the same to the caller.
std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

}  // namespace

Settings::Settings()
    : values_{
          {std::string(cStoreWebHost), "https://play.google.com"},
          {std::string(cIosAppId), ""},
          {std::string(cBackendServerUrl),
           "http://127.0.0.1:21337/parse"},  // scripts/backend's default
          {std::string(cBackendApplicationId), "quolix"},
          {std::string(cBackendClientKey), ""},
          {std::string(cAttributionAppToken), ""},
          {std::string(cTrackerApiKey), ""},
          {std::string(cAnalyticsConfig), ""},
      } {}

std::optional<std::filesystem::path> Settings::DefaultFile() {
  return DefaultFileFrom(env("XDG_CONFIG_HOME"), env("HOME"));
}

std::optional<std::filesystem::path> Settings::DefaultFileFrom(std::string_view xdg_config_home,
                                                               std::string_view home) {
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (!xdg_config_home.empty() && xdg_config_home.front() == '/') {
    return std::filesystem::path(xdg_config_home) / "quolix" / "settings.json";
  }
  // With xdg_config_home "conf" and home "/home/u" the result is
  // /home/u/.config/quolix/settings.json.
  if (!home.empty() && home.front() == '/') {
    return std::filesystem::path(home) / ".config" / "quolix" / "settings.json";
  }
  return std::nullopt;
}

Settings Settings::Load() {
  std::optional<std::filesystem::path> file = DefaultFile();
  return file ? LoadFile(*file) : Settings();
}

Settings Settings::LoadFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With an error code, exists also returns false when the path cannot be examined, so that case
  // gives the defaults without a log line.
  if (!std::filesystem::exists(file, ec)) return Settings();
  const std::string name = file.string();
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  // ec is tested first because is_regular_file reuses it and would overwrite the error from
  // file_size. A file of exactly cMaxFileBytes still passes.
  if (ec || !std::filesystem::is_regular_file(file, ec) || size > cMaxFileBytes) {
    Log::Warning("Settings: " + name + " is not a readable settings file; using defaults");
    return Settings();
  }
  struct stat info {};
  // This only warns, and the file is still read. Mode 0640 has the group read bit and warns; 0600
  // does not.
  if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    Log::Warning("Settings: " + name + " can be read by other users; it may hold keys (chmod 600)");
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets failbit without eofbit and ends here. An empty file that opened goes on to
  // Parse, which rejects it as no JSON object.
  if (!in && !in.eof()) {
    Log::Warning("Settings: cannot read " + name + "; using defaults");
    return Settings();
  }
  return Parse(text, name);
}

Settings Settings::Parse(std::string_view json, std::string_view origin) {
  Settings settings;
  // With exceptions off, malformed text comes back as a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    // The parser's message would quote the text, so only the place is named.
    Log::Warning("Settings: " + std::string(origin) + " is not a JSON object; using defaults");
    return settings;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      // Replaces a default or adds a new entry; keys are not checked against the known names.
      settings.values_[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // dump gives the JSON text, so true is stored as "true" and 5 as "5".
      settings.values_[key] = value.dump();
    } else {
      Log::Warning("Settings: " + std::string(origin) + ": \"" + key +
                   "\" is not a text, number or boolean; ignored");
    }
  }
  return settings;
}

std::string Settings::Get(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  // def stands in only for an absent key; a key stored with an empty text returns that empty text.
  return it == values_.end() ? std::string(def) : it->second;
}

bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::Set(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

const Settings& Settings::Current() {
  static const Settings defaults;
  return gInstalled ? *gInstalled : defaults;
}

void Settings::Install(const Settings* settings) { gInstalled = settings; }

}  // namespace engine
