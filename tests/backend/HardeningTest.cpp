// What a client with nothing but the application id may not do to the ranking backend,
// tried against the real Parse Server and PostgreSQL: every request outside the game's
// own use is refused with its reason, one address cannot sign up or write without
// limit, a refusal is one log line without the request's body, and Parse Server's own
// security check finds no weak setting.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "backend/LiveBackend.h"
#include "ranking/ParseClient.h"

using backend_testing::Call;
using backend_testing::CallFrom;
using backend_testing::CurrentWeek;
using backend_testing::LiveBackend;
using backend_testing::NewInstallation;
using backend_testing::Reply;
using nlohmann::json;

namespace {

class HardeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Find reports its own failure with the reason. The ASSERT then ends SetUp with a fatal
    // failure, so GoogleTest skips the test body and backend_ is never used unfilled.
    auto found = LiveBackend::Find();
    ASSERT_TRUE(found.has_value());
    backend_ = *found;
  }
  // Reads the key file anew on each call and sends the key as an extra header without a session
  // token. A null body means the request carries none.
  Reply AsMaster(const std::string& method, const std::string& path, const json& body = nullptr) {
    return Call(backend_, method, path, body, "", {backend_.MasterKeyHeader()});
  }
  LiveBackend backend_;
};

// A find's path: the class, its condition (URL-escaped) and the rest of its parameters.
std::string Query(const json& where, const std::string& rest = "&order=-Score&limit=100",
                  const std::string& class_path = "/classes/WeeklyHighScore") {
  // Everything but letters and digits is escaped byte by byte, so quotes, braces, $ and the bytes
  // of UTF-8 text cannot break the URL: {"Week":5} becomes %7B%22Week%22%3A5%7D.
  std::string text = where.dump(), out;
  // The unsigned type matters: a negative char would be invalid for isalnum and would give a
  // negative index from the shift below.
  for (unsigned char c : text) {
    static const char* hex = "0123456789ABCDEF";
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: '{' is 0x7B, which gives 7 and B. The rest of the parameters is
      // appended unescaped, so callers must pass it ready for a URL.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return class_path + "?where=" + out + rest;
}

TEST_F(HardeningTest, EveryRequestOutsideTheGamesUseIsRefusedWithItsReason) {
  const int week = CurrentWeek();
  const std::string token = NewInstallation(backend_, ParseClient::NewInstallationId());
  // The login returns a token but not the session's object id, which the rows on the own session
  // need in their path. The master key finds it by that token.
  Reply me = AsMaster("GET", Query({{"sessionToken", token}}, "", "/sessions"));
  ASSERT_EQ(me.status, 200) << me.body.dump();
  // Exactly one match is required before element 0 is read below.
  ASSERT_EQ(me.body["results"].size(), 1u) << me.body.dump();
  const std::string session = "/sessions/" + me.body["results"][0].value("objectId", "");
  const json record = {{"Name", "Ada"}, {"Score", 10}, {"Week", week}};
  // Copies the valid record and changes the name alone, so a refusal can be put down to the name.
  auto named = [&](const std::string& name) {
    json r = record;
    r["Name"] = name;
    return r;
  };

  // One row of the table: a label for the output, the request as Call takes it, and the text its
  // refusal must contain.
  struct Refusal {
    std::string what, method, path;
    json body;
    std::string session;
    std::string reason;  // a part of the error the server answers
  };
  // Some rows are looked up again after the loop: the column "evil", the two roles and the user
  // name "mallory". Change such a value here and the check below must change with it, or it looks
  // for something never sent.
  const std::vector<Refusal> refusals = {
      {"a $regex on Name (593 ms a query)", "GET", Query({{"Name", {{"$regex", "(.*){40}x"}}}}),
       nullptr, "", "the only condition is Week"},
      {"a $regex on Week", "GET", Query({{"Week", {{"$regex", "4"}}}}), nullptr, "",
       "Week must equal a whole number"},
      {"a range of weeks", "GET", Query({{"Week", {{"$gte", 0}}}}), nullptr, "",
       "Week must equal a whole number"},
      {"an $or of weeks", "GET", Query({{"$or", json::array({{{"Week", 1}}, {{"Week", 2}}})}}),
       nullptr, "", "the only condition is Week"},
      {"no condition", "GET", "/classes/WeeklyHighScore?order=-Score&limit=100", nullptr, "",
       "a condition on Week is needed"},
      {"another order", "GET", Query({{"Week", week}}, "&order=Name&limit=100"), nullptr, "",
       "the order is -Score"},
      {"paging past the top 100", "GET",
       Query({{"Week", week}}, "&order=-Score&limit=100&skip=100"), nullptr, "", "no skip"},
      {"chosen keys", "GET", Query({{"Week", week}}, "&order=-Score&limit=100&keys=Name"), nullptr,
       "", "no keys"},
      {"a count", "GET", Query({{"Week", week}}, "&order=-Score&limit=0&count=1"), nullptr, "",
       "no counts"},
      {"a record by its id", "GET", "/classes/WeeklyHighScore/abcdefghij", nullptr, "",
       "no record is read by its id"},
      {"the own session", "GET", session, nullptr, token, "Permission denied"},
      {"a new column on the own session",
       "PUT",
       session,
       {{"evil", 1}},
       token,
       "Permission denied"},
      {"a longer life for the own session",
       "PUT",
       session,
       {{"expiresAt", {{"__type", "Date"}, {"iso", "2099-01-01T00:00:00.000Z"}}}},
       token,
       ""},
      {"a second session", "POST", "/sessions", json::object(), token, "made by the login"},
      {"a role, without a session",
       "POST",
       "/roles",
       {{"name", "Administrator"}, {"ACL", {{"*", {{"read", true}}}}}},
       "",
       "Permission denied"},
      {"a role, with a session",
       "POST",
       "/roles",
       {{"name", "Moderator"}, {"ACL", {{"*", {{"read", true}}}}}},
       token,
       "Permission denied"},
      {"an installation",
       "POST",
       "/installations",
       {{"deviceType", "android"}, {"installationId", "0b0b0b0b-0000-4000-8000-000000000000"}},
       "",
       "Permission denied"},
      {"a sign-up with a password (78 ms of hashing)",
       "POST",
       "/users",
       {{"username", "mallory"}, {"password", "hunter22"}},
       "",
       "only the anonymous login"},
      {"a password on the own anonymous user",
       "PUT",
       "/users/me",
       {{"username", "mallory2"}, {"password", "hunter22"}},
       token,
       ""},
      {"a batch",
       "POST",
       "/batch",
       {{"requests", json::array({{{"method", "POST"},
                                   {"path", "/parse/classes/WeeklyHighScore"},
                                   {"body", record}}})}},
       token,
       "batch requests are not served"},
      {"a name holding U+202E (right-to-left override)", "POST", "/classes/WeeklyHighScore",
       named("abc\u202Edef"), token, "U+202E"},
      {"a name holding U+200B (zero-width space)", "POST", "/classes/WeeklyHighScore",
       named("a\u200Bb\u200Bc"), token, "U+200B"},
      {"a name holding U+2028 (line separator)", "POST", "/classes/WeeklyHighScore",
       named("a\u2028b"), token, "U+2028"},
      {"a name holding U+FEFF (byte order mark)", "POST", "/classes/WeeklyHighScore",
       named("\uFEFFAda"), token, "U+FEFF"},
      {"a ticket without a session", "POST", "/functions/newGameTicket", json::object(), "",
       "needs a logged-in user"},
      {"reading the tickets", "GET", "/classes/SeedTicket", nullptr, token, "Permission denied"},
      {"writing a ticket",
       "POST",
       "/classes/SeedTicket",
       {{"user", "x"}, {"seed", "1"}},
       token,
       "Permission denied"},
  };

  std::ostringstream table;
  table << "| request | HTTP | Parse code | reason |\n|---|---|---|---|\n";
  for (const Refusal& r : refusals) {
    Reply got = Call(backend_, r.method, r.path, r.body, r.session);
    // An answer that is not JSON parses to a discarded value, on which value() would throw. The
    // object check turns that into an empty error text.
    const std::string error = got.body.is_object() ? got.body.value("error", "") : "";
    table << "| " << r.what << " | " << got.status << " | " << got.Code() << " | " << error
          << " |\n";
    // A request that got no answer keeps status 0 and so fails here too, rather than passing as a
    // refusal. EXPECT lets the remaining rows run, so the printed table is complete.
    EXPECT_GE(got.status, 400) << r.what << " -> " << got.body.dump();
    EXPECT_NE(error.find(r.reason), std::string::npos) << r.what << " -> " << got.body.dump();
  }
  std::cout << table.str();

  // Nothing of it reached the database.
  Reply sessionSchema = AsMaster("GET", "/schemas/_Session");
  ASSERT_EQ(sessionSchema.status, 200);
  // A column added by a save would show up among the class's fields, even if no session still held
  // a value for it.
  EXPECT_FALSE(sessionSchema.body["fields"].contains("evil")) << sessionSchema.body.dump();
  Reply roles = AsMaster("GET", "/roles");
  ASSERT_EQ(roles.status, 200) << roles.body.dump();
  // Looks at all roles, not just the two names tried above, so it relies on nothing else having
  // created one in this database.
  EXPECT_TRUE(roles.body["results"].empty()) << roles.body.dump();
  Reply sessions = AsMaster("GET", "/sessions?limit=1000");
  ASSERT_EQ(sessions.status, 200);
  int mine = 0;
  // Other logins leave sessions in the same database, so only rows with this token are counted.
  // Each comparison adds 0 or 1.
  for (const auto& s : sessions.body["results"]) mine += s.value("sessionToken", "") == token;
  EXPECT_EQ(mine, 1) << "the login's session alone";
  Reply users = AsMaster("GET", Query({{"username", "mallory"}}, "", "/users"));
  EXPECT_TRUE(users.body.value("results", json::array()).empty()) << users.body.dump();
}

// The counterpart of the refusals: rules tightened too far would pass the test above but fail
// here. The finds are sent without a session, the save with one.
TEST_F(HardeningTest, TheGamesOwnQueryAndAReadableNameStillPass) {
  const int week = CurrentWeek();
  const std::string token = NewInstallation(backend_, ParseClient::NewInstallationId());
  // Letters of every script, marks and blanks are names; only invisible ones are refused.
  Reply saved = Call(backend_, "POST", "/classes/WeeklyHighScore",
                     {{"Name", "Zoë 山田 김민"}, {"Score", 77}, {"Week", week}}, token);
  ASSERT_EQ(saved.status, 201) << saved.body.dump();
  // The limit may be smaller than 100 or left out, but not larger. For the row without a limit,
  // the size check below shows that the server still caps the answer at 100 records.
  const struct {
    std::string rest;
    bool passes;
  } finds[] = {{"&order=-Score&limit=100", true},
               {"&order=-Score&limit=10", true},
               {"&order=-Score", true},
               {"&order=-Score&limit=500", false}};
  for (const auto& f : finds) {
    Reply top = Call(backend_, "GET", Query({{"Week", week}}, f.rest));
    if (!f.passes) {
      EXPECT_EQ(top.status, 400) << f.rest << " " << top.body.dump();
      continue;
    }
    ASSERT_EQ(top.status, 200) << f.rest << " " << top.body.dump();
    EXPECT_LE(top.body["results"].size(), 100u) << f.rest;
  }
}

TEST_F(HardeningTest, OneAddressSignsUpAndWritesOnlyAsOftenAsItsLimitAllows) {
  // 127.0.0.1 is this machine's own (the set-up, a local game) and Parse leaves it out;
  // every other address is a client of its own.
  const int week = CurrentWeek();
  // A new installation id on each call makes each request a true sign-up, answered with 201. A
  // repeated id could be a login to an existing user instead.
  auto signUp = [&](const std::string& from, const std::string& path) {
    return CallFrom(backend_, from, "POST", path,
                    {{"authData", {{"anonymous", {{"id", ParseClient::NewInstallationId()}}}}}});
  };
  int accepted = 0, limited = 0;
  const auto start = std::chrono::steady_clock::now();
  // Even passes send /users?x=0, /users?x=2 and so on, odd ones plain /users. Were each query
  // string counted apart, the ten even passes would escape the limit that the odd ones share.
  for (int i = 0; i < 20; ++i) {
    // A query string on the path does not make a new path.
    Reply r = signUp("127.0.0.2", i % 2 ? "/users" : "/users?x=" + std::to_string(i));
    if (r.status == 201) ++accepted;
    if (r.status == 429) {
      ++limited;
      EXPECT_NE(r.body.value("error", "").find("too many sign-ups"), std::string::npos);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "sign-ups from one address: " << accepted << " accepted, " << limited
            << " refused in " << seconds << " s\n";
  // Any status other than 201 or 429 lands in neither count, so 6 and 14 together also show that
  // all 20 requests got one of the two. The exact numbers need an address that has not signed up
  // shortly before.
  EXPECT_EQ(accepted, 6);
  EXPECT_EQ(limited, 14);
  EXPECT_EQ(signUp("127.0.0.3", "/users").status, 201) << "another address is not limited";

  const std::string token = NewInstallation(backend_, ParseClient::NewInstallationId());
  Reply created = Call(backend_, "POST", "/classes/WeeklyHighScore",
                       {{"Name", "Rate"}, {"Score", 1}, {"Week", week}}, token);
  ASSERT_EQ(created.status, 201);
  const std::string path = "/classes/WeeklyHighScore/" + created.body.value("objectId", "");
  int writes = 0;
  for (int i = 0; i < 40; ++i) {
    // The scores run from 2 to 41, each above the one before and the first above the stored 1.
    Reply r = CallFrom(backend_, "127.0.0.4", "PUT", path, {{"Score", i + 2}}, token);
    writes += r.status == 200;
    if (r.status != 200) {
      EXPECT_EQ(r.status, 429) << r.body.dump();
    }
  }
  // Of the 40 writes, 30 pass and the other 10 must be 429. This holds only while the whole loop
  // fits into one minute.
  EXPECT_EQ(writes, 30) << "writes from one address in a minute";
}

TEST_F(HardeningTest, ARefusedRequestIsOneLogLineWithoutItsBody) {
  const int week = CurrentWeek();
  const std::string token = NewInstallation(backend_, ParseClient::NewInstallationId());
  // A string unlikely to occur in the log by itself; finding it there means part of a request was
  // written out.
  const std::string marker = "BodyMarker7Q";
  const json save = {{"Name", marker + "\u202E"}, {"Score", 1}, {"Week", week}};
  struct Refused {
    std::string method, path;
    json body;
    std::string session;
  };
  // Refusals by each part of the server: Cloud Code, class permissions, the schema's
  // master-key check, the routes server.js closes, Parse's own checks.
  const std::vector<Refused> refusals = {
      {"POST", "/classes/WeeklyHighScore", save, token},
      {"POST", "/classes/WeeklyHighScore", save, ""},
      {"GET", Query({{"Name", {{"$regex", marker}}}}), nullptr, ""},
      {"POST", "/batch", {{"requests", json::array()}, {"x", marker}}, token},
      {"POST", "/roles", {{"name", marker}, {"ACL", json::object()}}, ""},
      {"PUT", "/schemas/WeeklyHighScore", {{"fields", {{marker, {{"type", "Number"}}}}}}, token},
      {"POST", "/classes/" + marker, {{"a", marker}}, token},
      {"POST", "/users", {{"username", marker}, {"password", marker}}, ""},
      {"POST", "/functions/newGameTicket", {{"x", marker}}, ""},
      {"POST", "/functions/" + marker, {{"x", marker}}, token},
  };
  // The log's size in bytes marks where this test's stretch starts. The file must only grow until
  // it is read again, since substr throws when the offset lies past the end.
  const std::size_t before = backend_.ReadFile("logs/parse.log").size();
  for (const Refused& r : refusals) {
    // From an address of its own, so that this test's lines are told from the others'.
    Reply got = CallFrom(backend_, "127.0.0.5", r.method, r.path, r.body, r.session);
    ASSERT_GE(got.status, 400) << r.method << " " << r.path << " " << got.body.dump();
  }
  // An answer can arrive before its log line is in the file, so the server gets a moment to write
  // the last ones.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string log = backend_.ReadFile("logs/parse.log").substr(before);
  // Node.js indents each frame of a stack trace with four spaces and "at".
  EXPECT_EQ(log.find("    at "), std::string::npos) << "a stack trace in the log:\n" << log;
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Other tests write to the same log meanwhile; none of their lines holds a body either.
  std::vector<std::string> mine;
  for (const std::string& line : lines) {
    // Two rows carry the marker in their path, which the refusal line names. The $regex row has it
    // in the query, gets no such exception, and so must be logged without it.
    const bool markerInPath = line.find("/classes/" + marker) != std::string::npos ||
                              line.find("/functions/" + marker) != std::string::npos;
    EXPECT_TRUE(markerInPath || line.find(marker) == std::string::npos)
        << "a body or query in the log: " << line;
    if (line.find(" from 127.0.0.5") != std::string::npos) mine.push_back(line);
  }
  // Equal counts rule out both a missing line and a second line for one refusal, and keep the
  // index below within range.
  ASSERT_EQ(mine.size(), refusals.size()) << log;
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    // Without a '?' find returns npos and substr keeps the whole path.
    const std::string path = refusals[i].path.substr(0, refusals[i].path.find('?'));
    // The path must be followed directly by a status starting with 4, as in " refused PUT
    // /parse/schemas/WeeklyHighScore 4". A logged query string would stand between the two and
    // fail the match.
    EXPECT_NE(mine[i].find(" refused " + refusals[i].method + " /parse" + path + " 4"),
              std::string::npos)
        << mine[i];
  }
}

// Checks the overall state and then each single check, so that a failure prints the check
// concerned.
TEST_F(HardeningTest, ParseServersSecurityCheckReportsNoWeakSetting) {
  Reply report = AsMaster("GET", "/security");
  ASSERT_EQ(report.status, 200) << report.body.dump();
  std::cout << report.body.dump(2) << "\n";
  ASSERT_TRUE(report.body.contains("report"));
  EXPECT_EQ(report.body["report"].value("state", ""), "success");
  int checks = 0;
  for (const auto& group : report.body["report"]["groups"]) {
    for (const auto& check : group["checks"]) {
      ++checks;
      EXPECT_EQ(check.value("state", ""), "success") << check.dump();
    }
  }
  // Without a lower bound, a report with empty groups would run through the loops above and prove
  // nothing.
  EXPECT_GE(checks, 10);
  // The check is there for the master key only.
  EXPECT_GE(Call(backend_, "GET", "/security").status, 400);
}

}  // namespace
