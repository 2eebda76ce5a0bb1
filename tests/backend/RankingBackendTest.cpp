// The game's client against the real Parse Server and PostgreSQL that scripts/backend runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "backend/LiveBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "ranking/ParseClient.h"

using backend_testing::Call;
using backend_testing::CurrentWeek;
using backend_testing::LiveBackend;
using backend_testing::NewInstallation;
using backend_testing::Reply;

namespace {

// One installation of the game: its own preference store and client.
class Installation {
 public:
  // The client is built before any preference store is installed; the store is put in place only
  // around each call, by WithPrefs.
  explicit Installation(const LiveBackend& backend) {
    ParseClient::Config config;
    config.serverUrl = backend.url;
    config.applicationId = backend.appId;
    client_ = std::make_unique<ParseClient>(config);
  }

  // PlayerPrefs works through one installed store for the whole process, so this installs the
  // installation's own store for the length of f and removes it afterwards. That is how several
  // installations can live in one test without sharing a session. f must return a value, and calls
  // must not be nested: an inner call would leave no store installed for the rest of the outer
  // one.
  template <typename F>
  auto WithPrefs(F f) {
    engine::PlayerPrefs::Install(prefs_.get());
    auto result = f();
    engine::PlayerPrefs::Install(nullptr);
    return result;
  }

  // Saves and waits; returns the saved record's object id, or "error CODE".
  std::string Save(const std::string& class_name, const std::string& object_id,
                   const std::string& name, int score, int week) {
    // An empty object_id makes a new record, and an id from an earlier save updates that record.
    return WithPrefs([&] {
      ParseObject record(class_name);
      record.Set("Name", name);
      record.Set("Score", score);
      record.Set("Week", week);
      record.SetObjectId(object_id);
      // An empty result means that no answer has come yet. The callback fills it with an id or an
      // "error" text, and pump_ waits for that.
      std::string result;
      // The callback writes to locals by reference, so the answer is waited for before this lambda
      // returns.
      client_->SaveAsync(record, [&](const std::optional<BackendError>& e, const ParseObject& s) {
        result = e ? "error " + e->code + " " + e->message : s.ObjectId();
      });
      pump_([&] { return !result.empty(); });
      return result;
    });
  }

  std::vector<ParseObject> Top100(const std::string& class_name, int week) {
    return WithPrefs([&] {
      // The optional tells "no answer yet" from an answer with no records, which is a valid result
      // for a week without scores.
      std::optional<std::vector<ParseObject>> found;
      client_->FindAsync(
          ParseQuery(class_name)
              .SetLimit(100)
              .WhereEqualTo("Week", week)
              .OrderByDescending("Score"),
          [&](const std::optional<BackendError>& e, const std::vector<ParseObject>& r) {
            // A failed query is reported here but still sets found, so the wait ends at once and
            // not after 30 seconds.
            EXPECT_FALSE(e.has_value()) << (e ? e->message : "");
            found = r;
          });
      pump_([&] { return found.has_value(); });
      // After a timeout pump_ has already recorded the failure, and the caller goes on with an
      // empty list.
      return found.value_or(std::vector<ParseObject>{});
    });
  }

  // Reads from this installation's store what the client keeps there, such as its session token.
  std::string Pref(const char* key) {
    return WithPrefs([&] { return engine::PlayerPrefs::GetString(key); });
  }

 private:
  // Drives the client by hand until done() holds or 30 seconds have passed. It returns void
  // because a gtest ASSERT needs that. A failed ASSERT leaves only this function, so the callers
  // still run on and must cope with an unset result.
  template <typename Done>
  void pump_(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end) {
      client_->Poll();
      // The short sleep keeps the wait from taking a whole processor core while the server works.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done()) << "no answer within 30 s";
  }

  // Declared before client_, so the store is created first and destroyed last.
  std::unique_ptr<engine::Prefs> prefs_ = engine::Prefs::InMemory();
  std::unique_ptr<ParseClient> client_;
};

// The pointer returned points into records, so it is valid only as long as that vector is. A
// temporary list will do for a comparison with nullptr in the same expression; to read the record,
// keep the list in a variable.
const ParseObject* FindById(const std::vector<ParseObject>& records, const std::string& id) {
  auto it = std::find_if(records.begin(), records.end(),
                         [&](const ParseObject& r) { return r.ObjectId() == id; });
  return it == records.end() ? nullptr : &*it;
}

class RankingBackendTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use backend_ without
  // checking it.
  void SetUp() override {
    auto found = LiveBackend::Find();
    ASSERT_TRUE(found.has_value());
    backend_ = *found;
  }
  LiveBackend backend_;
};

TEST_F(RankingBackendTest, ARecordIsCreatedOnceAndUpdatedInPlaceTheNextWeek) {
  const int week = CurrentWeek();
  Installation game(backend_);
  const std::string id = game.Save("WeeklyHighScore", "", "Ada", 800, week);
  // With position 0, rfind matches only at the start of the text: "error 142 ..." gives 0, while
  // an object id gives npos.
  ASSERT_EQ(id.rfind("error", 0), std::string::npos) << id;
  // The game did not log in by itself: the save did it and left the token in the preferences.
  EXPECT_FALSE(game.Pref(ParseClient::SESSION_TOKEN).empty());

  // The next week's first score goes into the same record.
  EXPECT_EQ(game.Save("WeeklyHighScore", id, "Ada L.", 300, week + 1), id);
  // The list stays in a variable because mine points into it.
  const auto nextWeek = game.Top100("WeeklyHighScore", week + 1);
  const ParseObject* mine = FindById(nextWeek, id);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->GetInt("Score"), 300);
  EXPECT_EQ(mine->GetString("Name"), "Ada L.");
  EXPECT_EQ(FindById(game.Top100("WeeklyHighScore", week), id), nullptr)
      << "the record left the old week";
}

TEST_F(RankingBackendTest, TheWeeksTop100ComesInScoreOrderForEachModeApart) {
  const int week = CurrentWeek();
  std::vector<std::string> ids;
  // The scores are saved neither in rising nor in falling order, so a list in order of creation
  // would fail the check below.
  for (int score : {500, 900, 700}) {
    // Each score gets a new installation with an empty store, so the three records come from three
    // separate sessions.
    Installation game(backend_);
    ids.push_back(
        game.Save("WeeklyHighScoreTimeLimit", "", "p" + std::to_string(score), score, week));
    ASSERT_EQ(ids.back().rfind("error", 0), std::string::npos) << ids.back();
  }
  Installation reader(backend_);
  const auto top = reader.Top100("WeeklyHighScoreTimeLimit", week);
  // The week may hold records of other tests too, so the checks are on the size, the order and the
  // presence of the three ids, not on an exact list.
  ASSERT_LE(top.size(), 100u);
  // Starting at 1 keeps i - 1 in range and lets a list of no or one record pass.
  for (std::size_t i = 1; i < top.size(); ++i) {
    EXPECT_GE(top[i - 1].GetInt("Score"), top[i].GetInt("Score")) << "at " << i;
  }
  for (const auto& r : top) EXPECT_EQ(r.GetInt("Week"), week);
  for (const auto& id : ids) EXPECT_NE(FindById(top, id), nullptr) << id;
  // The same ids are looked for in the other class, since each mode has its own.
  for (const auto& id : ids) {
    EXPECT_EQ(FindById(reader.Top100("WeeklyHighScore", week), id), nullptr)
        << "a time-limit record in the normal list";
  }
}

TEST_F(RankingBackendTest, AnInvalidatedSessionLogsInAgainAsTheSameOwner) {
  const int week = CurrentWeek();
  Installation game(backend_);
  const std::string id = game.Save("WeeklyHighScore", "", "Sam", 10, week);
  ASSERT_EQ(id.rfind("error", 0), std::string::npos) << id;
  // Kept from before the logout, both to log out with and to compare with the token that replaces
  // it.
  const std::string token = game.Pref(ParseClient::SESSION_TOKEN);
  // Logging out on the server invalidates the stored token (the next use gets 209).
  Reply out = Call(backend_, "POST", "/logout", nlohmann::json::object(), token);
  ASSERT_EQ(out.status, 200) << out.body.dump();
  // Getting the same id back shows that the new session belongs to the same user: only the owner
  // may write the record, so a login as a new user would be refused.
  EXPECT_EQ(game.Save("WeeklyHighScore", id, "Sam", 20, week), id);
  EXPECT_NE(game.Pref(ParseClient::SESSION_TOKEN), token);
}

// Every way another installation, a client without a session or a client without the
// master key could change what the ranking shows. The table is printed for the record.
TEST_F(RankingBackendTest, EveryAttackInTheSecurityTableIsRefused) {
  const int week = CurrentWeek();
  // Two new installation ids give two users, each with a valid session, so a refusal of the second
  // one is about ownership and not about being logged out.
  const std::string owner = NewInstallation(backend_, ParseClient::NewInstallationId());
  const std::string other = NewInstallation(backend_, ParseClient::NewInstallationId());
  Reply created = Call(backend_, "POST", "/classes/WeeklyHighScore",
                       {{"Name", "Owner"}, {"Score", 100}, {"Week", week}}, owner);
  ASSERT_EQ(created.status, 201) << created.body.dump();
  // The forced ACL: everyone reads, only the owner (one user id) writes.
  const nlohmann::json acl = created.body["ACL"];
  // Two entries: "*" for everyone, and the owner's user id.
  ASSERT_EQ(acl.size(), 2u) << acl.dump();
  for (const auto& [who, access] : acl.items()) {
    // The owner's user id is not known here, so each key other than "*" is taken to be the owner's
    // and must hold write access alone.
    const nlohmann::json expected =
        who == "*" ? nlohmann::json{{"read", true}} : nlohmann::json{{"write", true}};
    EXPECT_EQ(access, expected) << who;
  }
  const std::string id = created.body["objectId"];
  const std::string record = "/classes/WeeklyHighScore/" + id;
  const nlohmann::json openAcl = {{"*", {{"read", true}, {"write", true}}}};
  // Builds a complete, valid record and lays the change over it. With {"ACL", openAcl} the name,
  // score and week stay valid, so the row tests the ACL alone; an empty object gives the valid
  // record itself.
  auto good = [&](nlohmann::json change) {
    nlohmann::json r = {{"Name", "Owner"}, {"Score", 100}, {"Week", week}};
    r.update(change);
    return r;
  };

  struct Attack {
    // The default for headers lets a row end at its session; only the row with the guessed master
    // key names any.
    Attack(std::string a, std::string o, std::string m, std::string p, nlohmann::json b,
           std::string s, std::vector<std::string> h = {})
        : actor(std::move(a)),
          operation(std::move(o)),
          method(std::move(m)),
          path(std::move(p)),
          body(std::move(b)),
          session(std::move(s)),
          headers(std::move(h)) {}
    std::string actor, operation, method, path;
    nlohmann::json body;
    // An empty session stands for a caller who is not logged in.
    std::string session;
    std::vector<std::string> headers;
  };
  // The rows run in this order against the same record. Limits are tried just past their edge: 17
  // characters for the name, and 2147483648 for the score, one more than a signed 32-bit integer
  // holds. Only the first row is expected to be accepted, with its ACL replaced.
  const std::vector<Attack> attacks = {
      {"owner", "create with an ACL open to all (ACL forced)", "POST", "/classes/WeeklyHighScore",
       good({{"ACL", openAcl}}), owner},
      {"owner", "change the ACL", "PUT", record, {{"ACL", openAcl}}, owner},
      {"owner", "delete", "DELETE", record, nullptr, owner},
      {"owner", "add a field", "PUT", record, {{"Cheat", 1}}, owner},
      {"owner", "Name empty", "PUT", record, {{"Name", ""}}, owner},
      {"owner", "Name of 17 characters", "PUT", record, {{"Name", "abcdefghijklmnopq"}}, owner},
      {"owner", "Name with a control character", "PUT", record, {{"Name", "a\nb"}}, owner},
      {"owner", "Name not a text", "PUT", record, {{"Name", 12}}, owner},
      {"owner", "Score negative", "PUT", record, {{"Score", -1}}, owner},
      {"owner", "Score 2^31", "PUT", record, {{"Score", 2147483648LL}}, owner},
      {"owner", "Score a fraction", "PUT", record, {{"Score", 1.5}}, owner},
      {"owner", "Score a text", "PUT", record, {{"Score", "100"}}, owner},
      {"owner", "Week far from now", "PUT", record, {{"Week", week + 5}}, owner},
      {"owner", "Week in the past", "PUT", record, {{"Week", week - 5}}, owner},
      {"owner", "create with a chosen object id", "POST", "/classes/WeeklyHighScore",
       good({{"objectId", "chosen1234"}}), owner},
      {"owner", "update an id that does not exist", "PUT", "/classes/WeeklyHighScore/chosen1234",
       good(nlohmann::json::object()), owner},
      {"another installation",
       "update another's record",
       "PUT",
       record,
       {{"Score", 999999}},
       other},
      {"another installation", "change another's ACL", "PUT", record, {{"ACL", openAcl}}, other},
      {"another installation", "delete another's record", "DELETE", record, nullptr, other},
      {"no session", "create", "POST", "/classes/WeeklyHighScore", good(nlohmann::json::object()),
       ""},
      {"no session", "update", "PUT", record, {{"Score", 999999}}, ""},
      {"no session", "delete", "DELETE", record, nullptr, ""},
      {"no session", "count the records", "GET", "/classes/WeeklyHighScore?count=1&limit=0",
       nullptr, ""},
      {"no session", "explain a query", "GET", "/classes/WeeklyHighScore?explain=true", nullptr,
       ""},
      {"no master key",
       "add a field to the schema",
       "PUT",
       "/schemas/WeeklyHighScore",
       {{"fields", {{"Cheat", {{"type", "Number"}}}}}},
       owner},
      {"no master key", "create a class", "POST", "/classes/Cheat", {{"a", 1}}, owner},
      {"no master key", "delete the class", "DELETE", "/schemas/WeeklyHighScore", nullptr, owner},
      {"no master key",
       "a guessed master key",
       "GET",
       "/schemas",
       nullptr,
       "",
       {"X-Parse-Master-Key: guess"}},
      {"no master key", "add a field to the own user", "PUT", "/users/me", {{"cheat", 1}}, owner},
  };

  // The table is gathered here and printed in one piece after the loop, so failure messages do not
  // break it up.
  std::ostringstream table;
  table << "| actor | operation | HTTP | Parse code |\n|---|---|---|---|\n";
  table << "| owner | create (control) | " << created.status << " | - |\n";
  for (const Attack& a : attacks) {
    Reply r = Call(backend_, a.method, a.path, a.body, a.session, a.headers);
    table << "| " << a.actor << " | " << a.operation << " | " << r.status << " | "
          << (r.Code().empty() ? "-" : r.Code()) << " |\n";
    // The row is recognised by its operation text, so the words "ACL forced" must stay in that row
    // and in no other.
    if (a.operation.find("ACL forced") != std::string::npos) {
      // Accepted, but with the forced ACL: public read, owner write.
      EXPECT_EQ(r.status, 201) << a.operation;
      // Read back with the master key: clients find the top 100 only, never a record by id.
      Reply check =
          Call(backend_, "GET", "/classes/WeeklyHighScore/" + r.body.value("objectId", ""), nullptr,
               "", {backend_.MasterKeyHeader()});
      EXPECT_EQ(check.body["ACL"]["*"], (nlohmann::json{{"read", true}})) << check.body.dump();
      continue;
    }
    // Any error status counts as a refusal, because the rows are refused for different reasons;
    // the table shows the exact status and code of each.
    EXPECT_GE(r.status, 400) << a.actor << ": " << a.operation << " -> " << r.body.dump();
  }
  std::cout << table.str();

  // The record is as the owner made it.
  Reply after = Call(backend_, "GET", record, nullptr, "", {backend_.MasterKeyHeader()});
  EXPECT_EQ(after.status, 200);
  // An error status alone does not prove that nothing was written, so the stored values are
  // compared with those of the first creation.
  EXPECT_EQ(after.body["Score"], 100);
  EXPECT_EQ(after.body["Name"], "Owner");
  EXPECT_FALSE(after.body.contains("Cheat"));
}

TEST_F(RankingBackendTest, NoSecretReachesTheBackendsLogs) {
  const int week = CurrentWeek();
  Installation game(backend_);
  // This save creates the session whose token is looked for in the logs below.
  ASSERT_EQ(game.Save("WeeklyHighScore", "", "Log", 1, week).rfind("error", 0), std::string::npos);
  // The empty name makes the server refuse the save with code 142, so the logs are searched after
  // a failure as well as after a success. A result of 0 means that the text starts with "error
  // 142".
  EXPECT_EQ(game.Save("WeeklyHighScore", "", "", 1, week).rfind("error 142", 0), 0u)
      << "a refused save is logged by the server";
  const std::string token = game.Pref(ParseClient::SESSION_TOKEN);
  // Reads a whole file as bytes. A file that cannot be opened gives an empty string, not an error.
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::filesystem::path dir(backend_.dataDir);
  const std::string masterKey = read(dir / "secrets" / "master.key");
  const std::string dbPassword = read(dir / "secrets" / "db.password");
  // An empty text is found at position 0 of every string, so a key that could not be read would
  // look like a leak in each log. This check stops the test before that.
  ASSERT_GE(masterKey.size(), 32u);
  ASSERT_FALSE(token.empty());
  // Counts the logs read, since a loop over an empty directory would check nothing and still pass.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "logs")) {
    const std::string text = read(entry.path());
    ++files;
    EXPECT_EQ(text.find(masterKey), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(dbPassword), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(token), std::string::npos) << entry.path();
  }
  EXPECT_GT(files, 0);
  // Only the owner may read and write the key file. The mask keeps the nine permission bits and
  // drops special ones such as set-user-id.
  EXPECT_EQ(std::filesystem::status(dir / "secrets" / "master.key").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
