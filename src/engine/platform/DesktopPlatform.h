// The platform of the desktop build: links open in the browser through xdg-open; shares show
// the game's share panel (without one they go to a share log and open the screenshot); the
// panel's choices use the clipboard, the desktop's picture viewer and xdg-email; the network,
// the language and the wish for reduced motion come from the system.
#pragma once

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/ProcessLauncher.h"

namespace engine {

class BackgroundQueue;

class DesktopPlatform : public Platform {
 public:
  // The data folder from the environment ($XDG_DATA_HOME/quolix or ~/.local/share/quolix).
  DesktopPlatform();

  // Opens web links, and store-app links as the store's web page; refuses everything else.
  bool OpenURL(std::string_view url) override;
  // Shows the share panel; with none set, appends the share to "share.log" in the data folder
  // and opens the image when it exists.
  void Share(std::string_view text, std::string_view image_path,
             std::string_view link = {}) override;
  // xdg-open with the picture.
  bool OpenPicture(std::string_view path) override;
  // xdg-email with the subject, the body and the attachment.
  bool ComposeMail(std::string_view subject, std::string_view body,
                   std::string_view attachment) override;

  // The argument vectors the two start.
  static std::vector<std::string> OpenPictureCommand(std::string_view path);
  static std::vector<std::string> ComposeMailCommand(std::string_view subject,
                                                     std::string_view body,
                                                     std::string_view attachment);

  // The web link that OpenURL hands to xdg-open for `url`, or nullopt to refuse it. A store-app
  // link "market://details?id=ID" becomes `store_web_host` + "/store/apps/details?id=" + ID.
  static std::optional<std::string> UrlToOpen(std::string_view url,
                                              std::string_view store_web_host);
  // Starts reading the desktop's animation settings on `queue` (a file or two
  // and gsettings: milliseconds), so the first question does not wait for them.
  void BeginReadingMotionPreference(BackgroundQueue& queue);

  // Whether an interface with these getifaddrs flags and address family is a connection.
  static bool CountsAsConnection(unsigned int flags, int family);

 protected:
  bool detectNetworkReachable_() override;
  std::string detectLanguage_() const override;
  // Read once, at the first question or from BeginReadingMotionPreference.
  bool detectReducedMotion_() override;

 private:
  ProcessLauncher launcher_;
  // Interfaces are listed at most this often; the dustbin asks every frame.
  static constexpr std::chrono::milliseconds cNetworkRecheck{1000};
  std::optional<std::chrono::steady_clock::time_point> networkCheckedAt_;
  bool networkReachable_ = false;
  std::future<bool> readingMotion_;
  std::optional<bool> reducesMotion_;
};

}  // namespace engine
