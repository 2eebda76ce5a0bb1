/*
 * Decides from a URL's text alone, with no name lookup, whether the game may open it or send to
 * it. Allows checks length and characters first, then the scheme, then cuts out the host, which
 * for plain http sends must pass IsLoopbackHost.
 */
#include "engine/platform/UrlPolicy.h"

#include <cctype>

namespace engine {

namespace {

// Folds only `s`, so `prefix` must be given in lower case.
bool startsWithFolded(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool equalsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithFolded(a, b);
}

}  // namespace

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (equalsFolded(host, "localhost") || host == "::1") return true;
  // 127.0.0.0/8 written as a dotted quad.
  int parts = 0, value = -1;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      if (value < 0 || value > 255) return false;
      if (parts == 0 && value != 127) return false;
      ++parts;
      value = -1;
    } else if (std::isdigit(static_cast<unsigned char>(host[i]))) {
      value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
      // Checked at each digit, so a long run of digits cannot overflow `value`.
      if (value > 255) return false;
    } else {
      return false;
    }
  }
  return parts == 4;
}

bool UrlPolicy::Allows(std::string_view url, Use use, std::string* why) {
  const auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (url.size() > cMaxLength) return refuse("longer than 4096 characters");
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return refuse("white space or a control character in the URL");
  }
  std::size_t hostStart;
  bool https = false;
  if (startsWithFolded(url, "https://")) {
    hostStart = 8;
    https = true;
  } else if (startsWithFolded(url, "http://")) {
    hostStart = 7;
  } else {
    return refuse("only http and https URLs");
  }
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view host = url.substr(
      hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  // Drop the user info and the port; what is left must name a host.
  if (std::size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return refuse("not a URL with a host");
    // An IPv6 address has colons of its own, so the cut is at the bracket: "[::1]:8080" becomes
    // "[::1]".
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty() || host == "[]") return refuse("not a URL with a host");
  if (use == Use::Send && !https && !IsLoopbackHost(host))
    return refuse("plain http is only for this machine; other hosts need https");
  return true;
}

}  // namespace engine
