/*
 * Builds store links only from ids and hosts the engine's platform layer accepts; a refusal
 * becomes a warning and nullopt, which callers must test before use.
 */
#include "pn/utils/StoreLink.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace PN::Utils {

// The id and host come from settings, whose values are not written to the log.
std::optional<std::string> StoreLink::AppLink(std::string_view app_id) {
  if (!engine::Platform::IsStoreAppId(app_id)) {
    engine::Log::Warning("StoreLink: the store app id would not make a market:// link; refused");
    return std::nullopt;
  }
  // The id is joined to the prefix unchanged, so the check above has to come first.
  return std::string(cAppLinkPrefix) + std::string(app_id);
}

std::optional<std::string> StoreLink::WebPageLink(std::string_view web_host,
                                                  std::string_view app_id) {
  std::optional<std::string> link = engine::Platform::StoreWebPageUrl(web_host, app_id);
  if (!link)
    engine::Log::Warning(
        "StoreLink: the store web host or app id would not make an http(s) link; refused");
  return link;
}

bool StoreLink::OpenAppLink(std::string_view app_id) {
  std::optional<std::string> link = AppLink(app_id);
  // A refused link stops here without reaching the system; otherwise the result of OpenURL is
  // returned.
  return link && engine::Platform::Current().OpenURL(*link);
}

}  // namespace PN::Utils
