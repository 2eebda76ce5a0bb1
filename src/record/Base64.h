// Bytes as base64 text (RFC 4648, with padding) and back: how a game record
// is kept in the preferences and sent to the ranking server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // nullopt for text that is not base64 (a wrong character, length or padding).
  static std::optional<std::string> Decode(std::string_view text);
};
