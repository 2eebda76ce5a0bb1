/*
 * Carries out the platform's requests on a Linux-style desktop by starting helper programs through
 * the launcher, and asks the system about its network, language and animation settings. Links and
 * files are checked before a command is built from them. Share prefers the share sheet and falls
 * back to a log file. The network answer is cached for a short time and the motion answer for the
 * life of the object.
 */
#include "engine/platform/DesktopPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/BackgroundQueue.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopMotion.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

constexpr std::string_view cStoreAppPrefix = "market://details?id=";

}  // namespace

DesktopPlatform::DesktopPlatform() {
  // With no default folder the path stays unset, and PersistentDataPath makes a temporary one when
  // first asked.
  if (auto dir = DefaultPersistentDataPath()) SetPersistentDataPath(*dir);
}

std::optional<std::string> DesktopPlatform::UrlToOpen(std::string_view url,
                                                      std::string_view store_web_host) {
  if (IsWebUrl(url)) return std::string(url);
  if (url.starts_with(cStoreAppPrefix))
    return StoreWebPageUrl(store_web_host, url.substr(cStoreAppPrefix.size()));
  return std::nullopt;
}

bool DesktopPlatform::OpenURL(std::string_view url) {
  std::optional<std::string> web = UrlToOpen(url, Settings::Current().Get(Settings::cStoreWebHost));
  if (!web) {
    Log::Warning("Platform: refused to open a link that is not a web link");
    return false;
  }
  // "--" is not needed: a web link never starts with '-'.
  return launcher_.Launch({"xdg-open", *web});
}

void DesktopPlatform::Share(std::string_view text, std::string_view image_path,
                            std::string_view link) {
  // With a sheet set, the share ends here: nothing is logged and no viewer starts.
  if (ShareSheet* sheet = shareSheet()) {
    sheet->Show(shareContent_(text, image_path, link));
    return;
  }
  nlohmann::json entry = {
      {"text", std::string(text)}, {"image", std::string(image_path)}, {"link", std::string(link)}};
  const std::string logFile = PathCombine(PersistentDataPath(), "share.log");
  std::ofstream out(logFile, std::ios::app);
  // One JSON object per line. The replace handler substitutes invalid UTF-8, where the default
  // handler would throw.
  out << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // A file that could not be opened also leaves the stream failed, so this one test covers it.
  if (!out) Log::Warning("Platform: cannot write " + logFile);
  // Only the game's own capture goes to the desktop, named by an absolute path (never one
  // that could read as an option).
  if (IsOwnCapture(image_path)) launcher_.Launch(OpenPictureCommand(image_path));
}

std::vector<std::string> DesktopPlatform::OpenPictureCommand(std::string_view path) {
  return {"xdg-open", std::string(path)};
}

std::vector<std::string> DesktopPlatform::ComposeMailCommand(std::string_view subject,
                                                             std::string_view body,
                                                             std::string_view attachment) {
  // Every value follows its option, so none is read as an option whatever it starts with.
  std::vector<std::string> argv = {"xdg-email",          "--utf8", "--subject",
                                   std::string(subject), "--body", std::string(body)};
  if (!attachment.empty()) {
    argv.emplace_back("--attach");
    argv.emplace_back(attachment);
  }
  return argv;
}

bool DesktopPlatform::OpenPicture(std::string_view path) {
  if (!IsOwnCapture(path)) {
    Log::Warning("Platform: refused to open a picture that is not the game's own capture");
    return false;
  }
  return launcher_.Launch(OpenPictureCommand(path));
}

bool DesktopPlatform::ComposeMail(std::string_view subject, std::string_view body,
                                  std::string_view attachment) {
  // A refused attachment does not stop the mail: it is emptied, and ComposeMailCommand then leaves
  // out --attach.
  if (!attachment.empty() && !IsOwnCapture(attachment)) {
    Log::Warning(
        "Platform: refused to attach a file that is not the game's own capture; sent without it");
    attachment = {};
  }
  return launcher_.Launch(ComposeMailCommand(subject, body, attachment));
}

bool DesktopPlatform::CountsAsConnection(unsigned int flags, int family) {
  // The interface must be up and running, must not be loopback, and must carry an IPv4 or IPv6
  // address; a packet-family entry for the same interface does not count.
  return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
         (family == AF_INET || family == AF_INET6);
}

bool DesktopPlatform::detectNetworkReachable_() {
  auto now = std::chrono::steady_clock::now();
  // Within cNetworkRecheck of the last check the stored answer is returned. The time is noted
  // before the listing, so a failed listing also counts as a check and holds "unreachable" for
  // that long.
  if (networkCheckedAt_ && now - *networkCheckedAt_ < cNetworkRecheck) return networkReachable_;
  networkCheckedAt_ = now;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    networkReachable_ = false;
    return networkReachable_;
  }
  bool reachable = false;
  for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before its
    // family is read. The loop ends at the first connection.
    if (i->ifa_addr) reachable = CountsAsConnection(i->ifa_flags, i->ifa_addr->sa_family);
  }
  freeifaddrs(list);
  networkReachable_ = reachable;
  return networkReachable_;
}

std::string DesktopPlatform::detectLanguage_() const { return EnvironmentLanguage(); }

void DesktopPlatform::BeginReadingMotionPreference(BackgroundQueue& queue) {
  // Does nothing once the answer is known or a read is already under way, so repeated calls post a
  // single job.
  if (reducesMotion_ || readingMotion_.valid()) return;
  // The sources are made here, on the caller's thread, so the job reads no
  // environment variable while the game may be setting one.
  readingMotion_ = queue.Post([sources = DesktopMotion::FromEnvironment()] {
    return DesktopMotion::ReducesMotion(sources);
  });
}

bool DesktopPlatform::detectReducedMotion_() {
  if (!reducesMotion_) {
    // get() waits for a posted job that has not finished and leaves the future invalid, so the
    // result is kept in reducesMotion_ and later calls never reach the future again. With no job
    // posted, the settings are read here on the calling thread.
    reducesMotion_ = readingMotion_.valid()
                         ? readingMotion_.get()
                         : DesktopMotion::ReducesMotion(DesktopMotion::FromEnvironment());
  }
  return *reducesMotion_;
}

}  // namespace engine
