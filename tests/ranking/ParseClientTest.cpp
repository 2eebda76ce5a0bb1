/*
 * Drives ParseClient over real HTTP against a small in-memory Parse server and checks the requests
 * it sends as well as the results it hands back. The fixture joins the parts: preferences in
 * memory hold the installation id and session token, FakeHttpServer records each request, and
 * FakeParse::Handle answers it. A save without a stored token first logs in anonymously, then
 * creates with POST or updates with PUT, while a find goes out without a session. Results come
 * only while the client is pumped, so the helpers send first and then poll until the callback has
 * filled a local variable.
 */
#include "ranking/ParseClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "ranking/FakeHttpServer.h"
#include "ranking/Pump.h"
#include "support/LogCapture.h"

using ranking_testing::FakeHttpServer;
using ranking_testing::FakeReply;
using ranking_testing::FakeRequest;
using ranking_testing::PumpUntil;

namespace {

// A small stand-in for Parse's REST API: anonymous login, create, update and find, with
// switches for the faults under test.
struct FakeParse {
  // Also numbers the tokens handed out, so "r:token1" in a request shows that it uses the first
  // login's session.
  int logins = 0;
  int nextId = 1;
  int invalidSessionAnswersLeft = 0;  // saves answered with error 209 before working
  // Keyed by object id alone; the class name in the path plays no part.
  nlohmann::json records = nlohmann::json::object();

  // The branches depend on their order: login first, then writes to a class, then any GET, and at
  // last a 404 for the rest.
  FakeReply Handle(const FakeRequest& r) {
    if (r.method == "POST" && r.target == "/parse/users") {
      ++logins;
      return FakeReply::Json(
          201,
          nlohmann::json{{"objectId", "u1"}, {"sessionToken", "r:token" + std::to_string(logins)}}
              .dump());
    }
    // rfind with position 0 can match only at the start, which makes this a prefix test. GETs are
    // left for the find branch below.
    if (r.target.rfind("/parse/classes/", 0) == 0 && r.method != "GET") {
      // Comes before any record is touched, so a save refused here uses up no id and stores
      // nothing; the retry starts from the same state.
      if (invalidSessionAnswersLeft > 0) {
        --invalidSessionAnswersLeft;
        return FakeReply::Json(400, R"({"code":209,"error":"Invalid session token"})");
      }
      if (r.method == "POST") {
        const std::string id = "obj" + std::to_string(nextId++);
        records[id] = nlohmann::json::parse(r.body);
        return FakeReply::Json(201, nlohmann::json{{"objectId", id}}.dump());
      }
      // Takes what follows the last slash: "/parse/classes/WeeklyHighScore/obj1" gives "obj1".
      const std::string id = r.target.substr(r.target.rfind('/') + 1);
      if (!records.contains(id)) return FakeReply::Json(404, R"({"code":101,"error":"not found"})");
      // Merges the body into the stored fields: keys that were sent are overwritten, the others
      // stay.
      records[id].update(nlohmann::json::parse(r.body));
      return FakeReply::Json(200, R"({"updatedAt":"2026-01-01T00:00:00.000Z"})");
    }
    // Answers every GET with the same two rows and ignores the filter, so a test of a query has to
    // look at the recorded target. The second Score is text on purpose, to exercise the reading of
    // a wrongly typed field.
    if (r.method == "GET") {
      return FakeReply::Json(200, R"({"results":[{"objectId":"a","Name":"Ada","Score":900},
                                                 {"objectId":"b","Name":"Bo","Score":"x"}]})");
    }
    return FakeReply::Json(404, R"({"code":119,"error":"?"})");
  }
};

class ParseClientTest : public ::testing::Test {
 protected:
  // Installs a plain pointer while prefs_ keeps ownership, so TearDown must uninstall it before
  // the members are destroyed.
  void SetUp() override { engine::PlayerPrefs::Install(prefs_.get()); }
  void TearDown() override { engine::PlayerPrefs::Install(nullptr); }

  // The server URL ends in a slash, yet the tests expect "/parse/classes/..." with a single one,
  // so the client has to join the parts without doubling it. Each call makes a fresh client that
  // shares the installed preferences.
  std::unique_ptr<ParseClient> Client() {
    ParseClient::Config config;
    config.serverUrl = server_.Url("/parse/");
    config.applicationId = "quolix";
    return std::make_unique<ParseClient>(config);
  }

  struct Saved {
    std::optional<BackendError> error;
    ParseObject object;
  };
  // Returns an empty optional if no callback came, and otherwise the error, if there was one, with
  // the object as the client handed it back.
  std::optional<Saved> Save(ParseClient& client, const ParseObject& object) {
    std::optional<Saved> got;
    client.SaveAsync(object, [&](const std::optional<BackendError>& e, const ParseObject& o) {
      got = Saved{e, o};
    });
    PumpUntil(client, [&] { return got.has_value(); });
    return got;
  }

  // An empty id makes the save a create; a non-empty one makes it an update of that record.
  static ParseObject Record(std::string id = "") {
    ParseObject o("WeeklyHighScore");
    o.Set("Name", "Ada");
    o.Set("Score", 900);
    o.Set("Week", 468);
    o.SetObjectId(std::move(id));
    return o;
  }

  std::unique_ptr<engine::Prefs> prefs_ = engine::Prefs::InMemory();
  FakeParse parse_;
  // The handler uses parse_, so parse_ must stay declared before the server: members are destroyed
  // in reverse order, and the server has to go first.
  FakeHttpServer server_{[this](const FakeRequest& r) { return parse_.Handle(r); }};
  test_support::LogCapture log_;  // for the length of the test
};

TEST_F(ParseClientTest, FirstSaveLogsInAnonymouslyOnceAndKeepsTheSession) {
  auto client = Client();
  auto first = Save(*client, Record());
  ASSERT_TRUE(first.has_value());
  ASSERT_FALSE(first->error.has_value()) << first->error->message;
  EXPECT_EQ(first->object.ObjectId(), "obj1");
  auto second = Save(*client, Record("obj1"));
  ASSERT_TRUE(second.has_value() && !second->error);
  EXPECT_EQ(parse_.logins, 1);

  const auto requests = server_.Requests();
  // One login, one create and one update; a second login would make four.
  ASSERT_EQ(requests.size(), 3u);
  const std::string installation = engine::PlayerPrefs::GetString(ParseClient::INSTALLATION_ID);
  EXPECT_EQ(installation.size(), 36u);
  EXPECT_EQ(nlohmann::json::parse(requests[0].body)["authData"]["anonymous"]["id"], installation);
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/parse/classes/WeeklyHighScore");
  EXPECT_EQ(requests[1].Header("x-parse-session-token"), "r:token1");
  EXPECT_EQ(requests[1].Header("x-parse-application-id"), "quolix");
  // The body holds just the fields that were set, without the object id.
  EXPECT_EQ(nlohmann::json::parse(requests[1].body),
            (nlohmann::json{{"Name", "Ada"}, {"Score", 900}, {"Week", 468}}));
  EXPECT_EQ(requests[2].method, "PUT");
  EXPECT_EQ(requests[2].target, "/parse/classes/WeeklyHighScore/obj1");
  EXPECT_EQ(engine::PlayerPrefs::GetString(ParseClient::SESSION_TOKEN), "r:token1");
  EXPECT_FALSE(log_.Contains("r:token")) << "the session token reached the log";
}

TEST_F(ParseClientTest, TheInstallationIdSurvivesANewClient) {
  ASSERT_TRUE(Save(*Client(), Record()).has_value());
  const std::string id = engine::PlayerPrefs::GetString(ParseClient::INSTALLATION_ID);
  // Dropping only the token forces the second client to log in again, while the installation id
  // remains for it to reuse. That gives login, save, login, save, with the second login at index
  // 2.
  engine::PlayerPrefs::DeleteKey(ParseClient::SESSION_TOKEN);
  ASSERT_TRUE(Save(*Client(), Record()).has_value());
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].target, "/parse/users");
  EXPECT_EQ(nlohmann::json::parse(requests[2].body)["authData"]["anonymous"]["id"], id);
  EXPECT_EQ(parse_.logins, 2);
}

struct SessionCase {
  const char* name;
  int invalidSessionAnswers;
  int expectedLogins;
  std::string expectedCode;  // empty: the save succeeds
};
void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class ParseClientSessionTest : public ParseClientTest,
                               public ::testing::WithParamInterface<SessionCase> {};

// An invalid session (209) logs in again once and retries; a second 209 is the error.
TEST_P(ParseClientSessionTest, LogsInAgainOnceOnAnInvalidSession) {
  // With a token already stored, the first save goes out without a login, so the count covers only
  // logins caused by a 209. The fake never checks the token; the counter set below decides how
  // many saves it refuses.
  engine::PlayerPrefs::SetString(ParseClient::SESSION_TOKEN, "r:stale");
  parse_.invalidSessionAnswersLeft = GetParam().invalidSessionAnswers;
  auto saved = Save(*Client(), Record());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(parse_.logins, GetParam().expectedLogins);
  if (GetParam().expectedCode.empty()) {
    EXPECT_FALSE(saved->error.has_value());
  } else {
    ASSERT_TRUE(saved->error.has_value());
    EXPECT_EQ(saved->error->code, GetParam().expectedCode);
  }
}

// In StaleTwice the first save gets 209, the client logs in once, the retry gets 209 again and
// that error is delivered, so two refusals still mean one login. StaleOnce succeeds on the retry.
INSTANTIATE_TEST_SUITE_P(Sessions, ParseClientSessionTest,
                         ::testing::Values(SessionCase{"ValidSession", 0, 0, ""},
                                           SessionCase{"StaleOnce", 1, 1, ""},
                                           SessionCase{"StaleTwice", 2, 1, "209"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParseClientTest, FindAsksForTheWeekInScoreOrderWithoutASession) {
  // A token is stored so that the empty session header checked below proves it was left out, not
  // merely unavailable.
  engine::PlayerPrefs::SetString(ParseClient::SESSION_TOKEN, "r:mine");
  auto client = Client();
  std::optional<std::vector<ParseObject>> found;
  client->FindAsync(ParseQuery("WeeklyHighScore")
                        .SetLimit(100)
                        .WhereEqualTo("Week", 468)
                        .OrderByDescending("Score"),
                    [&](const std::optional<BackendError>& e, const std::vector<ParseObject>& r) {
                      EXPECT_FALSE(e.has_value());
                      found = r;
                    });
  ASSERT_TRUE(PumpUntil(*client, [&] { return found.has_value(); }));
  const FakeRequest r = server_.Requests().at(0);
  // The where value is {"Week":468} percent-encoded, and the minus sign before Score asks for
  // descending order.
  EXPECT_EQ(r.target,
            "/parse/classes/WeeklyHighScore?where=%7B%22Week%22%3A468%7D&limit=100&order=-Score");
  EXPECT_EQ(r.Header("x-parse-session-token"), "");
  ASSERT_EQ(found->size(), 2u);
  EXPECT_EQ((*found)[0].ObjectId(), "a");
  EXPECT_EQ((*found)[0].GetString("Name"), "Ada");
  EXPECT_EQ((*found)[0].GetInt("Score"), 900);
  EXPECT_EQ((*found)[1].GetInt("Score"), 0) << "a Score that is not a number reads as 0";
}

TEST_F(ParseClientTest, AnObjectIdThatIsNotAnIdIsNeverPutInAPath) {
  // Put into a path unchecked, this id would climb out of the class's own path.
  auto saved = Save(*Client(), Record("../users/me"));
  ASSERT_TRUE(saved.has_value());
  ASSERT_TRUE(saved->error.has_value());
  EXPECT_EQ(saved->error->code, "refused-url");
  for (const auto& r : server_.Requests()) EXPECT_EQ(r.target.find(".."), std::string::npos);
}

// The second and third cases use a loopback address, which is accepted over plain http, so the
// application id alone is at fault: empty, or holding a line break that would start another
// header. The constructor does not fail; the problem shows in ConfigError() and as the error of a
// later request.
TEST(ParseClientConfigTest, RefusesPlainHttpToAnotherHostAndHeaderBreakingSettings) {
  for (const auto& [url, appId] : std::vector<std::pair<std::string, std::string>>{
           {"http://ranking.example.com/parse", "quolix"},
           {"http://127.0.0.1:1/parse", ""},
           {"http://127.0.0.1:1/parse", "quolix\r\nX-Parse-Master-Key: guess"}}) {
    ParseClient::Config config;
    config.serverUrl = url;
    config.applicationId = appId;
    ParseClient client(config);
    ASSERT_TRUE(client.ConfigError().has_value()) << url;
    std::optional<BackendError> error;
    bool done = false;
    client.FindAsync(ParseQuery("WeeklyHighScore"),
                     [&](const std::optional<BackendError>& e, const std::vector<ParseObject>&) {
                       error = e;
                       done = true;
                     });
    EXPECT_FALSE(done) << "callbacks come from Poll()";
    client.Poll();
    EXPECT_TRUE(done);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, "refused-url");
  }
}

}  // namespace

// A save that carries a game record waits longer than the client's whole-request timeout
// (the server re-plays the game first); any other save still ends in that timeout.
TEST_F(ParseClientTest, OnlyASaveWithAGameRecordWaitsPastTheClientsTimeout) {
  // Logins are still answered, so both saves get as far as the write itself and the silence falls
  // on that request.
  FakeHttpServer silent([this](const FakeRequest& r) {
    if (r.target == "/parse/users") return parse_.Handle(r);
    return FakeReply::Silent();
  });
  ParseClient::Config config;
  config.serverUrl = silent.Url("/parse/");
  config.applicationId = "quolix";
  config.http.totalTimeoutMs = 400;
  ParseClient client(config);

  std::optional<Saved> plain;
  client.SaveAsync(Record(), [&](const std::optional<BackendError>& e, const ParseObject& o) {
    plain = Saved{e, o};
  });
  ParseObject withGame = Record();
  // The presence of this field is the only difference between the two saves.
  withGame.Set("Record", "UVhSAQ==");
  std::optional<Saved> game;
  client.SaveAsync(withGame, [&](const std::optional<BackendError>& e, const ParseObject& o) {
    game = Saved{e, o};
  });

  ASSERT_TRUE(PumpUntil(
      client, [&] { return plain.has_value(); }, std::chrono::seconds(5)));
  ASSERT_TRUE(plain->error.has_value()) << "the silent server's plain save timed out";
  // PumpUntil returns false when its limit passes first. This wait begins after the plain save has
  // timed out, so the game save has been pending for roughly 1,900 ms by the end.
  EXPECT_FALSE(PumpUntil(
      client, [&] { return game.has_value(); }, std::chrono::milliseconds(1500)))
      << "the save with a game record still waits, well past the client's 400 ms";
}
