// The game's whole road to a re-played score, against the backend that re-plays every save
// with the game binary itself (`quolix --verify`): the game takes a seed ticket while online,
// plays on the server's seed, sends its score with its record, and the score shows as
// re-played; a second game's record edited by hand is refused, the player reads why in their
// language, and nothing the game stored changes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "backend/LiveBackend.h"
#include "e2e/GamePipe.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "ranking/PrefKeys.h"
#include "record/Base64.h"
#include "record/RecordCodec.h"
#include "support/TestTempDir.h"

using backend_testing::Call;
using backend_testing::LiveBackend;
using backend_testing::Reply;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;
using G = GameSceneManager;

constexpr const char* cName = "Replayed";
// The notices as English speakers read them (texts 2103 and 2104).
constexpr const char* cFetched = "The ranking is up to date. It is refreshed every 3 hours.";
constexpr const char* cRefused =
    "The ranking server could not confirm this score, so it was not added to the ranking. The "
    "score is kept on this device.";

int stateOf(const json& s) { return s.at("gameState").at("number").get<int>(); }

bool shows(const json& s, const std::string& text) {
  for (const auto& t : s.at("texts"))
    if (t == text) return true;
  return false;
}

class Game {
 public:
  Game(const fs::path& data, const LiveBackend& backend)
      : pipe_(data, {"--backend", backend.url, "--network", "on", "--lang", "en"}) {}
  bool started() const { return pipe_.started(); }
  std::optional<json> Ask(const std::string& lines) { return pipe_.Ask(lines); }
  std::string errors() const { return pipe_.errors(); }
  int Quit() { return pipe_.QuitAndWait(); }
  // Frames, and real time for the network, until `done` or the limit.
  std::optional<json> Until(const std::function<bool(const json&)>& done, int seconds) {
    std::optional<json> s = Ask("frames 1\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (s && !done(*s) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      s = Ask("frames 3\n");
    }
    return s;
  }
  // From the title, with a ticket kept ready, a normal game played to its result: each block
  // on the first empty cell, the back-step offers left to run out.
  std::optional<json> PlayAGame() {
    auto s = Until([](const json& s) { return s.at("ranking").at("seedTicket").get<bool>(); }, 60);
    if (!s || !s->at("ranking").at("seedTicket").get<bool>()) return std::nullopt;
    s = Ask("wait 0.5\nclick NormalModeButton\nwait 1\n");
    for (int i = 0; i < 300 && s && stateOf(*s) != G::eStateResult; ++i) {
      const auto cell = stateOf(*s) == G::eStateGame && s->at("boardStableIdle").get<bool>() &&
                                s->at("stockStable").get<bool>()
                            ? e2e::GamePipe::ChooseCell(*s, false)
                            : std::nullopt;
      s = Ask(cell ? e2e::GamePipe::DragTo(*cell) + "wait 0.5\n" : "wait 1\n");
    }
    return s && stateOf(*s) == G::eStateResult ? s : std::nullopt;
  }

 private:
  e2e::GamePipe pipe_;
};

TEST(TrustedScore, AScoreCountsReplayedAndAHandEditedRecordIsRefusedWithNothingStoredChanged) {
  auto backend = LiveBackend::FindVerifying();
  ASSERT_TRUE(backend);
  app::testing::TestTempDir dir;
  const fs::path data = dir / "data";
  {
    auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
    prefs->SetInt(G::IS_FIRST_KEY, 1);
    prefs->SetInt(G::IS_TUTORIAL_FINISHED_KEY, 1);
    prefs->SetInt(G::APP_VERSION_KEY, G::cAppVersion);
    prefs->SetString(PrefKeys::RANKING_NAME, cName);
    ASSERT_TRUE(prefs->Commit());
  }

  // A game on the server's seed, its score sent with its record from the result's ranking.
  int score = 0;
  {
    Game game(data, *backend);
    ASSERT_TRUE(game.started());
    auto s = game.PlayAGame();
    ASSERT_TRUE(s) << game.errors();
    score = s->at("score").get<int>();
    ASSERT_GT(score, 0);
    EXPECT_TRUE(s->at("ranking").at("normal").at("queuedWithRecord").get<bool>());
    s = game.Ask("wait 1\nclick ResultRankingButton\n");
    s = game.Until([](const json& s) { return shows(s, cFetched) || shows(s, cRefused); }, 120);
    ASSERT_TRUE(s) << game.errors();
    EXPECT_TRUE(shows(*s, cFetched)) << s->at("texts").dump();
    EXPECT_EQ(s->at("ranking").at("normal").at("sent"), score);
    EXPECT_EQ(s->at("ranking").at("normal").at("queued"), 0);
    EXPECT_FALSE(s->at("ranking").at("normal").at("queuedWithRecord").get<bool>());
    const json mine = {{"name", cName}, {"score", score}};
    bool listed = false;
    for (const auto& e : s->at("ranking").at("shown")) listed |= e == mine;
    EXPECT_TRUE(listed) << "the week's list holds the re-played score: "
                        << s->at("ranking").at("shown").dump();
    EXPECT_EQ(game.Quit(), 0);
  }
  // On the server, the record is marked re-played.
  const Reply stored =
      Call(*backend, "GET",
           "/classes/WeeklyHighScore?where=" + std::string(R"({"Name":")") + cName + R"("})",
           nullptr, "", {backend->MasterKeyHeader()});
  ASSERT_EQ(stored.status, 200) << stored.body.dump();
  ASSERT_EQ(stored.body.at("results").size(), 1u);
  EXPECT_EQ(stored.body["results"][0].value("Score", -1), score);
  EXPECT_EQ(stored.body["results"][0].value("verified", false), true);

  // A second game, not sent; then its queued record edited by hand (its first drop moved),
  // and the ranking opened again at the next launch. (The score sent is forgotten first, as
  // in a new week, so the second game's score is queued whatever it is.)
  {
    auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
    prefs->SetInt(PrefKeys::RANKING_SENDED_SCORE, 0);
    ASSERT_TRUE(prefs->Commit());
  }
  int second = 0;
  {
    Game game(data, *backend);
    auto s = game.PlayAGame();
    ASSERT_TRUE(s) << game.errors();
    second = s->at("score").get<int>();
    EXPECT_EQ(game.Quit(), 0);
  }
  std::string edited;
  const std::string objectId = [&] {
    auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
    return prefs->GetString(PrefKeys::RANKING_WEEKLY_OBJ_ID);
  }();
  {
    auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
    const auto bytes = Base64::Decode(prefs->GetString(PrefKeys::RANKING_RESERVED_RECORD));
    ASSERT_TRUE(bytes) << "the second game's score waits with its record";
    auto decoded = RecordCodec::Decode(*bytes);
    ASSERT_TRUE(std::holds_alternative<GameRecord>(decoded));
    GameRecord record = std::get<GameRecord>(decoded);
    EXPECT_FALSE(record.ticket.empty()) << "the game began on a ticket";
    for (auto& e : record.entries)
      if (auto* p = std::get_if<GameRecord::Pointer>(&e.what);
          p && p->type == engine::InputEvent::Type::PointerUp) {
        p->at.x += 300;
        break;
      }
    edited = Base64::Encode(RecordCodec::Encode(record));
    prefs->SetString(PrefKeys::RANKING_RESERVED_RECORD, edited);
    prefs->SetString(PrefKeys::PREV_RANKING_RECEIVE_TIME, "1970,1,1,0,0,0");
    ASSERT_TRUE(prefs->Commit());
  }
  {
    Game game(data, *backend);
    auto s = game.Ask("wait 0.5\nclick TitleRankingButton\n");
    s = game.Until([](const json& s) { return shows(s, cFetched) || shows(s, cRefused); }, 120);
    ASSERT_TRUE(s) << game.errors();
    EXPECT_TRUE(shows(*s, cRefused)) << s->at("texts").dump();
    EXPECT_EQ(s->at("ranking").at("normal").at("queued"), second);
    EXPECT_EQ(s->at("ranking").at("normal").at("sent"), 0);
    EXPECT_EQ(game.Quit(), 0);
  }
  auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
  EXPECT_EQ(prefs->GetString(PrefKeys::RANKING_RESERVED_RECORD), edited) << "kept to send again";
  EXPECT_EQ(prefs->GetInt(PrefKeys::RANKING_RESERVED_SENDING_SCORE), second);
  EXPECT_EQ(prefs->GetInt(PrefKeys::RANKING_SENDED_SCORE), 0);
  EXPECT_EQ(prefs->GetString(PrefKeys::RANKING_WEEKLY_OBJ_ID), objectId);
  EXPECT_EQ(prefs->GetString(PrefKeys::PREV_RANKING_RECEIVE_TIME), "1970,1,1,0,0,0")
      << "no fetch after a refused send";
}

}  // namespace
