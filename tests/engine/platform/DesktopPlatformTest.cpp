/*
 * Checks what the desktop platform lets through to the system: which links are opened and in what
 * form, which network interfaces count as a connection, and what a share leaves on disk. The link
 * and interface rules are static functions fed from tables, so those tests start no program and
 * read no real network state. The other two build a platform and watch it from outside, one
 * through captured log lines and one by parsing share.log back.
 */
#include "engine/platform/DesktopPlatform.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::DesktopPlatform;

// A web link passes through unchanged, while a market link is rebuilt on the given web host, where
// a trailing '/' on the host is not doubled. nullopt means that nothing is to be opened: the host
// is no web address, or the id is empty or carries '&' or a space.
TEST(DesktopPlatform, LinksHandedToTheSystem) {
  const char* host = "https://play.google.com";
  struct Case {
    const char* url;
    const char* webHost;
    std::optional<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"https://example.com/page?x=1", host, "https://example.com/page?x=1"},
      {"http://example.com", host, "http://example.com"},
      {"market://details?id=com.pelno.Quolix", host,
       "https://play.google.com/store/apps/details?id=com.pelno.Quolix"},
      {"market://details?id=com.pelno.Quolix", "https://store.example.org/",
       "https://store.example.org/store/apps/details?id=com.pelno.Quolix"},
      {"market://details?id=com.pelno.Quolix", "ftp://store.example.org", std::nullopt},
      {"market://details?id=com.pelno.Quolix", "", std::nullopt},
      {"market://details?id=", host, std::nullopt},
      {"market://details?id=com.x&evil=1", host, std::nullopt},
      {"market://details?id=com.x --help", host, std::nullopt},
      {"market://search?q=quolix", host, std::nullopt},
      {"file:///etc/passwd", host, std::nullopt},
      {"--help", host, std::nullopt},
      {"mailto:someone@example.com", host, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " via " + c.webHost);
    EXPECT_EQ(DesktopPlatform::UrlToOpen(c.url, c.webHost), c.opened);
  }
}

TEST(DesktopPlatform, RefusedLinkStartsNothingAndSaysSo) {
  // Captures from before the platform exists, so the single line expected below covers
  // construction as well as the refusal.
  test_support::LogCapture log;
  DesktopPlatform platform;
  EXPECT_FALSE(platform.OpenURL("javascript:alert(1)"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(log.Contains("javascript")) << "the link is not echoed";
}

TEST(DesktopPlatform, InterfacesThatCountAsAConnection) {
  struct Case {
    const char* name;
    unsigned flags;
    int family;
    bool counts;
  };
  // A row counts only with IFF_UP and IFF_RUNNING both set, IFF_LOOPBACK clear, and an IPv4 or
  // IPv6 family.
  const std::vector<Case> cases = {
      {"wired, IPv4", IFF_UP | IFF_RUNNING, AF_INET, true},
      {"wireless, IPv6", IFF_UP | IFF_RUNNING | IFF_MULTICAST, AF_INET6, true},
      {"loopback", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, AF_INET, false},
      {"up but no carrier", IFF_UP, AF_INET, false},
      {"down", IFF_RUNNING, AF_INET, false},
      {"link layer entry only", IFF_UP | IFF_RUNNING, AF_PACKET, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesktopPlatform::CountsAsConnection(c.flags, c.family), c.counts) << c.name;
  }
}

TEST(DesktopPlatform, SharesAreAppendedToTheShareLog) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir =
      fs::path(testing::TempDir()) /
      ("quolix-desktop-" + std::string(info->name()) + "-" + std::to_string(getpid()));
  // Entries are appended, so a log left in this folder would upset the count below.
  fs::remove_all(dir);
  DesktopPlatform platform;
  platform.SetPersistentDataPath(dir);
  // The image does not exist, so no viewer is started.
  const std::string image = (dir / "missing.png").string();
  const std::vector<std::array<std::string, 3>> shares = {
      {"【Quolix】I got 1234 points!#AppQuolix", image,
       "https://play.google.com/store/apps/details?id=com.pelno.Quolix"},
      {"line\nbreak \"quoted\"", image, ""},
      {std::string("bad \xff utf-8"), image, ""},
  };
  for (const auto& s : shares) platform.Share(s[0], s[1], s[2]);

  std::ifstream in(dir / "share.log");
  std::vector<nlohmann::json> entries;
  // One JSON value per line: the line break in the second text has to be escaped, or getline would
  // split the entry and parse would throw.
  for (std::string line; std::getline(in, line);) entries.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(entries.size(), shares.size());
  // The third text is left out because the byte 0xff is never valid UTF-8 and cannot come back
  // unchanged from JSON; only its plain start is checked below.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(entries[i]["text"], shares[i][0]);
    EXPECT_EQ(entries[i]["image"], shares[i][1]);
    EXPECT_EQ(entries[i]["link"], shares[i][2]);
  }
  EXPECT_TRUE(entries[2]["text"].get<std::string>().starts_with("bad "));
  fs::remove_all(dir);
}
