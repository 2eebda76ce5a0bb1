// The device services the game asks of the system: links, screenshots, files, network,
// language, quitting, the data folder and the share sheet. Desktop and headless versions
// implement the parts that reach outside the process.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class TempFolder;

class Platform {
 public:
  // Frames between a screenshot request and the capture.
  static constexpr int cScreenshotDelayFrames = 2;

  // What a share hands over.
  struct ShareContent {
    std::string text;
    std::string link;  // may be empty
    std::string imagePath;
    bool imageExists = false;  // when the share was made
    bool operator==(const ShareContent&) const = default;
  };
  // A panel of the game that stands in for the system's share sheet where there is none.
  class ShareSheet {
   public:
    virtual void Show(const ShareContent& content) = 0;

   protected:
    ~ShareSheet() = default;
  };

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
  // The panel that shows shares (none: the platform's own way); the panel outlives its use.
  void SetShareSheet(ShareSheet* sheet) { shareSheet_ = sheet; }
  ShareSheet* shareSheet() const { return shareSheet_; }

  // The share sheet's choices. Each says whether it was handed to the system.
  // Puts `text` on the clipboard, through the writer the front end installed.
  virtual bool SetClipboardText(std::string_view text);
  void SetClipboardWriter(std::function<bool(const std::string& text)> writer);
  // Opens a capture of the game's own (IsOwnCapture) with the desktop's viewer.
  virtual bool OpenPicture(std::string_view path) = 0;
  // Opens a new e-mail with a subject and body, and `attachment` attached when it is one of
  // the game's own captures (IsOwnCapture); an empty attachment attaches nothing.
  virtual bool ComposeMail(std::string_view subject, std::string_view body,
                           std::string_view attachment) = 0;

  // Asks for a capture of the screen into `file_name` (a plain file name) in the persistent
  // data folder. A new request replaces one not yet taken.
  void RequestScreenshot(std::string_view file_name);
  // For the front end, once at the end of every frame: the full path to capture into when a
  // request has waited its frames, else nullopt. Taking it clears the request.
  std::optional<std::string> TakeScreenshotRequest();
  bool HasScreenshotRequest() const { return screenshot_.has_value(); }
  void SetScreenshotDelayFrames(int frames);

  // A regular file exists at `path`.
  virtual bool FileExists(std::string_view path) const;
  // Deletes the regular file at `path`; false when there was none or it could not go.
  bool DeleteFile(std::string_view path);
  // An existing regular file directly inside the persistent data folder, named by an
  // absolute path: what the game may hand to other programs as its own.
  bool IsOwnDataFile(std::string_view path);
  // An own data file (above), not a symbolic link, whose name the game asked to capture the
  // screen into (RequestScreenshot): the only file the game hands to the desktop.
  bool IsOwnCapture(std::string_view path);
  // Joins two paths: `b` when it is absolute or `a` is empty, `a` when `b` is empty, else
  // a + "/" + b with one separator.
  static std::string PathCombine(std::string_view a, std::string_view b);

  // Whether the platform plays adverts (where it does, a throw into the dustbin is paid for
  // with one, which needs the network). None of this build's platforms does.
  virtual bool PlaysAdverts() const { return false; }

  // Whether some connection other than loopback exists, unless overridden. Once frames run
  // (BeginFrame), what was found at the start of the frame: the game reads one answer a frame,
  // the one a record of it keeps.
  bool IsNetworkReachable();
  void SetNetworkReachableOverride(std::optional<bool> reachable);

  // The tag of one of the game's languages (engine/locale/Languages.h).
  std::string SystemLanguage() const;
  // Takes a language or locale name ("ja", "zh_TW.UTF-8"); nullopt goes back to detection.
  void SetSystemLanguageOverride(std::optional<std::string> language);
  // Maps a locale name to the tag of one of the languages; anything unknown is "en".
  static std::string LanguageFromLocale(std::string_view locale);
  // The language of the first set of LC_ALL, LC_MESSAGES and LANG (empty for unset).
  static std::string LanguageFromEnvironment(std::string_view lc_all, std::string_view lc_messages,
                                             std::string_view lang);
  // The same from this process's environment.
  static std::string EnvironmentLanguage();

  // Whether the desktop asks programs to turn motion down (engine/platform/
  // DesktopMotion), unless overridden; headless runs say no. Read once and kept.
  bool DesktopReducesMotion();
  void SetReducedMotionOverride(std::optional<bool> reduced);

  // The engine, at the start of every frame: takes the frame's network answer.
  void BeginFrame();

  // Asks the front end to end the application after this frame.
  void Quit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }

  // The folder for files that last between launches, created on first use. With none set and
  // none to be found (DefaultPersistentDataPath), a temporary folder of the process's own,
  // removed at exit: never a folder that depends on where the game was started.
  std::string PersistentDataPath();
  void SetPersistentDataPath(std::filesystem::path dir);
  // $XDG_DATA_HOME/quolix, else ~/.local/share/quolix, from given values (empty for unset).
  static std::optional<std::filesystem::path> DefaultPersistentDataPathFrom(
      std::string_view xdg_data_home, std::string_view home);
  // The same from the environment; when neither names an absolute folder, the home folder
  // the user database gives this user (`note` then says so, for the player); nullopt when
  // there is none of these.
  static std::optional<std::filesystem::path> DefaultPersistentDataPath(
      std::string* note = nullptr);

  // A store app id: 1 to 255 letters, digits, '.' and '_'.
  static bool IsStoreAppId(std::string_view id);
  // The store's web page for an app: `store_web_host` (an http or https address; trailing
  // slashes dropped) + "/store/apps/details?id=" + `app_id`, or nullopt when the host or the id
  // would make anything other than such a web link.
  static std::optional<std::string> StoreWebPageUrl(std::string_view store_web_host,
                                                    std::string_view app_id);

 protected:
  virtual bool detectNetworkReachable_() = 0;
  virtual std::string detectLanguage_() const = 0;
  virtual bool detectReducedMotion_() { return false; }
  // The content of a share, with whether its picture exists now.
  ShareContent shareContent_(std::string_view text, std::string_view image_path,
                             std::string_view link) const;

 private:
  struct ScreenshotRequest {
    std::string path;
    int framesLeft = 0;
  };
  std::optional<ScreenshotRequest> screenshot_;
  std::set<std::string> captureNames_;  // every file name asked of RequestScreenshot
  int screenshotDelayFrames_ = cScreenshotDelayFrames;
  std::optional<bool> networkOverride_;
  std::optional<std::string> languageOverride_;
  std::optional<bool> reducedMotionOverride_;
  std::optional<bool> frameNetwork_;  // the answer taken at the start of the frame
  std::filesystem::path dataPath_;
  bool dataPathReady_ = false;
  std::shared_ptr<TempFolder> fallbackFolder_;  // the data folder when there is no other
  bool quitRequested_ = false;
  ShareSheet* shareSheet_ = nullptr;
  std::function<bool(const std::string&)> clipboardWriter_;
};

}  // namespace engine
