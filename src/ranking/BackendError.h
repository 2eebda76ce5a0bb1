// What went wrong with a backend request: the service's error code when it sent one
// (Parse's numeric codes, as text: "209", "101"...), else one of the codes below, and a
// message for the log. The message never holds a session token or a key.
#pragma once

#include <string>

struct BackendError {
  std::string code;
  std::string message;

  static constexpr const char* cNetwork = "network";       // no answer: refused, timeout, TLS
  static constexpr const char* cBadAnswer = "bad-answer";  // garbage, truncated or too large
  static constexpr const char* cRefused = "refused-url";   // a URL the client will not use
  static constexpr const char* cInvalidSession = "209";    // Parse's INVALID_SESSION_TOKEN
};
