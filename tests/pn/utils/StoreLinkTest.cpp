// Store links: the store app link and the store's web page from an app id
// and host (settings), refused with a log line when either would make any
// other kind of link.
#include "pn/utils/StoreLink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

using PN::Utils::StoreLink;
using test_support::LogCapture;

// The accepted ids hold just letters, digits, dots and underscores. A character such as &, /, a
// space or a line break would alter the link, so the whole id is refused rather than escaped.
TEST(StoreLink, AppLinksOnlyForPlainAppIds) {
  struct Case {
    const char* id;
    std::optional<std::string> link;
  };
  const std::vector<Case> cases = {
      {"com.pelno.Quolix", "market://details?id=com.pelno.Quolix"},
      {"jp.example.some_game2", "market://details?id=jp.example.some_game2"},
      {"", std::nullopt},
      {"com.x&referrer=evil", std::nullopt},
      {"com.x/../../y", std::nullopt},
      {"com.x https://evil.example", std::nullopt},
      {"com.x\nInjected", std::nullopt},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the count to that case's own lines: none for a link,
    // exactly one for a refusal.
    LogCapture log;
    EXPECT_EQ(StoreLink::AppLink(c.id), c.link) << c.id;
    EXPECT_EQ(log.lines.size(), c.link ? 0u : 1u) << c.id;
  }
}

TEST(StoreLink, WebPageLinksOnlyOnHttpOrHttpsHosts) {
  struct Case {
    const char* host;
    const char* id;
    std::optional<std::string> link;
  };
  // Trailing slashes on the host are dropped before the path is added, so three of them still give
  // one. The scheme is matched without regard to case but kept as written, along with a port. A
  // scheme with no host behind it is refused.
  const std::vector<Case> cases = {
      {"https://play.google.com", "com.pelno.Quolix",
       "https://play.google.com/store/apps/details?id=com.pelno.Quolix"},
      {"https://play.google.com///", "com.pelno.Quolix",
       "https://play.google.com/store/apps/details?id=com.pelno.Quolix"},
      {"HTTP://mirror.example:8080", "a.b", "HTTP://mirror.example:8080/store/apps/details?id=a.b"},
      {"ftp://play.google.com", "com.pelno.Quolix", std::nullopt},
      {"javascript:alert(1)", "com.pelno.Quolix", std::nullopt},
      {"market://details", "com.pelno.Quolix", std::nullopt},
      {"https://", "com.pelno.Quolix", std::nullopt},
      {"https://play.google.com", "com.x?y=1", std::nullopt},
      {"", "com.pelno.Quolix", std::nullopt},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(StoreLink::WebPageLink(c.host, c.id), c.link) << c.host << " " << c.id;
    EXPECT_EQ(log.lines.size(), c.link ? 0u : 1u) << c.host;
  }
}

}  // namespace
