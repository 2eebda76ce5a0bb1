// Which links the game hands on: one policy for a link given to the system to open (a store
// page, the notices' sources) and for an address the game's own HTTP client sends to (the
// ranking backend). Both need an http or https URL with a host, no white space or control
// characters (so it cannot turn into a second argument or header) and a sane length; sending
// also keeps plain http to this machine, since anything else could be read or changed on the
// way.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UrlPolicy {
 public:
  enum class Use {
    Open,  // given to the system's browser
    Send,  // the game's own requests: plain http only to loopback hosts
  };
  static constexpr std::size_t cMaxLength = 4096;

  // Whether `url` may be used so; on false, `why` (when given) says what is wrong.
  static bool Allows(std::string_view url, Use use, std::string* why = nullptr);
  // 127.0.0.0/8 as a dotted quad, ::1 (bracketed or not) and localhost, in any case.
  static bool IsLoopbackHost(std::string_view host);
};

}  // namespace engine
