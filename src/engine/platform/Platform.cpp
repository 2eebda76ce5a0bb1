/*
 * Implements what the platforms share: the installed instance, screenshot requests, file checks,
 * overrides for system answers, the data folder and store links. Questions about network, motion
 * and language go to an override first and then to the subclass's detect methods. Screenshot
 * requests record the names that IsOwnCapture later accepts, and both rely on PersistentDataPath,
 * which settles and creates the folder when first used. BeginFrame fixes the network answer until
 * it is called again.
 */
#include "engine/platform/Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/locale/Languages.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/UrlPolicy.h"

namespace engine {
namespace {

// Not owned: Install only stores the pointer, so the platform must outlive its use or be replaced
// by nullptr first.
Platform* gInstalled = nullptr;

// An unset variable and an empty one look the same to callers. The view points into the
// environment, so it must be used before the variable changes.
std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// The length 3 is given because the set contains a NUL, at which a plain C string would end.
// Refusing separators and the dot names keeps the joined path directly inside the data folder.
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

Platform& Platform::Current() {
  if (gInstalled) return *gInstalled;
  // Built on the first call made with nothing installed, and kept from then on.
  static HeadlessPlatform standIn;
  static bool reported = false;
  if (!reported) {
    Log::Warning("Platform: none installed; using a headless stand-in");
    reported = true;
  }
  return standIn;
}

void Platform::Install(Platform* platform) { gInstalled = platform; }

bool Platform::IsInstalled() { return gInstalled != nullptr; }

// --- screenshots ----------------------------------------------------------------------------

void Platform::RequestScreenshot(std::string_view file_name) {
  if (!isPlainFileName(file_name)) {
    Log::Warning("Platform: screenshot name must be a plain file name; request ignored");
    return;
  }
  // The name is remembered for the life of the platform, even if a later request replaces this one
  // before it is taken.
  captureNames_.emplace(file_name);
  // Only one request is pending at a time; a new one overwrites it and restarts the delay.
  screenshot_ =
      ScreenshotRequest{PathCombine(PersistentDataPath(), file_name), screenshotDelayFrames_};
}

std::optional<std::string> Platform::TakeScreenshotRequest() {
  if (!screenshot_) return std::nullopt;
  // Each call counts as one frame. With a delay of 2, the first two calls return nothing and the
  // third hands out the path and clears the request.
  if (screenshot_->framesLeft > 0) {
    --screenshot_->framesLeft;
    return std::nullopt;
  }
  std::string path = std::move(screenshot_->path);
  screenshot_.reset();
  return path;
}

void Platform::SetScreenshotDelayFrames(int frames) {
  screenshotDelayFrames_ = std::max(0, frames);
}

// --- files ------------------------------------------------------------------------------------

bool Platform::FileExists(std::string_view path) const {
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing. Links are followed, and
  // a folder does not count as a file.
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

bool Platform::DeleteFile(std::string_view path) {
  if (!FileExists(path)) return false;
  std::error_code ec;
  bool removed = std::filesystem::remove(std::filesystem::path(path), ec);
  if (ec) Log::Warning("Platform: could not delete " + std::string(path) + ": " + ec.message());
  return removed && !ec;
}

// Accepts an absolute path to an existing file directly in the data folder, not in a subfolder.
// Both sides are resolved first, so a folder reached through a link still compares equal, and a
// link leading out of it does not.
bool Platform::IsOwnDataFile(std::string_view path) {
  if (path.empty() || path.front() != '/' || !FileExists(path)) return false;
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::weakly_canonical(std::string(path), ec);
  if (ec) return false;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(PersistentDataPath(), ec);
  return !ec && file.parent_path() == folder;
}

bool Platform::IsOwnCapture(std::string_view path) {
  if (!IsOwnDataFile(path)) return false;
  const std::filesystem::path file{std::string(path)};
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link is refused even when its target lies in
  // the folder. The name must also have been asked for through RequestScreenshot.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) &&
         captureNames_.count(file.filename().string()) > 0;
}

// "/a" and "b" give "/a/b", and so do "/a/" and "b". An absolute second part replaces the first,
// as does any second part when the first is empty.
std::string Platform::PathCombine(std::string_view a, std::string_view b) {
  if (b.empty()) return std::string(a);
  if (a.empty() || b.front() == '/') return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

// --- sharing ----------------------------------------------------------------------------------

Platform::ShareContent Platform::shareContent_(std::string_view text, std::string_view image_path,
                                               std::string_view link) const {
  return ShareContent{std::string(text), std::string(link), std::string(image_path),
                      FileExists(image_path)};
}

bool Platform::SetClipboardText(std::string_view text) {
  if (!clipboardWriter_) {
    Log::Warning("Platform: no clipboard to copy to");
    return false;
  }
  return clipboardWriter_(std::string(text));
}

void Platform::SetClipboardWriter(std::function<bool(const std::string& text)> writer) {
  clipboardWriter_ = std::move(writer);
}

// --- network ----------------------------------------------------------------------------------

bool Platform::IsNetworkReachable() {
  if (networkOverride_) return *networkOverride_;
  // Before the first BeginFrame there is no stored answer, so the system is asked directly.
  return frameNetwork_ ? *frameNetwork_ : detectNetworkReachable_();
}

void Platform::SetNetworkReachableOverride(std::optional<bool> reachable) {
  networkOverride_ = reachable;
}

bool Platform::DesktopReducesMotion() {
  return reducedMotionOverride_ ? *reducedMotionOverride_ : detectReducedMotion_();
}

void Platform::BeginFrame() {
  // Stores one answer so that questions within a frame agree. An override set later in the frame
  // still wins, because IsNetworkReachable looks at it first.
  frameNetwork_ = networkOverride_ ? *networkOverride_ : detectNetworkReachable_();
}

void Platform::SetReducedMotionOverride(std::optional<bool> reduced) {
  reducedMotionOverride_ = reduced;
}

// --- language ---------------------------------------------------------------------------------

std::string Platform::SystemLanguage() const {
  return languageOverride_ ? *languageOverride_ : detectLanguage_();
}

void Platform::SetSystemLanguageOverride(std::optional<std::string> language) {
  if (language) {
    // Stored as a language tag, so "zh_TW.UTF-8" becomes "zh-Hant"; a locale that no row matches
    // becomes the default language.
    languageOverride_ = LanguageFromLocale(*language);
  } else {
    languageOverride_.reset();
  }
}

std::string Platform::LanguageFromLocale(std::string_view locale) {
  return std::string(Languages::FromLocale(locale).tag);
}

std::string Platform::LanguageFromEnvironment(std::string_view lc_all, std::string_view lc_messages,
                                              std::string_view lang) {
  // The first value that is not empty decides, even when no language matches it: LC_ALL "C" gives
  // "en" although LANG is "ja_JP.UTF-8".
  for (std::string_view value : {lc_all, lc_messages, lang}) {
    if (!value.empty()) return LanguageFromLocale(value);
  }
  return "en";
}

std::string Platform::EnvironmentLanguage() {
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value ? value : "");
  };
  return LanguageFromEnvironment(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
}

// --- data folder ------------------------------------------------------------------------------

std::string Platform::PersistentDataPath() {
  if (dataPath_.empty()) {
    if (auto dir = DefaultPersistentDataPath()) {
      dataPath_ = *dir;
    } else {
      // The member holds the temporary folder so that it lasts as long as dataPath_ may point to
      // it.
      fallbackFolder_ = std::make_shared<TempFolder>("quolix-data-");
      dataPath_ = fallbackFolder_->path();
      Log::Warning("Platform: no home folder; files go to " + dataPath_.string() +
                   ", removed at exit");
    }
  }
  if (!dataPathReady_) {
    std::error_code ec;
    std::filesystem::create_directories(dataPath_, ec);
    if (ec) {
      Log::Warning("Platform: cannot create " + dataPath_.string() + ": " + ec.message());
    }
    // Set even when creation failed, so the attempt and its warning are not repeated on every
    // call.
    dataPathReady_ = true;
  }
  return dataPath_.string();
}

void Platform::SetPersistentDataPath(std::filesystem::path dir) {
  dataPath_ = std::move(dir);
  // The new folder has not been created yet; the next PersistentDataPath call does it.
  dataPathReady_ = false;
}

std::optional<std::filesystem::path> Platform::DefaultPersistentDataPathFrom(
    std::string_view xdg_data_home, std::string_view home) {
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (!xdg_data_home.empty() && xdg_data_home.front() == '/') {
    return std::filesystem::path(xdg_data_home) / "quolix";
  }
  if (!home.empty() && home.front() == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "quolix";
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Platform::DefaultPersistentDataPath(std::string* note) {
  if (auto dir = DefaultPersistentDataPathFrom(env("XDG_DATA_HOME"), env("HOME"))) return dir;
  // No usable HOME: the user database's home folder, where one is there.
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r puts the strings of the entry in this buffer, so it must live as long as found is
  // read. If it is too small the call fails and no folder is returned.
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    std::error_code ec;
    const std::filesystem::path home(found->pw_dir);
    // A home of "/" is refused, as is one that does not exist, so no data folder is made at the
    // root or under a missing home.
    if (home != "/" && std::filesystem::is_directory(home, ec)) {
      const std::filesystem::path dir = home / ".local" / "share" / "quolix";
      // The note is written only on this path; a folder taken from the environment leaves it
      // untouched.
      if (note)
        *note = "HOME is not set; the game saves in " + dir.string() + " (the home folder of " +
                found->pw_name + ")";
      return dir;
    }
  }
  return std::nullopt;
}

// --- links ------------------------------------------------------------------------------------

bool Platform::IsStoreAppId(std::string_view id) {
  // The allowed characters leave out '&', '/' and '%', so an id cannot add a parameter or a path
  // to the link it is put in.
  if (id.empty() || id.size() > 255) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> Platform::StoreWebPageUrl(std::string_view store_web_host,
                                                     std::string_view app_id) {
  if (!IsStoreAppId(app_id) || !UrlPolicy::Allows(store_web_host, UrlPolicy::Use::Open))
    return std::nullopt;
  // Trailing slashes are dropped so that the joined link has a single slash before "store".
  std::string host(store_web_host);
  while (host.ends_with('/')) host.pop_back();
  std::string web = host + "/store/apps/details?id=" + std::string(app_id);
  // The policy is asked again about the finished link, since the first check saw only the host.
  if (!UrlPolicy::Allows(web, UrlPolicy::Use::Open)) return std::nullopt;
  return web;
}

}  // namespace engine
