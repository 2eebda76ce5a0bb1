#include "engine/platform/UrlPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::UrlPolicy;
using Use = UrlPolicy::Use;

namespace {

struct UrlCase {
  const char* url;
  bool open;  // may be handed to the system's browser
  bool send;  // may be sent to by the game's own client
};

// Links come from settings, buttons and the command line: only an http or https URL with a
// host, no white space or control characters, reaches the system or the network, and plain http
// could be read and changed on the way, so the client sends it only to this machine.
TEST(UrlPolicy, OpensWebLinksAndSendsPlainHttpOnlyToThisMachine) {
  const std::vector<UrlCase> cases = {
      {"https://ranking.example.com/parse", true, true},
      {"https://play.google.com/store/apps/details?id=com.pelno.Quolix", true, true},
      {"HTTPS://EXAMPLE.COM/", true, true},
      {"https://example.com:8443/a?b=c#d", true, true},
      {"https://user@example.com/", true, true},
      {"http://127.0.0.1:21337/parse", true, true},
      {"http://127.8.9.10/parse", true, true},
      {"http://[::1]:21337/parse", true, true},
      {"http://LocalHost:21337/parse", true, true},
      {"http://user@localhost/", true, true},
      {"http://example.com", true, false},
      {"http://ranking.example.com/parse", true, false},
      {"http://192.168.1.2/parse", true, false},
      {"http://128.0.0.1/parse", true, false},
      {"http://127.0.0.256/parse", true, false},
      {"http://127.0.0/parse", true, false},
      {"http://127.0.0.1.example.com/parse", true, false},
      {"http://localhost.example.com/", true, false},
      {"http://localhost@example.com/", true, false},  // user info, not the host
      {"http://[::2]/", true, false},
      {"market://details?id=com.pelno.Quolix", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"ftp://127.0.0.1/parse", false, false},
      {"httpx://example.com", false, false},
      {"https:example.com", false, false},
      {"quolix", false, false},
      {"http://", false, false},
      {"http:///parse", false, false},
      {"https:///path", false, false},
      {"http://:80/", false, false},
      {"https://user@/", false, false},
      {"http://[::1/", false, false},
      {"http://[]/", false, false},
      {"http://exa mple.com", false, false},
      {"https://example.com/\n--help", false, false},
      {"https://example.com/\x7f", false, false},
      {"http://127.0.0.1/\t", false, false},
      {"-https://example.com", false, false},
      {"", false, false},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(UrlPolicy::Allows(c.url, Use::Open, &why), c.open) << why;
    EXPECT_EQ(why.empty(), c.open) << "a refusal says why, an allowed link leaves it";
    why.clear();
    EXPECT_EQ(UrlPolicy::Allows(c.url, Use::Send, &why), c.send) << why;
    EXPECT_EQ(why.empty(), c.send);
  }
  const std::string tooLong = "https://example.com/" + std::string(UrlPolicy::cMaxLength, 'a');
  EXPECT_FALSE(UrlPolicy::Allows(tooLong, Use::Open));
  EXPECT_FALSE(UrlPolicy::Allows(tooLong, Use::Send));
  EXPECT_TRUE(UrlPolicy::Allows(tooLong.substr(0, UrlPolicy::cMaxLength), Use::Open));
}

TEST(UrlPolicy, SaysWhyALinkIsRefused) {
  const struct {
    const char* url;
    const char* why;
  } cases[] = {
      {"ftp://example.com/", "only http and https URLs"},
      {"http:///x", "not a URL with a host"},
      {"http://example.com/", "plain http is only for this machine; other hosts need https"},
      {"https://example.com/ x", "white space or a control character in the URL"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(UrlPolicy::Allows(c.url, Use::Send, &why));
    EXPECT_EQ(why, c.why) << c.url;
  }
}

}  // namespace
