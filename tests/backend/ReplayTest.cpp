// Scores that count only when their game re-plays: against the backend that re-plays each
// save's record with tests/backend/fake-verifier (a stand-in for `quolix --verify`, whose
// record is a few checked text lines). A save carries the record in "Record" (base64);
// the server checks the replay's score, mode, rules version and week, and the record's
// seed ticket (known, the caller's, unused), then marks the ticket used.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "backend/LiveBackend.h"
#include "ranking/ParseClient.h"

using backend_testing::Call;
using backend_testing::CurrentWeek;
using backend_testing::LiveBackend;
using backend_testing::NewInstallation;
using backend_testing::Reply;
using nlohmann::json;

namespace {

// Hashes by writing the text to a temporary file and running sha256sum on it. Returns the 64 hex
// digits, or an empty string when the file cannot be made or the tool gives less.
std::string Sha256(const std::string& text) {
  // mkstemp writes the real name over the six X's, so this must be a writable array and not a
  // pointer to a literal.
  char name[] = "/tmp/quolix-replay-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  // Closing flushes the text to disk before sha256sum reads it, and closes fd as well, which the
  // stream took over.
  std::fclose(f);
  std::string out;
  if (FILE* p = popen((std::string("sha256sum ") + name).c_str(), "r")) {
    // One byte more than is read, all zero at first, so the 64 digits end in a terminator. The
    // file name that sha256sum prints after them is not read.
    char buf[65] = {};
    if (std::fread(buf, 1, 64, p) == 64) out = buf;
    pclose(p);
  }
  std::remove(name);
  return out;
}

// Turns each three bytes into four characters of six bits: "Man" is 0x4D616E, which splits into
// 19, 22, 5 and 46 and gives "TWFu".
std::string Base64(const std::string& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because the size is unsigned: size - 2 would wrap round for an empty
  // or one-byte input.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep bytes above 127 from becoming negative and setting the higher bits of v.
    const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                       (unsigned char)bytes[i + 2];
    out += {a[v >> 18], a[v >> 12 & 63], a[v >> 6 & 63], a[v & 63]};
  }
  // One or two bytes may be left over. The missing ones count as zero bits and "=" fills the group
  // up to four characters: "M" gives "TQ==" and "Ma" gives "TWE=".
  if (i + 1 == bytes.size()) {
    const unsigned v = (unsigned char)bytes[i] << 16;
    out += {a[v >> 18], a[v >> 12 & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
    out += {a[v >> 18], a[v >> 12 & 63], a[v >> 6 & 63], '='};
  }
  return out;
}

// A game as the fake verifier reads it.
struct Game {
  std::string seed, ticket, mode = "normal";
  int week = 0, rulesVersion = 1, score = 0;
  std::string Body() const {
    std::ostringstream b;
    b << "quolix-fake-record\nseed=" << seed << "\nticket=" << ticket << "\nmode=" << mode
      << "\nweek=" << week << "\nrulesVersion=" << rulesVersion << "\nscore=" << score << "\n";
    return b.str();
  }
  // The check line is computed from the fields at each call. A field changed before the call
  // therefore gives a record with a matching check, and only an edit to the finished text breaks
  // it. The tampering tests use both ways.
  std::string Record() const { return Body() + "check=" + Sha256(Body()) + "\n"; }
};

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto found = LiveBackend::Find(/*replaying=*/true);
    ASSERT_TRUE(found.has_value());
    backend_ = *found;
  }
  struct Player {
    std::string token;
    // Sends a new record in the player's session. Returns "accepted" for status 201, otherwise the
    // server's error text, or the whole body when it has none. The fixture is passed in because a
    // nested struct has no access to its instance.
    std::string Save(ReplayTest& t, const std::string& record_base64, int score, int week,
                     Reply* reply = nullptr, const std::string& class_name = "WeeklyHighScore") {
      json body = {{"Name", "Rep"}, {"Score", score}, {"Week", week}, {"Record", record_base64}};
      Reply r = Call(t.backend_, "POST", "/classes/" + class_name, body, token);
      if (reply) *reply = r;
      return r.status == 201 ? std::string("accepted") : r.body.value("error", r.body.dump());
    }
  };
  Player NewPlayer() { return {NewInstallation(backend_, ParseClient::NewInstallationId())}; }
  // A fresh ticket of `player`, and the game it starts.
  Game Start(const Player& player, int score) {
    // Asked for in the player's session, which makes the ticket that player's own.
    Reply t = Call(backend_, "POST", "/functions/newGameTicket", json::object(), player.token);
    EXPECT_EQ(t.status, 200) << t.body.dump();
    Game g;
    g.seed = t.body["result"].value("seed", "");
    g.ticket = t.body["result"].value("ticket", "");
    g.week = CurrentWeek();
    g.score = score;
    return g;
  }
  // Returns the week's scores, highest first and at most 100. With the master key the list also
  // holds records that clients are not shown.
  std::vector<int> TopScores(int week, bool master = false) {
    // The query in URL form: for week 12 it decodes to {"Week":12}.
    const std::string where = "%7B%22Week%22%3A" + std::to_string(week) + "%7D";
    Reply r = Call(
        backend_, "GET", "/classes/WeeklyHighScore?where=" + where + "&order=-Score&limit=100",
        nullptr, "",
        master ? std::vector<std::string>{backend_.MasterKeyHeader()} : std::vector<std::string>{});
    EXPECT_EQ(r.status, 200) << r.body.dump();
    std::vector<int> scores;
    for (const auto& rec : r.body.value("results", json::array())) scores.push_back(rec["Score"]);
    return scores;
  }
  LiveBackend backend_;
};

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(ReplayTest, AScoreCountsWhenItsRecordReplaysWithTheCallersFreshTicket) {
  Player ada = NewPlayer();
  Game game = Start(ada, 40417);
  EXPECT_EQ(ada.Save(*this, Base64(game.Record()), game.score, game.week), "accepted");
  EXPECT_TRUE(Has(TopScores(game.week), 40417));
  // The same record again: its ticket is used now.
  EXPECT_EQ(ada.Save(*this, Base64(game.Record()), game.score, game.week),
            "the record's ticket is used");
  // A time-limit game goes to its own class.
  Game timed = Start(ada, 40418);
  // Set before Record() is called, so the record's mode agrees with the class it is sent to.
  timed.mode = "timeLimit";
  EXPECT_EQ(ada.Save(*this, Base64(timed.Record()), timed.score, timed.week, nullptr,
                     "WeeklyHighScoreTimeLimit"),
            "accepted");
}

TEST_F(ReplayTest, EveryTamperedRecordIsRefusedWithItsReason) {
  Player ada = NewPlayer(), bob = NewPlayer();
  struct Tamper {
    std::string what;
    // Returns the record to send, in base64. It may also change the claimed score and the class
    // through the references, for the cases where the record is sound but the save around it is
    // not.
    std::function<std::string(Game&, int& claimed, std::string& class_name)> make;
    std::string reason;
  };
  const int week = CurrentWeek();
  const std::vector<Tamper> table = {
      {"the score changed",
       [](Game& g, int& claimed, std::string&) {
         // The record is left as it is and only the claim moves: a game of 51001 is sent as 52001.
         claimed = g.score + 1000;
         return Base64(g.Record());
       },
       "the replay scores"},
      {"one input changed",
       [](Game& g, int&, std::string&) {
         std::string r = g.Record();
         // The text is edited after its check was computed, and keeps its length, so the check
         // line no longer fits the body.
         r.replace(r.find("mode=normal"), 11, "mode=normaL");
         return Base64(r);
       },
       "the replay failed: the record is damaged"},
      {"the seed changed",
       [](Game& g, int&, std::string&) {
         // The check is computed over the changed seed and still fits, so it is the comparison
         // with the ticket that must refuse this one.
         g.seed += "1";
         return Base64(g.Record());
       },
       "the record's seed is not its ticket's"},
      {"inputs appended after the end",
       [](Game& g, int&, std::string&) { return Base64(g.Record() + "drop 1 1\n"); },
       "input after the end of the game"},
      {"the record truncated",
       [](Game& g, int&, std::string&) {
         const std::string r = g.Record();
         // The check line is 71 characters long with its newline, so cutting 30 removes only part
         // of it and leaves the game's fields whole.
         return Base64(r.substr(0, r.size() - 30));
       },
       "the record is truncated"},
      {"another installation's record",
       [](Game& g, int&, std::string&) { return Base64(g.Record()); },
       "the record's ticket is another player's"},
      {"a ticket that was never given",
       [](Game& g, int&, std::string&) {
         g.ticket = "Zz9Zz9Zz9Z";
         return Base64(g.Record());
       },
       "the record's ticket is unknown"},
      {"an older rules version",
       [](Game& g, int&, std::string&) {
         g.rulesVersion = 0;
         return Base64(g.Record());
       },
       "rules version 0 is not ranked"},
      {"a clock in another week",
       [](Game& g, int&, std::string&) {
         // Only the record's week moves. The save still claims the current week, so the two
         // disagree.
         g.week -= 3;
         return Base64(g.Record());
       },
       "was played in week"},
      {"a normal game sent as a time-limit score",
       [](Game& g, int&, std::string& c) {
         // The record still says normal; only the class it is sent to changes.
         c = "WeeklyHighScoreTimeLimit";
         return Base64(g.Record());
       },
       "is a normal game, not timeLimit"},
      {"garbage bytes",
       [](Game&, int&, std::string&) {
         std::string junk;
         // A fixed pattern, the same in each run. As 7919 is odd, every 256 bytes in a row hold
         // each byte value once.
         for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 7919) % 256);
         return Base64(junk);
       },
       "not a record"},
      {"10 MB of inputs",
       [](Game& g, int&, std::string&) {
         // This also adds input after the end, but the reason expected is the size, so the size
         // has to be judged before the content.
         return Base64(g.Record() + std::string(10 * 1024 * 1024, 'i'));
       },
       "larger than"},
      {"not base64", [](Game&, int&, std::string&) { return std::string("@@@@"); }, "not base64"},
      {"no record", [](Game&, int&, std::string&) { return std::string(); },
       "needs the record of its game"},
  };
  std::ostringstream report;
  report << "| tampered record | HTTP | reason |\n|---|---|---|\n";
  // Raised before each row, so the first game scores 51001 and no two rows share a score. The
  // check at the end looks for this range among the stored scores.
  int score = 51000;
  for (const Tamper& t : table) {
    // Bob's ticket for "another installation's record"; Ada's otherwise.
    const bool bobs = t.what == "another installation's record";
    // A new ticket for each row, so that no row can be refused merely because an earlier one used
    // its ticket.
    Game game = Start(bobs ? bob : ada, ++score);
    int claimed = game.score;
    std::string className = "WeeklyHighScore";
    // This has to run before the save, as it may change claimed and className.
    const std::string record = t.make(game, claimed, className);
    Reply reply;
    // Ada sends in every row, so the row that started with Bob's ticket is a record in the wrong
    // hands.
    const std::string got = ada.Save(*this, record, claimed, week, &reply, className);
    report << "| " << t.what << " | " << reply.status << " | " << got << " |\n";
    EXPECT_GE(reply.status, 400) << t.what;
    // The reason is only a part of the message, which leaves out details such as the week numbers.
    EXPECT_NE(got.find(t.reason), std::string::npos) << t.what << ": " << got;
  }
  std::cout << report.str();
  // None of them is stored, not even where only the master key looks.
  for (int s : TopScores(week, /*master=*/true)) EXPECT_FALSE(s > 51000 && s <= score) << s;
}

TEST_F(ReplayTest, TwoSavesRacingWithOneTicketKeepOneScore) {
  Player ada = NewPlayer();
  Game game = Start(ada, 61000);
  const json body = {{"Name", "Race"},
                     {"Score", game.score},
                     {"Week", game.week},
                     {"Record", Base64(game.Record())}};
  // The requests go through HttpClient because Call returns only with its reply, and so could not
  // have several saves under way at once.
  HttpClient client;
  int accepted = 0, answered = 0;
  // All four requests carry the same record and ticket, and none waits for another's answer.
  for (int i = 0; i < 4; ++i) {
    HttpRequest r;
    r.method = "POST";
    r.url = backend_.url + "/classes/WeeklyHighScore";
    r.headers = {"X-Parse-Application-Id: " + backend_.appId, "Content-Type: application/json",
                 "X-Parse-Session-Token: " + ada.token};
    r.body = body.dump();
    client.Send(r, [&](const HttpResponse& response) {
      ++answered;
      // The comparison adds 1 for a save that was accepted and 0 for any other answer.
      accepted += response.status == 201;
    });
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (answered < 4 && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Checked before the accepted count, so that one accepted save means three refused ones and not
  // three still waiting.
  EXPECT_EQ(answered, 4);
  EXPECT_EQ(accepted, 1);
}

TEST_F(ReplayTest, RecordsStoredWithoutAReplayNoLongerShow) {
  const int week = CurrentWeek();
  // As an older server stored them: no verified flag (written here with the master key).
  Reply old = Call(backend_, "POST", "/classes/WeeklyHighScore",
                   {{"Name", "Old"}, {"Score", 2147483000}, {"Week", week}}, "",
                   {backend_.MasterKeyHeader()});
  ASSERT_EQ(old.status, 201) << old.body.dump();
  // The record is stored, so its absence from the client's list below comes from filtering and not
  // from a failed save.
  EXPECT_TRUE(Has(TopScores(week, /*master=*/true), 2147483000));
  // The score is close to the largest 32-bit integer, so the record would stand near the top of
  // the list; the limit of 100 cannot be what hides it.
  EXPECT_FALSE(Has(TopScores(week), 2147483000));
  // A client cannot set the flag itself.
  Player mallory = NewPlayer();
  Reply flagged =
      Call(backend_, "POST", "/classes/WeeklyHighScore",
           {{"Name", "M"}, {"Score", 5}, {"Week", week}, {"verified", true}}, mallory.token);
  EXPECT_EQ(flagged.status, 400) << flagged.body.dump();
}

}  // namespace
