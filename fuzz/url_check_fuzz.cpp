// The link checks: whatever text a setting or a button holds, what is handed to the system is
// a web link with a host and no spaces or control characters, and never starts with '-'.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/UrlPolicy.h"

namespace {

bool clean(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return !url.empty() && url.front() != '-';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // The first line is the link, the rest the store's web host from the settings.
  const std::size_t nl = all.find('\n');
  const std::string_view url = all.substr(0, nl);
  const std::string_view host =
      nl == std::string_view::npos ? "https://play.example.com" : all.substr(nl + 1);
  using engine::UrlPolicy;
  if (UrlPolicy::Allows(url, UrlPolicy::Use::Open)) FUZZ_CHECK(clean(url));
  // What the client may send to is a link that may also be opened.
  if (UrlPolicy::Allows(url, UrlPolicy::Use::Send))
    FUZZ_CHECK(UrlPolicy::Allows(url, UrlPolicy::Use::Open));
  if (const auto opened = engine::DesktopPlatform::UrlToOpen(url, host)) {
    FUZZ_CHECK(UrlPolicy::Allows(*opened, UrlPolicy::Use::Open));
    FUZZ_CHECK(clean(*opened));
  }
  return 0;
}
