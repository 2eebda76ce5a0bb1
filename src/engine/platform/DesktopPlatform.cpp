#include "engine/platform/DesktopPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

constexpr std::string_view cStoreAppPrefix = "market://details?id=";
constexpr std::string_view cStoreWebPath = "/store/apps/details?id=";

std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

bool isAppId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

DesktopPlatform::DesktopPlatform() { SetPersistentDataPath(DefaultPersistentDataPath()); }

std::optional<std::string> DesktopPlatform::UrlToOpen(std::string_view url,
                                                      std::string_view store_web_host) {
  if (IsWebUrl(url)) return std::string(url);
  if (url.starts_with(cStoreAppPrefix) && isAppId(url.substr(cStoreAppPrefix.size())) &&
      IsWebUrl(store_web_host)) {
    std::string host(store_web_host);
    while (host.ends_with('/')) host.pop_back();
    std::string web =
        host + std::string(cStoreWebPath) + std::string(url.substr(cStoreAppPrefix.size()));
    if (IsWebUrl(web)) return web;
  }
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
  nlohmann::json entry = {
      {"text", std::string(text)}, {"image", std::string(image_path)}, {"link", std::string(link)}};
  const std::string logFile = PathCombine(PersistentDataPath(), "share.log");
  std::ofstream out(logFile, std::ios::app);
  out << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) Log::Warning("Platform: cannot write " + logFile);
  if (FileExists(image_path)) launcher_.Launch({"xdg-open", std::string(image_path)});
}

bool DesktopPlatform::CountsAsConnection(unsigned int flags, int family) {
  return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
         (family == AF_INET || family == AF_INET6);
}

bool DesktopPlatform::detectNetworkReachable_() {
  auto now = std::chrono::steady_clock::now();
  if (networkCheckedAt_ && now - *networkCheckedAt_ < cNetworkRecheck) return networkReachable_;
  networkCheckedAt_ = now;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    networkReachable_ = false;
    return networkReachable_;
  }
  bool reachable = false;
  for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
    if (i->ifa_addr) reachable = CountsAsConnection(i->ifa_flags, i->ifa_addr->sa_family);
  }
  freeifaddrs(list);
  networkReachable_ = reachable;
  return networkReachable_;
}

std::string DesktopPlatform::detectLanguage_() const {
  return LanguageFromEnvironment(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
}

}  // namespace engine
