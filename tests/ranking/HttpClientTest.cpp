/*
 * Runs a real HttpClient, mostly against a local fake server, and checks both the raw HttpResponse
 * and the error code that ParseAnswer::Read makes of it. A test sends a request and then pumps the
 * client, because callbacks run from Poll() and an unpumped request reports nothing. Failures
 * arrive through the same callback as successes, so the tests first check that a callback came at
 * all and then look at what it carried. The timeout tests put a short limit under test inside
 * longer outer ones, so that the result shows which limit ended the wait.
 */
#include "ranking/HttpClient.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>

#include "ranking/FakeHttpServer.h"
#include "ranking/ParseAnswer.h"
#include "ranking/Pump.h"

using ranking_testing::FakeHttpServer;
using ranking_testing::FakeReply;
using ranking_testing::FakeRequest;
using ranking_testing::PumpUntil;

namespace {

// Sets the URL alone; method, headers, body and timeout keep HttpRequest's defaults until a test
// changes them.
HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

// Sends one GET and pumps until its callback has run or the limit passes. An empty result means
// that no callback came in time, which differs from a response whose transport failed.
std::optional<HttpResponse> Fetch(HttpClient& client, const std::string& url,
                                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  std::optional<HttpResponse> got;
  client.Send(Get(url), [&](const HttpResponse& r) { got = r; });
  PumpUntil(
      client, [&] { return got.has_value(); }, limit);
  return got;
}

}  // namespace

struct AnswerCase {
  const char* name;
  FakeReply reply;
  std::string code;  // the error code ParseAnswer::Read gives, empty for success
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class HttpAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// What reaches the game for every shape of answer a server (or something pretending to be
// one) can give: only a 2xx JSON object is a success; nothing crashes.
TEST_P(HttpAnswerTest, GivesTheExpectedResult) {
  const AnswerCase& c = GetParam();
  FakeHttpServer server([&](const FakeRequest&) { return c.reply; });
  HttpClient client;
  auto response = Fetch(client, server.Url("/parse/classes/X"));
  ASSERT_TRUE(response.has_value()) << "no callback";
  auto result = ParseAnswer::Read(*response);
  if (c.code.empty()) {
    EXPECT_TRUE(std::holds_alternative<nlohmann::json>(result));
  } else {
    // This must stop the test on a mismatch, since std::get on the wrong alternative throws.
    ASSERT_TRUE(std::holds_alternative<BackendError>(result));
    EXPECT_EQ(std::get<BackendError>(result).code, c.code);
    EXPECT_FALSE(std::get<BackendError>(result).message.empty());
  }
}

// A code in the body wins over the status: 404 with code 101 reads as "101", and a 200 carrying
// code 209 is still an error. Without a code, a failing status gives "http-" plus its number.
// TruncatedBody promises 100 bytes but sends 6, so the transfer itself fails and the result is
// "network", not "bad-answer". The oversized body holds 2 << 20, or 2,097,152, filler characters
// inside well-formed JSON, so its size alone is the reason for refusal.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HttpAnswerTest,
    ::testing::Values(
        AnswerCase{"JsonObject", FakeReply::Json(200, R"({"results":[]})"), ""},
        AnswerCase{"ParseErrorWithItsCode",
                   FakeReply::Json(404, R"({"code":101,"error":"Object not found."})"), "101"},
        AnswerCase{"ParseCodeInsideA200", FakeReply::Json(200, R"({"code":209,"error":"x"})"),
                   "209"},
        AnswerCase{"Status500WithoutCode", FakeReply::Json(500, "Internal Server Error"),
                   "http-500"},
        AnswerCase{"Status502WithHtml", FakeReply::Json(502, "<html>bad gateway</html>"),
                   "http-502"},
        AnswerCase{"GarbageBody", FakeReply::Json(200, "\x01\xff{not json"), "bad-answer"},
        AnswerCase{"JsonButNotAnObject", FakeReply::Json(200, "[1,2,3]"), "bad-answer"},
        AnswerCase{"EmptyBody", FakeReply::Json(200, ""), "bad-answer"},
        AnswerCase{"NestedTooDeep",
                   FakeReply::Json(200, "{\"a\":" + std::string(100000, '[') + "}"), "bad-answer"},
        AnswerCase{"LargerThanTheLimit",
                   FakeReply::Json(200, "{\"a\":\"" + std::string(2 << 20, 'x') + "\"}"),
                   "bad-answer"},
        AnswerCase{"TruncatedBody",
                   FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"resu"),
                   "network"},
        AnswerCase{"NotHttpAtAll", FakeReply::Raw("hello there\r\n\r\n"), "network"},
        AnswerCase{"ClosedWithoutAWord", FakeReply::Raw(std::string(1, '\0')), "network"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClientTest, ASilentServerEndsInATimeoutWithinTheLimit) {
  FakeHttpServer server([](const FakeRequest&) { return FakeReply::Silent(); });
  HttpClient::Options quick;
  // The client's 300 ms must end the request well before Fetch's 5 s. If the timeout did not work,
  // Fetch would give up first and return an empty result.
  quick.totalTimeoutMs = 300;
  HttpClient client(quick);
  const auto start = std::chrono::steady_clock::now();
  auto response = Fetch(client, server.Url("/"), std::chrono::seconds(5));
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(response.has_value());
  EXPECT_FALSE(response->Answered());
  EXPECT_EQ(std::get<BackendError>(ParseAnswer::Read(*response)).code, "network");
  EXPECT_LT(took, std::chrono::seconds(3));
}

// A request may wait longer (or less) than the client's limit: a save waits for the server's
// replay of its game.
TEST(HttpClientTest, ARequestsOwnTimeoutIsTheOneItEndsIn) {
  FakeHttpServer server([](const FakeRequest&) { return FakeReply::Silent(); });
  HttpClient::Options slow;
  slow.totalTimeoutMs = 20000;
  HttpClient client(slow);
  HttpRequest r = Get(server.Url("/"));
  // Overrides the client's 20 s for this request. Were it ignored, the 5 s pump would run out and
  // got would stay empty.
  r.totalTimeoutMs = 300;
  std::optional<HttpResponse> got;
  const auto start = std::chrono::steady_clock::now();
  client.Send(r, [&](const HttpResponse& response) { got = response; });
  PumpUntil(
      client, [&] { return got.has_value(); }, std::chrono::seconds(5));
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->Answered());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// A failed connection still produces a callback; it is told apart by Answered() being false.
TEST(HttpClientTest, AStoppedServerIsANetworkError) {
  HttpClient client;
  auto response =
      Fetch(client,
            "http://127.0.0.1:" + std::to_string(ranking_testing::ClosedLoopbackPort()) + "/parse");
  ASSERT_TRUE(response.has_value());
  EXPECT_FALSE(response->Answered());
  EXPECT_EQ(std::get<BackendError>(ParseAnswer::Read(*response)).code, "network");
}

TEST(HttpClientTest, CallbacksRunOnlyFromPollAndMaySendAgain) {
  FakeHttpServer server([](const FakeRequest&) { return FakeReply::Json(200, "{}"); });
  HttpClient client;
  int done = 0;
  // This URL is refused without any network traffic, yet its callback has to wait for Poll(). The
  // callback then sends again while the client is still delivering, so the client must accept new
  // requests in the middle of a Poll(). The counter goes from 0 to 1 with the refusal and to 2
  // with the server's answer.
  client.Send(Get("http://example.com/"), [&](const HttpResponse&) {
    ++done;
    client.Send(Get(server.Url("/second")), [&](const HttpResponse& r) {
      EXPECT_EQ(r.status, 200);
      ++done;
    });
  });
  EXPECT_EQ(done, 0) << "a refused URL must still answer from Poll()";
  ASSERT_TRUE(PumpUntil(client, [&] { return done == 2; }));
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClientTest, DestroyingTheClientDropsPendingCallbacks) {
  FakeHttpServer server([](const FakeRequest&) { return FakeReply::Silent(); });
  bool ran = false;
  {
    HttpClient client;
    // The silent server keeps this request pending when the scope ends, and ran is declared
    // outside so that it can be read after the client is gone.
    client.Send(Get(server.Url("/")), [&](const HttpResponse&) { ran = true; });
    client.Poll();
  }
  EXPECT_FALSE(ran);
}

TEST(HttpClientTest, SendsMethodHeadersAndBody) {
  FakeHttpServer server([](const FakeRequest&) { return FakeReply::Json(201, "{}"); });
  HttpClient client;
  std::optional<HttpResponse> got;
  HttpRequest put = Get(server.Url("/parse/classes/A/b"));
  put.method = "PUT";
  put.headers = {"X-Parse-Application-Id: quolix"};
  put.body = R"({"Score":5})";
  client.Send(put, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(PumpUntil(client, [&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 201);
  ASSERT_EQ(server.Requests().size(), 1u);
  const FakeRequest r = server.Requests()[0];
  EXPECT_EQ(r.method, "PUT");
  EXPECT_EQ(r.target, "/parse/classes/A/b");
  EXPECT_EQ(r.Header("x-parse-application-id"), "quolix");
  EXPECT_EQ(r.body, R"({"Score":5})");
}

TEST(HttpClientTest, RefusedUrlNeverReachesTheNetwork) {
  HttpClient client;
  auto response = Fetch(client, "http://ranking.example.com/parse");
  ASSERT_TRUE(response.has_value());
  // The separate code shows that the URL was turned down beforehand; a failed connection would
  // read as "network".
  EXPECT_EQ(response->transportCode, HttpResponse::cRefusedUrl);
  EXPECT_EQ(std::get<BackendError>(ParseAnswer::Read(*response)).code, "refused-url");
}
