// The device services the game asks of the system: links, screenshots, files, network,
// language, quitting, the data folder and the share sheet. Desktop and headless versions
// implement the parts that reach outside the process.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Platform {
 public:
  // Frames between a screenshot request and the capture.
  static constexpr int cScreenshotDelayFrames = 2;

  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // The installed platform; with none installed, a headless stand-in (reported once).
  static Platform& Current();
  static void Install(Platform* platform);
  static bool IsInstalled();

  // Hands a link to the system (browser, store). Returns whether it was handed over.
  virtual bool OpenURL(std::string_view url) = 0;
  // The share sheet with a text, the screenshot file and a link (may be empty).
  virtual void Share(std::string_view text, std::string_view image_path,
                     std::string_view link = {}) = 0;

  // Asks for a capture of the screen into `file_name` (a plain file name) in the persistent
  // data folder. A new request replaces one not yet taken.
  void RequestScreenshot(std::string_view file_name);
  // For the front end, once at the end of every frame: the full path to capture into when a
  // request has waited its frames, else nullopt. Taking it clears the request.
  std::optional<std::string> TakeScreenshotRequest();
  bool HasScreenshotRequest() const { return screenshot_.has_value(); }
  void SetScreenshotDelayFrames(int frames);

  // A regular file exists at `path`.
  bool FileExists(std::string_view path) const;
  // Deletes the regular file at `path`; false when there was none or it could not go.
  bool DeleteFile(std::string_view path);
  // Joins two paths: `b` when it is absolute or `a` is empty, `a` when `b` is empty, else
  // a + "/" + b with one separator.
  static std::string PathCombine(std::string_view a, std::string_view b);

  // Whether some connection other than loopback exists, unless overridden.
  bool IsNetworkReachable();
  void SetNetworkReachableOverride(std::optional<bool> reachable);

  // One of "ja", "en", "ko", "zh-Hans", "zh-Hant".
  std::string SystemLanguage() const;
  // Takes a language or locale name ("ja", "zh_TW.UTF-8"); nullopt goes back to detection.
  void SetSystemLanguageOverride(std::optional<std::string> language);
  // Maps a locale name to one of the five languages; anything unknown is "en".
  static std::string LanguageFromLocale(std::string_view locale);
  // The language of the first set of LC_ALL, LC_MESSAGES and LANG (empty for unset).
  static std::string LanguageFromEnvironment(std::string_view lc_all, std::string_view lc_messages,
                                             std::string_view lang);

  // Asks the front end to end the application after this frame.
  void Quit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }

  // The folder for files that last between launches, created on first use.
  std::string PersistentDataPath();
  void SetPersistentDataPath(std::filesystem::path dir);
  // $XDG_DATA_HOME/quolix, else ~/.local/share/quolix, from given values (empty for unset).
  static std::optional<std::filesystem::path> DefaultPersistentDataPathFrom(
      std::string_view xdg_data_home, std::string_view home);
  // The same from the environment; the current folder's "quolix-data" when neither is usable.
  static std::filesystem::path DefaultPersistentDataPath();

  // An http or https URL with a host and no spaces or control characters.
  static bool IsWebUrl(std::string_view url);

 protected:
  virtual bool detectNetworkReachable_() = 0;
  virtual std::string detectLanguage_() const = 0;

 private:
  struct ScreenshotRequest {
    std::string path;
    int framesLeft = 0;
  };
  std::optional<ScreenshotRequest> screenshot_;
  int screenshotDelayFrames_ = cScreenshotDelayFrames;
  std::optional<bool> networkOverride_;
  std::optional<std::string> languageOverride_;
  std::filesystem::path dataPath_;
  bool dataPathReady_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
