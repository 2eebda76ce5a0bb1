// The links to an app's store page: the store app's "market://details?id=ID"
// and the store's web page, whose host is a setting. An id or host that would
// make any other kind of link is refused with a log line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PN::Utils {

class StoreLink {
 public:
  StoreLink() = delete;

  static constexpr std::string_view cAppLinkPrefix = "market://details?id=";

  // "market://details?id=" + app_id.
  static std::optional<std::string> AppLink(std::string_view app_id);
  // web_host + "/store/apps/details?id=" + app_id, for an http or https web_host.
  static std::optional<std::string> WebPageLink(std::string_view web_host, std::string_view app_id);
  // Opens AppLink(app_id) with the system (the store app, or the store's web page where there
  // is none). False when refused.
  static bool OpenAppLink(std::string_view app_id);
};

}  // namespace PN::Utils
