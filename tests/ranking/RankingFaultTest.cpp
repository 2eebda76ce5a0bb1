// The ranking exchange over the game's real client against servers that fail: stopped,
// silent, answering garbage, answering 500. Each opening ends in the notice "2100" within
// the request timeout and leaves every stored ranking key as it was.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <chrono>
#include <cstdio>
#include <map>

#include "engine/prefs/PlayerPrefs.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/FakeHttpServer.h"
#include "ranking/InputNameSceneManager.h"
#include "ranking/ParseClient.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"
#include "support/GameSceneRig.h"

using engine::PlayerPrefs;
using ranking_testing::FakeHttpServer;
using ranking_testing::FakeReply;
using ranking_testing::FakeRequest;

namespace {

// Every key the exchange and its client write, with its value ("i:" ints, "s:" strings).
std::map<std::string, std::string> RankingKeys() {
  // Takes a snapshot to compare before and after a failed exchange. The unusual defaults mark
  // missing keys, so a key that was absent and is then written as 0 or as an empty string still
  // shows as a change. Both modes are covered, with all cMaxRanking rows of each cached list.
  std::map<std::string, std::string> out;
  auto i = [&](std::string_view k) {
    out[std::string(k)] = "i:" + std::to_string(PlayerPrefs::GetInt(k, -7));
  };
  auto s = [&](std::string_view k) {
    out[std::string(k)] = "s:" + PlayerPrefs::GetString(k, "<none>");
  };
  for (auto k : {PrefKeys::RANKING_SENDED_SCORE, PrefKeys::RANKING_TIME_LIMIT_SENDED_SCORE,
                 PrefKeys::RANKING_RESERVED_SENDING_SCORE,
                 PrefKeys::RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE, PrefKeys::TOP100_NUM,
                 PrefKeys::TOP100_TIME_LIMIT_NUM}) {
    i(k);
  }
  for (auto k : {PrefKeys::RANKING_NAME, PrefKeys::RANKING_WEEKLY_OBJ_ID,
                 PrefKeys::RANKING_WEEKLY_TIME_LIMIT_OBJ_ID, PrefKeys::PREV_RANKING_RECEIVE_TIME,
                 PrefKeys::PREV_TIME_LIMIT_RANKING_RECEIVE_TIME}) {
    s(k);
  }
  // The client's own keys belong here too: a failed request must not cost the installation its id
  // or its session.
  s(ParseClient::INSTALLATION_ID);
  s(ParseClient::SESSION_TOKEN);
  for (int n = 0; n < RankingSceneManager::cMaxRanking; ++n) {
    for (auto p : {PrefKeys::TOP100_NAME, PrefKeys::TOP100_OBJ_ID, PrefKeys::TOP100_TIME_LIMIT_NAME,
                   PrefKeys::TOP100_TIME_LIMIT_OBJ_ID}) {
      s(std::string(p) + std::to_string(n));
    }
    for (auto p : {PrefKeys::TOP100_SCORE, PrefKeys::TOP100_TIME_LIMIT_SCORE}) {
      i(std::string(p) + std::to_string(n));
    }
  }
  return out;
}

struct FaultCase {
  const char* name;
  // Given to each request alike, whether login, save or find; unused when stopped is set.
  FakeReply reply;
  bool stopped;  // no server at all on the port
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class RankingFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RankingFaultTest, GivesTheNoticeInTimeAndChangesNothingStored) {
  const FaultCase& c = GetParam();
  FakeHttpServer server([&](const FakeRequest&) { return c.reply; });
  const std::string url =
      c.stopped
          ? "http://127.0.0.1:" + std::to_string(ranking_testing::ClosedLoopbackPort()) + "/parse"
          : server.Url("/parse");
  game_test::GameSceneRig rig(/*tutorial_finished=*/true);
  ParseClient::Config config;
  config.serverUrl = url;
  config.applicationId = "quolix";
  auto& ranking = *RankingSceneManager::Instance();
  ranking.SetBackend(std::make_unique<ParseClient>(config));

  // An installation that has played before: logged in, a record, a cached list, a score queued.
  InputNameSceneManager::SetRankingName("Ada");
  PlayerPrefs::SetString(ParseClient::INSTALLATION_ID, "2f1c1a52-8e0b-4c51-9d0e-0c3c9a1e1111");
  // With a session and a record id already stored, the exchange can begin with the save itself,
  // with no login before it.
  PlayerPrefs::SetString(ParseClient::SESSION_TOKEN, "r:0123456789abcdef");
  RankingSceneManager::setRankingObjectId(false, "Rec0rd1D");
  RankingSceneManager::setSendedScore(false, 700);
  RankingSceneManager::setReservedSendingScore(false, 900);
  RankingSceneManager::setRankingNum(false, 1);
  RankingSceneManager::setTop100Name(false, 0, "Bo");
  RankingSceneManager::setTop100Score(false, 0, 1200);
  // Years in the past, so the interval is over and the opening does go to the server.
  RankingSceneManager::setPrevRankingReceiveTime(false, "2020,1,1,0,0,0");
  // Taken after all preparation and before Enter(), so a difference found later comes from the
  // exchange.
  const auto before = RankingKeys();

  ranking.Enter();
  const std::string failed = PN::Translate::TranslateManager::Instance().GetText("2100");
  auto* dialog = PN::Scene::CommonDialogManager::Instance();
  const auto start = std::chrono::steady_clock::now();
  double slowestFrameMs = 0;
  // The opening counts as over when the failure text is up and the screen has also reached show.
  while (!(dialog->Message() == failed && ranking.CurrState() == RankingSceneManager::show)) {
    // Two seconds of slack on top of the 15 s timeout. Real time is measured, because the timeout
    // does not follow the number of frames run; the short sleep below keeps the loop from
    // spinning.
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(17))
        << "no notice within the 15 s request timeout";
    const auto t0 = std::chrono::steady_clock::now();
    // Frame times are measured for the printed line alone; no check depends on them.
    rig.Frame();
    slowestFrameMs = std::max(
        slowestFrameMs,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fault %s: notice after %.2f s, slowest frame %.2f ms\n", c.name, seconds,
              slowestFrameMs);
  EXPECT_TRUE(dialog->xButton->activeSelf()) << "a notice the player closes";
  // Ten frames more, so that a write coming after the notice would also be caught by the
  // comparison.
  rig.Frames(10);
  EXPECT_EQ(RankingKeys(), before);
}

// The cases fail at different depths: no connection, a connection without an answer, a status of
// 200 with a body that is not JSON, and an error status. The silent one ends by the request
// timeout, so it takes far longer than a case that gets an answer.
INSTANTIATE_TEST_SUITE_P(
    Faults, RankingFaultTest,
    ::testing::Values(FaultCase{"BackendStopped", {}, true},
                      FaultCase{"AcceptsAndNeverAnswers", FakeReply::Silent(), false},
                      FaultCase{"AnswersGarbage", FakeReply::Json(200, "\x17garbage{{"), false},
                      FaultCase{"Answers500", FakeReply::Json(500, "Internal Server Error"),
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
