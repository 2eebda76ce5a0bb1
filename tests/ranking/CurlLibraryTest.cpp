#include "ranking/CurlLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ranking/FakeHttpServer.h"
#include "ranking/HttpClient.h"
#include "ranking/Pump.h"

using ranking_testing::FakeHttpServer;
using ranking_testing::FakeReply;
using ranking_testing::FakeRequest;

namespace {

// Whether libcurl is mapped into this process now (RTLD_NOLOAD opens nothing new).
bool CurlIsLoaded() {
  void* handle = dlopen(CurlLibrary::cFile, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

}  // namespace

struct LoadCase {
  const char* name;
  const char* file;
  const char* whyHas;  // a piece the reason must hold
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class CurlLibraryLoadTest : public ::testing::TestWithParam<LoadCase> {};

// A file that is not there, or a library that is not libcurl, is refused with a reason that
// names the file and what is wrong, and leaves the functions unset.
TEST_P(CurlLibraryLoadTest, RefusesWithAReason) {
  const LoadCase& c = GetParam();
  CurlLibrary library;
  std::string why;
  EXPECT_FALSE(CurlLibrary::Load(c.file, library, why));
  EXPECT_NE(why.find(c.file), std::string::npos) << why;
  EXPECT_NE(why.find(c.whyHas), std::string::npos) << why;
  EXPECT_EQ(library.EasyInit, nullptr);
  EXPECT_EQ(library.MultiPerform, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CurlLibraryLoadTest,
    ::testing::Values(LoadCase{"MissingFile", "libquolix-no-such-library.so.9", "cannot load"},
                      // libm has none of libcurl's functions: every one is named as missing.
                      LoadCase{"NotLibcurl", "libm.so.6", "curl_easy_init"},
                      LoadCase{"NotLibcurlLastFunction", "libm.so.6", "curl_url_cleanup"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurlLibraryTest, LoadsEveryFunctionFromTheRealLibrary) {
  CurlLibrary library;
  std::string why;
  ASSERT_TRUE(CurlLibrary::Load(CurlLibrary::cFile, library, why)) << why;
  EXPECT_TRUE(why.empty());
  // The functions are libcurl's own: they answer as libcurl does.
  CURLU* url = library.Url();
  ASSERT_NE(url, nullptr);
  ASSERT_EQ(library.UrlSet(url, CURLUPART_URL, "https://Example.com:8443/a?b", 0), CURLUE_OK);
  char* host = nullptr;
  ASSERT_EQ(library.UrlGet(url, CURLUPART_HOST, &host, 0), CURLUE_OK);
  EXPECT_STREQ(host, "Example.com");
  library.Free(host);
  library.UrlCleanup(url);
  char* escaped = library.EasyEscape(nullptr, "a b&c", 5);
  EXPECT_STREQ(escaped, "a%20b%26c");
  library.Free(escaped);
}

// The ranking's client is made at start; libcurl is loaded only by its first request.
TEST(CurlLibraryTest, AClientLoadsTheLibraryOnlyWithItsFirstRequest) {
  if (CurlIsLoaded()) GTEST_SKIP() << "libcurl was loaded by an earlier test in this process";
  FakeHttpServer server([](const FakeRequest&) { return FakeReply::Json(200, R"({"a":1})"); });
  HttpClient client;
  client.Poll();
  EXPECT_FALSE(CurlIsLoaded());
  std::optional<HttpResponse> got;
  HttpRequest request;
  request.url = server.Url("/parse/x");
  client.Send(request, [&](const HttpResponse& r) { got = r; });
  EXPECT_TRUE(CurlIsLoaded());
  ASSERT_TRUE(ranking_testing::PumpUntil(client, [&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, R"({"a":1})");
  EXPECT_NE(CurlLibrary::Get(), nullptr);
  EXPECT_TRUE(CurlLibrary::Error().empty());
}
