// The ranking exchange in the game's scene against an object store in memory: one opening
// of the ranking screen per case, from stored preferences to the requests made, the
// notice shown and what is stored afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/FakeRankingBackend.h"
#include "ranking/InputNameSceneManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankElementController.h"
#include "ranking/RankingSceneManager.h"
#include "support/GameSceneRig.h"

using engine::PlayerPrefs;
using ranking_testing::FakeRankingBackend;

namespace {

// Thursday of week 468; the receive times below are relative to it.
constexpr const char* cNow = "2026-12-24 12:00:00";
// The week an opening at cNow asks the store for. A record stored with cWeek - 1 therefore belongs
// to last week and must stay out of the fetched list. It has to change together with cNow, or the
// find expectations and the stored records no longer match.
constexpr int cWeek = 468;

// The local clock held at cNow for the life of a test, from before the scene is built.
struct FixedClock {
  // Parse gives an optional that is dereferenced unchecked, so cNow must stay a valid date and
  // time. The destructor hands the clock back to system time, so a held time does not leak into
  // the next test.
  FixedClock() { engine::Clock::SetFixedStart(*engine::Clock::Parse(cNow)); }
  ~FixedClock() { engine::Clock::UseSystemTime(); }
};

// Holds everything one test needs: the fixed clock, the built scene and the store that the fake
// backend answers from. The accessors look up the scene's singletons at each call instead of
// keeping pointers, so they depend on the scene in rig being alive.
class ExchangeRig {
 public:
  // Runs after all the members are built: Instance() needs the scene that rig has made, and the
  // backend needs an allocated store. The test keeps the same store, so it can prepare records and
  // errors before an opening and read the logged requests after it.
  ExchangeRig() { ranking().SetBackend(std::make_unique<FakeRankingBackend>(store)); }

  RankingSceneManager& ranking() { return *RankingSceneManager::Instance(); }
  InputNameSceneManager& nameEntry() { return *InputNameSceneManager::Instance(); }
  PN::Scene::CommonDialogManager& dialog() { return *PN::Scene::CommonDialogManager::Instance(); }

  // Opens the ranking screen and runs frames until the exchange has settled in show.
  void Open() {
    ranking().Enter();
    // The show state alone does not end the wait, because a request may still be on its way then;
    // both conditions must hold in the same frame. An exchange that never settles does not hang
    // the test: the loop gives up after 120 frames and the caller's check of the state reports it.
    for (int i = 0; i < 120 && !(ranking().CurrState() == RankingSceneManager::show &&
                                 ranking().Backend()->InFlight() == 0);
         ++i) {
      rig.Frame();
    }
    rig.Frames(2);
  }
  // The notice on screen, as its text id, or "" when the dialog shows no notice.
  std::string Notice() {
    if (dialog().Message().empty()) return "";  // never opened
    // A dialog with a message but no active close button is something else than a notice. This
    // text and the "other: " one below equal no expected id, so a failed comparison prints what
    // was really on screen.
    if (!dialog().xButton || !dialog().xButton->activeSelf()) return "not a notice";
    auto& texts = PN::Translate::TranslateManager::Instance();
    // The dialog keeps only the translated text, so the id is found by translating each candidate
    // and comparing. The first match wins, which means the three texts have to differ in the
    // language in use. A case that expects a new notice needs its id added here.
    for (const char* id : {"2100", "2103", "2104"}) {
      if (dialog().Message() == texts.GetText(id)) return id;
    }
    return "other: " + dialog().Message();
  }

  // The order of these members matters. They are built from top to bottom, so the clock is already
  // held when the scene is built and reads the time, and they are destroyed in reverse, so system
  // time returns only after the scene is gone.
  FixedClock clock;
  game_test::GameSceneRig rig{/*tutorial_finished=*/true};
  std::shared_ptr<FakeRankingBackend::State> store = std::make_shared<FakeRankingBackend::State>();
};

// Puts a record straight into the store, as if another player or an earlier opening had sent it.
// It does not go through the backend, so it does not count among the saves. A record already held
// under the same id is replaced as a whole.
void StoreRecord(FakeRankingBackend::State& s, const std::string& cls, const std::string& id,
                 const std::string& name, int score, int week) {
  s.records[cls][id] = {{"Name", name}, {"Score", score}, {"Week", week}};
}

// Writes the preferences an earlier fetch would have left: the count, then name, id and score for
// each index, with ids "c0", "c1" and so on. Entries keep the order given, sorted or not. The
// receive time is not touched, so a case that must show this cache without a fetch sets that time
// itself.
void CacheList(bool time_limit, std::vector<std::pair<std::string, int>> entries) {
  RankingSceneManager::setRankingNum(time_limit, static_cast<int>(entries.size()));
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    RankingSceneManager::setTop100Name(time_limit, i, entries[i].first);
    RankingSceneManager::setTop100ObjID(time_limit, i, "c" + std::to_string(i));
    RankingSceneManager::setTop100Score(time_limit, i, entries[i].second);
  }
}

// One opening of the screen with its preparation and its expected outcome. The before step runs
// when the scene is already built, so it may call the scene managers as well as set preferences;
// the after step runs while that scene is still alive.
struct ExchangeCase {
  const char* name;
  bool timeLimit;
  // Preferences and the store before the opening (a ranking name is stored unless unset).
  std::function<void(FakeRankingBackend::State&)> before;
  // Requests are counted when made, whether or not they succeed: a case whose save fails still
  // expects one save.
  int saves, finds;    // requests of the one opening
  std::string notice;  // text id of the notice left on screen, "" for none
  // What is stored and shown afterwards.
  std::function<void(ExchangeRig&)> after;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in its messages;
// without it a struct holding std::function members would be shown as raw bytes.
void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

class RankingExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(RankingExchangeTest, OneOpeningOfTheRankingScreen) {
  const ExchangeCase& c = GetParam();
  ExchangeRig x;
  x.rig.flow().SetIsTimeLimit(c.timeLimit);
  // With a name stored, the exchange does not stop to open name entry. This comes before the
  // case's own preparation, so a case can still replace the name.
  InputNameSceneManager::SetRankingName("Ada");
  c.before(*x.store);
  x.Open();
  EXPECT_EQ(static_cast<int>(x.store->saves.size()), c.saves);
  EXPECT_EQ(static_cast<int>(x.store->finds.size()), c.finds);
  EXPECT_EQ(x.Notice(), c.notice);
  // Failed requests end in show as well, so this holds for every case; the notice and the request
  // counts tell the outcomes apart.
  EXPECT_EQ(x.ranking().CurrState(), RankingSceneManager::show);
  c.after(x);
}

// The store classes of the normal and the time-limit mode. Each mode sends to and fetches from its
// own class.
const std::string cNT = "WeeklyHighScore", cTL = "WeeklyHighScoreTimeLimit";

// A case's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores. A case that stores no receive time for its mode is due for an exchange; one that
// must ask nothing stores a time that makes the interval 10800 seconds or less.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingExchangeTest,
    ::testing::Values(
        ExchangeCase{
            "QueuedScoreIsSentIntoANewRecordThenTheWeekIsFetched", false,
            [](auto& s) {
              // The save comes first, so the player's own 900 is already in the store when the
              // week is fetched. The answer holds Bo with 1200 at index 0 and Ada with 900 at
              // index 1. Cy's 5000 would lead the list but carries last week's number, so the
              // count is 2.
              RankingSceneManager::setReservedSendingScore(false, 900);
              StoreRecord(s, cNT, "other", "Bo", 1200, cWeek);
              StoreRecord(s, cNT, "old", "Cy", 5000, cWeek - 1);
            },
            1, 1, "2103",
            [](ExchangeRig& x) {
              const auto& save = x.store->saves.at(0);
              EXPECT_EQ(save.className, cNT);
              // An empty object id asks the store to create a record. The id it answers with,
              // "id1", is kept in the preferences, so that later sends update this record instead
              // of adding another.
              EXPECT_EQ(save.objectId, "");
              EXPECT_EQ(save.fields,
                        (nlohmann::json{{"Name", "Ada"}, {"Score", 900}, {"Week", cWeek}}));
              const auto& find = x.store->finds.at(0);
              EXPECT_EQ(find.where, (nlohmann::json{{"Week", cWeek}}));
              EXPECT_EQ(find.order, "-Score");
              EXPECT_EQ(find.limit, 100);
              EXPECT_EQ(RankingSceneManager::getRankingObjectId(false), "id1");
              EXPECT_EQ(RankingSceneManager::getSendedScore(false), 900);
              // A successful save moves the score: 900 becomes the sent score and the queue
              // returns to 0, which stands for nothing queued.
              EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), 0);
              EXPECT_EQ(PlayerPrefs::GetInt("top100Num"), 2);
              EXPECT_EQ(PlayerPrefs::GetString("top100Name0"), "Bo");
              EXPECT_EQ(PlayerPrefs::GetInt("top100Score0"), 1200);
              EXPECT_EQ(PlayerPrefs::GetString("top100ObjID1"), "id1");
              // The time is stored as comma-separated numbers without leading zeros, here the held
              // cNow. The interval check reads the same form back.
              EXPECT_EQ(PlayerPrefs::GetString("prevRankingReceiveTime"), "2026,12,24,12,0,0");
            }},
        ExchangeCase{"NothingQueuedFetchesAtOnce", false, [](auto&) {}, 0, 1, "2103",
                     [](ExchangeRig&) { EXPECT_EQ(PlayerPrefs::GetInt("top100Num"), 0); }},
        ExchangeCase{"AfterAWeekChangeTheSendUpdatesTheSameRecordWithTheNewWeek", false,
                     [](auto& s) {
                       StoreRecord(s, cNT, "mine", "Ada", 3000, cWeek - 1);
                       RankingSceneManager::setRankingObjectId(false, "mine");
                       RankingSceneManager::setSendedScore(false, 3000);
                       RankingSceneManager::setReservedSendingScore(false, 2000);
                       auto& r = *RankingSceneManager::Instance();
                       // Clearing removes the sent 3000 and the queued 2000, either of which would
                       // beat 40, but leaves the object id alone. That id makes the save an
                       // update: "mine" goes from 3000 in the old week to 40 in the new one, and
                       // no second record appears.
                       r.ClearSendedScore();
                       r.ClearReservedSendedScore();
                       r.SetScore(false, 40);  // the new week's first score counts whatever it is
                     },
                     1, 1, "2103",
                     [](ExchangeRig& x) {
                       EXPECT_EQ(x.store->saves.at(0).objectId, "mine");
                       EXPECT_EQ(x.store->records[cNT]["mine"]["Week"], cWeek);
                       EXPECT_EQ(x.store->records[cNT]["mine"]["Score"], 40);
                       EXPECT_EQ(x.store->records[cNT].size(), 1u);
                       EXPECT_EQ(RankingSceneManager::getRankingObjectId(false), "mine");
                     }},
        ExchangeCase{"ASaveErrorKeepsTheQueuedScoreAndSkipsTheFetch", false,
                     [](auto& s) {
                       RankingSceneManager::setReservedSendingScore(false, 900);
                       RankingSceneManager::setSendedScore(false, 700);
                       CacheList(false, {{"Bo", 1200}});
                       // Four hours before cNow, so a fetch is due by the interval. That no find
                       // is made is then the work of the failed save alone. The time also has to
                       // stay as it is, so that the next opening tries again.
                       PlayerPrefs::SetString("prevRankingReceiveTime", "2026,12,24,8,0,0");
                       s.saveError = BackendError{"network", "Couldn't connect to server"};
                     },
                     1, 0, "2100",
                     [](ExchangeRig& x) {
                       EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), 900);
                       EXPECT_EQ(RankingSceneManager::getSendedScore(false), 700);
                       EXPECT_EQ(RankingSceneManager::getRankingObjectId(false), "");
                       EXPECT_EQ(PlayerPrefs::GetString("prevRankingReceiveTime"),
                                 "2026,12,24,8,0,0");
                       ASSERT_EQ(x.ranking().RankingDatas().size(), 1u) << "the cached list stays";
                     }},
        ExchangeCase{
            "TheQueuedScoreGoesWithItsGamesRecordWhichIsThenLetGo", false,
            [](auto&) { RankingSceneManager::Instance()->SetScore(false, 900, "UVhSAQ=="); }, 1, 1,
            "2103",
            [](ExchangeRig& x) {
              // The fields are compared as a whole object, so a missing or an extra one fails.
              // "Record" is there because the score was queued with one; the first case queues a
              // score without a record, and its save has no such field.
              EXPECT_EQ(
                  x.store->saves.at(0).fields,
                  (nlohmann::json{
                      {"Name", "Ada"}, {"Score", 900}, {"Week", cWeek}, {"Record", "UVhSAQ=="}}));
              EXPECT_EQ(RankingSceneManager::getReservedRecord(false), "");
              EXPECT_EQ(RankingSceneManager::getSendedScore(false), 900);
            }},
        ExchangeCase{"AScoreTheServerRefusesShowsWhyAndKeepsTheScoreAndItsRecord", false,
                     [](auto& s) {
                       RankingSceneManager::setSendedScore(false, 300);
                       RankingSceneManager::Instance()->SetScore(false, 900, "UVhSAQ==");
                       RankingSceneManager::setRankingObjectId(false, "mine");
                       // Code "142" is a refusal of the score itself and leads to notice 2104,
                       // where a network error gives 2100. The score still stays queued with its
                       // record, and neither the sent 300 nor the object id changes.
                       s.saveError = BackendError{"142", "the replay scores 800, not 900"};
                     },
                     1, 0, "2104",
                     [](ExchangeRig&) {
                       EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), 900);
                       EXPECT_EQ(RankingSceneManager::getReservedRecord(false), "UVhSAQ==")
                           << "kept, to be sent again";
                       EXPECT_EQ(RankingSceneManager::getSendedScore(false), 300);
                       EXPECT_EQ(RankingSceneManager::getRankingObjectId(false), "mine");
                     }},
        ExchangeCase{"AServerTooBusyToCheckAScoreReadsAsOneNotReached", true,
                     [](auto& s) {
                       RankingSceneManager::Instance()->SetScore(true, 450, "UVhSAQ==");
                       // Code "155" also comes from the server, but it does not judge the score,
                       // so the player gets the same notice as for a lost connection. The score
                       // and its record wait for the next opening.
                       s.saveError = BackendError{"155", "too many scores are being checked"};
                     },
                     1, 0, "2100",
                     [](ExchangeRig&) {
                       EXPECT_EQ(RankingSceneManager::getReservedSendingScore(true), 450);
                       EXPECT_EQ(RankingSceneManager::getReservedRecord(true), "UVhSAQ==");
                     }},
        ExchangeCase{"AFetchErrorKeepsTheCacheAndTheReceiveTime", true,
                     [](auto& s) {
                       CacheList(true, {{"Bo", 1200}, {"Cy", 800}});
                       // Old enough for a fetch to be due. After the failure both this time and
                       // the two cached entries must be unchanged: a new time here would hold back
                       // the next attempt for the whole interval, with nothing received.
                       PlayerPrefs::SetString("prevTimeLimitRankingReceiveTime",
                                              "2026,12,24,8,0,0");
                       s.findError = BackendError{"http-500", "HTTP status 500"};
                     },
                     0, 1, "2100",
                     [](ExchangeRig& x) {
                       EXPECT_EQ(PlayerPrefs::GetInt("top100TimeLimitNum"), 2);
                       EXPECT_EQ(PlayerPrefs::GetString("prevTimeLimitRankingReceiveTime"),
                                 "2026,12,24,8,0,0");
                       EXPECT_EQ(x.ranking().RankingDatas().size(), 2u);
                     }},
        ExchangeCase{"WithinTheIntervalNothingIsAskedAndTheCacheIsShown", false,
                     [](auto&) {
                       // The interval holds back sending as well as fetching. The last fetch was
                       // at 11:00, 3600 seconds ago and less than 10800, so the queued 900 is
                       // neither sent nor lost.
                       RankingSceneManager::setReservedSendingScore(false, 900);
                       // Cached in the wrong order on purpose: the list shown has to come from
                       // sorting by score, which puts Bo's 1200 before Cy's 800.
                       CacheList(false, {{"Cy", 800}, {"Bo", 1200}});
                       PlayerPrefs::SetString("prevRankingReceiveTime", "2026,12,24,11,0,0");
                     },
                     0, 0, "",
                     [](ExchangeRig& x) {
                       ASSERT_EQ(x.ranking().RankingDatas().size(), 2u);
                       EXPECT_EQ(x.ranking().RankingDatas()[0].Name, "Bo")
                           << "sorted, highest first";
                       EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), 900);
                     }},
        ExchangeCase{
            "OneSecondPastTheIntervalFetches", false,
            [](auto&) { PlayerPrefs::SetString("prevRankingReceiveTime", "2026,12,24,8,59,59"); },
            0, 1, "2103", [](ExchangeRig&) {}},
        ExchangeCase{
            "AClockSetBackBeforeTheLastFetchAsksNothing", false,
            [](auto&) { PlayerPrefs::SetString("prevRankingReceiveTime", "2026,12,25,12,0,0"); }, 0,
            0, "", [](ExchangeRig&) {}},
        ExchangeCase{"AShorterFetchLeavesOlderCacheKeysUnread", false,
                     [](auto& s) {
                       // The fetch returns three records and overwrites indices 0 to 2, while D
                       // and E stay in the preferences at 3 and 4. Only the stored count of 3
                       // keeps them off the screen, so whoever reads the cache must go by the
                       // count and not by which keys exist.
                       CacheList(false, {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}});
                       StoreRecord(s, cNT, "x", "X", 30, cWeek);
                       StoreRecord(s, cNT, "y", "Y", 20, cWeek);
                       StoreRecord(s, cNT, "z", "Z", 10, cWeek);
                     },
                     0, 1, "2103",
                     [](ExchangeRig& x) {
                       EXPECT_EQ(PlayerPrefs::GetInt("top100Num"), 3);
                       EXPECT_EQ(PlayerPrefs::GetString("top100Name2"), "Z");
                       EXPECT_EQ(PlayerPrefs::GetString("top100Name3"), "D") << "left, never read";
                       EXPECT_EQ(x.ranking().RankingDatas().size(), 3u);
                     }},
        ExchangeCase{"ACachedCountOver100ReadsOnly100", false,
                     [](auto&) {
                       std::vector<std::pair<std::string, int>> many;
                       for (int i = 0; i < 100; ++i)
                         many.push_back({"p" + std::to_string(i), 1000 - i});
                       CacheList(false, many);
                       // Must follow CacheList, which writes the true count of 100. Indices 100 to
                       // 149 have no entries, so a reader that trusted the 150 would show blank
                       // rows. The receive time set next prevents a fetch that would replace the
                       // count.
                       PlayerPrefs::SetInt("top100Num", 150);
                       PlayerPrefs::SetString("prevRankingReceiveTime", "2026,12,24,11,0,0");
                     },
                     0, 0, "",
                     [](ExchangeRig& x) { EXPECT_EQ(x.ranking().RankingDatas().size(), 100u); }},
        ExchangeCase{"TimeLimitModeUsesItsOwnClassAndKeys", true,
                     [](auto& s) {
                       // Both modes have a score queued, but only the mode being opened is
                       // exchanged: 450 goes out and the normal mode's 999 stays. The normal
                       // record of 5000 lies in the other class, so the fetched list holds just
                       // the player's own entry.
                       RankingSceneManager::setReservedSendingScore(true, 450);
                       RankingSceneManager::setReservedSendingScore(false, 999);
                       StoreRecord(s, cNT, "n", "Normal", 5000, cWeek);
                     },
                     1, 1, "2103",
                     [](ExchangeRig& x) {
                       EXPECT_EQ(x.store->saves.at(0).className, cTL);
                       EXPECT_EQ(x.store->finds.at(0).className, cTL);
                       EXPECT_EQ(RankingSceneManager::getRankingObjectId(true), "id1");
                       EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), 999);
                       EXPECT_EQ(PlayerPrefs::GetInt("top100TimeLimitNum"), 1);
                       EXPECT_EQ(PlayerPrefs::GetInt("top100Num"), 0);
                       EXPECT_NE(PlayerPrefs::GetString("prevTimeLimitRankingReceiveTime", ""), "");
                       EXPECT_EQ(PlayerPrefs::GetString("prevRankingReceiveTime", ""), "");
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The interval against the clock read at the very moment (no frame runs between setting the
// clock and asking): strictly more than the span since the last fetch.
TEST(RankingIntervalTest, StrictlyMoreThanTheSpanSinceTheLastFetch) {
  ExchangeRig x;
  const struct {
    const char* stored;
    bool due;
  } cases[] = {
      {"2026,12,24,9,0,0", false},   // exactly 10800 s ago
      {"2026,12,24,8,59,59", true},  // 10801 s ago
      {"2026,12,24,11,0,0", false},  // an hour ago
      {"2026,12,25,12,0,0", false},  // a clock set back: a negative interval
      {"1970,1,1,0,0,0", true},      // never
      {"yesterday", true},           // damaged text counts as never
  };
  for (const auto& c : cases) {
    PlayerPrefs::SetString("prevRankingReceiveTime", c.stored);
    // Set anew for each row, so that the difference is exact to the second: from 9:00:00 to
    // 12:00:00 is 10800 seconds and not yet due, from 8:59:59 it is 10801 and due.
    engine::Clock::SetFixedStart(*engine::Clock::Parse(cNow));
    EXPECT_EQ(x.ranking().IsReceiveRankingTime(false), c.due) << c.stored;
    EXPECT_TRUE(x.ranking().IsReceiveRankingTime(true)) << "the other mode has its own time";
  }
}

TEST(RankingNameEntryTest, FirstOpeningAsksForANameThenSendsWithIt) {
  ExchangeRig x;
  RankingSceneManager::setReservedSendingScore(false, 640);
  // No ranking name is stored here, so the exchange halts in the send state with name entry open.
  // Enter is called directly because Open would wait for show, which cannot come before a name is
  // confirmed.
  x.ranking().Enter();
  x.rig.Frames(30);
  EXPECT_EQ(x.ranking().CurrState(), RankingSceneManager::send) << "waits for the name";
  EXPECT_TRUE(x.store->saves.empty());
  ASSERT_TRUE(x.nameEntry().confirmButton);
  EXPECT_FALSE(x.nameEntry().confirmButton->interactable) << "an empty field cannot confirm";
  EXPECT_TRUE(x.nameEntry().inputField->isFocused()) << "the field takes the typing at once";
  x.nameEntry().inputField->SetText("은하");
  EXPECT_TRUE(x.nameEntry().confirmButton->interactable);
  x.nameEntry().inputField->SetText("");
  EXPECT_FALSE(x.nameEntry().confirmButton->interactable);
  x.nameEntry().inputField->SetText("  ");
  EXPECT_TRUE(x.nameEntry().confirmButton->interactable) << "a name of blanks is a name";
  x.nameEntry().inputField->SetText("은하");
  // Confirm stores the name and runs the waiting action within the call; the callback is gone
  // before another frame has run. The frames after it give the save, and the fetch that follows
  // it, time to be answered.
  x.nameEntry().Confirm();
  EXPECT_FALSE(x.nameEntry().HasConfirmCallback()) << "the action runs once";
  for (int i = 0; i < 60; ++i) x.rig.Frame();
  ASSERT_EQ(x.store->saves.size(), 1u);
  EXPECT_EQ(x.store->saves[0].fields["Name"], "은하") << "stored before the action ran";
  EXPECT_EQ(InputNameSceneManager::RankingName(), "은하");
  EXPECT_EQ(x.store->finds.size(), 1u);
}

// A name that draws like another (zero-width characters) or turns its row around (bidi
// overrides) is refused in the field, with the reason in the player's language, and is
// never sent; taking the character out makes the name good again.
TEST(RankingNameEntryTest, ANameWithInvisibleOrDirectionCharactersIsRefusedWithItsReason) {
  ExchangeRig x;
  RankingSceneManager::setReservedSendingScore(false, 640);
  x.ranking().Enter();
  x.rig.Frames(30);
  auto& entry = x.nameEntry();
  ASSERT_TRUE(entry.refusedText);
  EXPECT_FALSE(entry.refusedText->gameObject()->activeSelf());
  const std::string reason = PN::Translate::TranslateManager::Instance().GetText("2205");
  // An empty translation would let the comparison of the texts below pass without any reason being
  // shown.
  ASSERT_FALSE(reason.empty());
  // The refused characters stand in the middle, at the start and at the end, so a check of only
  // one place in the name would not pass.
  for (const char* name : {"a\u200Bb\u200Bc", "abc\u202Edef", "\uFEFFAda", "Ada\u2028"}) {
    entry.inputField->SetText(name);
    EXPECT_FALSE(entry.confirmButton->interactable) << name;
    EXPECT_TRUE(entry.refusedText->gameObject()->activeSelf()) << name;
    EXPECT_EQ(entry.refusedText->text, reason) << name;
    // Called directly, past the disabled button, so Confirm itself has to refuse the name. The
    // callback must survive each refusal, because the corrected name below is sent through that
    // same callback.
    entry.Confirm();
    EXPECT_TRUE(entry.HasConfirmCallback()) << "a refused name runs no action";
  }
  entry.inputField->SetText("abc");
  EXPECT_TRUE(entry.confirmButton->interactable);
  EXPECT_FALSE(entry.refusedText->gameObject()->activeSelf());
  entry.Confirm();
  for (int i = 0; i < 60; ++i) x.rig.Frame();
  ASSERT_EQ(x.store->saves.size(), 1u);
  EXPECT_EQ(x.store->saves[0].fields["Name"], "abc");
}

// A name stored before the rule (here with a right-to-left override) would be refused by
// the backend at every send: the ranking asks for a name again instead of sending it.
TEST(RankingNameEntryTest, AStoredNameTheRankingRefusesIsAskedForAgain) {
  ExchangeRig x;
  // A stored name normally lets the exchange go on without asking. This one breaks the name rule
  // and has to be treated as if none were stored, so the queued score waits and no save is made.
  InputNameSceneManager::SetRankingName("Ada\u202E");
  RankingSceneManager::setReservedSendingScore(false, 640);
  x.ranking().Enter();
  x.rig.Frames(30);
  EXPECT_TRUE(x.nameEntry().HasConfirmCallback()) << "name entry is open";
  EXPECT_TRUE(x.store->saves.empty());
}

TEST(RankingNameEntryTest, ClosingNameEntryWithoutConfirmingSendsNothingUntilTheNextOpening) {
  ExchangeRig x;
  RankingSceneManager::setReservedSendingScore(false, 640);
  x.ranking().Enter();
  x.rig.Frames(30);
  // Closing name entry is not an answer: the callback stays set and the ranking remains in send,
  // with nothing sent. Only closing the ranking screen itself brings the state back to idle.
  x.nameEntry().Exit();
  x.rig.Frames(60);
  EXPECT_EQ(x.ranking().CurrState(), RankingSceneManager::send);
  EXPECT_TRUE(x.nameEntry().HasConfirmCallback());
  EXPECT_TRUE(x.store->saves.empty());
  x.ranking().Exit();
  x.rig.Frames(30);
  EXPECT_EQ(x.ranking().CurrState(), RankingSceneManager::idle);
  EXPECT_TRUE(x.store->saves.empty());
}

TEST(RankingScreenTest, RowsShowRankNameAndScoreAndTheRestAreHidden) {
  ExchangeRig x;
  CacheList(false, {{"Bo", 300}, {"Ada", 500}, {"Cy", 300}});
  // Half an hour before cNow, well inside the interval, so the rows come from the cache and no
  // fetch replaces it.
  PlayerPrefs::SetString("prevRankingReceiveTime", "2026,12,24,11,30,0");
  x.Open();
  const auto& rows = x.ranking().RankElements();
  // The screen has 100 row objects however many entries there are. Three are filled and active
  // here, and the other 97 are switched off.
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0]->rankText->text, "1.");
  EXPECT_EQ(rows[0]->nameText->text, "Ada");
  EXPECT_EQ(rows[0]->scoreText->text, "500");
  EXPECT_EQ(rows[1]->rankText->text, "2.");
  EXPECT_EQ(rows[2]->rankText->text, "3.") << "equal scores get consecutive ranks";
  EXPECT_EQ(rows[2]->scoreText->text, "300");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(rows[i]->gameObject()->activeSelf()) << i;
  for (int i = 3; i < 100; ++i) EXPECT_FALSE(rows[i]->gameObject()->activeSelf()) << i;
  // The height of the list's root has to follow what its layout group needs for the rows at this
  // moment, not a fixed size.
  EXPECT_FLOAT_EQ(
      x.ranking().elementRoot->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.y,
      x.ranking().elementRoot->MinimumHeight());
}

TEST(RankingScreenTest, ClosedWhileAFetchIsOnItsWayTheAnswerStillLands) {
  ExchangeRig x;
  // The delayed answer keeps the fetch on its way when the screen is closed five frames after
  // opening. Open cannot be used here, since it waits until nothing is in flight.
  x.store->answerAfterPolls = 20;
  StoreRecord(*x.store, "WeeklyHighScore", "a", "Late", 10, cWeek);
  InputNameSceneManager::SetRankingName("Ada");
  x.ranking().Enter();
  x.rig.Frames(5);
  x.ranking().Exit();
  x.rig.Frames(60);
  EXPECT_EQ(PlayerPrefs::GetInt("top100Num"), 1);
  EXPECT_EQ(x.ranking().CurrState(), RankingSceneManager::show)
      << "the callback's state runs once while hidden";
}

// The ranking opens from the result and from the title by their buttons, over the screen
// it was opened from, and shows the mode last played; closing it leaves that screen as it was.
TEST(RankingScreenTest, TheResultAndTheTitleOpenItWithTheModeLastPlayed) {
  ExchangeRig x;
  InputNameSceneManager::SetRankingName("Ada");
  StoreRecord(*x.store, "WeeklyHighScore", "a", "Bo", 1200, cWeek);
  StoreRecord(*x.store, "WeeklyHighScoreTimeLimit", "b", "Cy", 700, cWeek);
  // The screen counts as shown when its slide-in has finished and the controller is idle again.
  // The pointer is tested first, so a missing scene object reads as not shown.
  auto shown = [&x] {
    auto* slide = x.ranking().sceneObj.Get();
    return slide && slide->IsStateIdle() && slide->IsFinishSlideIn();
  };
  auto settled = [&x] {
    return x.ranking().CurrState() == RankingSceneManager::show &&
           x.ranking().Backend()->InFlight() == 0;
  };

  // A normal game to its end, the offers to go back declined.
  x.rig.board().SetSaveData("11,13,17,19,23,29,31,37,41,");
  ASSERT_TRUE(x.rig.Until(
      [] {
        auto* offer = PN::Scene::ProgressBarCommonDialog::Instance()->sceneObj.Get();
        return offer->IsStateIdle() && offer->IsFinishSlideIn();
      },
      5));
  ASSERT_TRUE(x.rig.Click("TimedNoButton"));
  ASSERT_TRUE(x.rig.UntilState(GameSceneManager::eStateResult, 5));
  x.rig.Seconds(1);

  ASSERT_TRUE(x.rig.Click("ResultRankingButton"));
  ASSERT_TRUE(x.rig.Until([&] { return shown() && settled(); }, 5));
  EXPECT_EQ(x.ranking().modeText->text,
            PN::Translate::TranslateManager::Instance().GetText("1405"));
  ASSERT_EQ(x.ranking().RankingDatas().size(), 1u);
  EXPECT_EQ(x.ranking().RankingDatas()[0].Name, "Bo");
  // The result of this click is deliberately not asserted: the button lies beneath the ranking,
  // and what matters is that the game is still in the result state half a second later.
  x.rig.Click("TryAgainButton");
  x.rig.Seconds(0.5);
  EXPECT_EQ(x.rig.flow().State(), GameSceneManager::eStateResult)
      << "the result below takes no presses";
  x.rig.Seconds(1);  // the notice of the fetch, closed
  // The notice lies over the ranking, so it has to be closed before the ranking's own close button
  // is pressed.
  ASSERT_TRUE(x.rig.Click("DialogCloseButton"));
  x.rig.Seconds(1);
  ASSERT_TRUE(x.rig.Click("RankingCloseButton"));
  ASSERT_TRUE(x.rig.Until(
      [&] {
        return x.ranking().CurrState() == RankingSceneManager::idle &&
               x.ranking().sceneObj->IsFinishSlideOut();
      },
      3));
  EXPECT_EQ(x.rig.flow().State(), GameSceneManager::eStateResult);

  // A time-limit game was the last one played: the title's button shows its list.
  x.rig.flow().SetIsTimeLimit(true);
  x.rig.Seconds(1);
  ASSERT_TRUE(x.rig.Click("ResultTitleButton"));
  ASSERT_TRUE(x.rig.UntilState(GameSceneManager::eStateTitle, 5));
  x.rig.Seconds(1);
  ASSERT_TRUE(x.rig.Click("TitleRankingButton"));
  ASSERT_TRUE(x.rig.Until([&] { return shown() && settled(); }, 5));
  EXPECT_EQ(x.ranking().modeText->text,
            PN::Translate::TranslateManager::Instance().GetText("1406"));
  ASSERT_EQ(x.ranking().RankingDatas().size(), 1u);
  EXPECT_EQ(x.ranking().RankingDatas()[0].Name, "Cy");
  // One fetch for each mode. The normal list was received moments ago, but that does not hold back
  // the time-limit list, which has a receive time of its own.
  EXPECT_EQ(x.store->finds.size(), 2u);
  EXPECT_EQ(x.rig.flow().State(), GameSceneManager::eStateTitle);
}

}  // namespace

// Seed tickets: one kept ready for the next game, asked for while a network is there; a game
// that takes it leaves none kept, and the next is asked for at once.
TEST(RankingSeedTicketTest, OneTicketIsKeptReadyAndEachNewGameTakesIt) {
  ExchangeRig x;
  int issued = 0;
  // Issues "tk1", "tk2" and so on, with seeds counting down from 12345678901234567890. That is
  // above the largest signed 64-bit number, 9223372036854775807, so the seed travels as text and
  // has to be read as unsigned. The first ticket's seed ends in 889.
  x.store->functions["newGameTicket"] = [&issued](const nlohmann::json&) {
    ++issued;
    return nlohmann::json{{"ticket", "tk" + std::to_string(issued)},
                          {"seed", std::to_string(12345678901234567890ULL - issued)}};
  };
  auto& r = x.ranking();
  EXPECT_FALSE(r.TakeSeedTicket()) << "off unless the application turns tickets on";
  EXPECT_TRUE(x.store->calls.empty());
  r.useSeedTickets = true;
  r.RefillSeedTicket();
  r.RefillSeedTicket();  // one on its way already
  x.rig.Frames(10);
  ASSERT_EQ(x.store->calls.size(), 1u);
  EXPECT_EQ(x.store->calls[0].name, "newGameTicket");
  EXPECT_EQ(x.store->calls[0].params, nlohmann::json::object());
  // Taking a ticket returns the kept one, removes it from the preferences and starts the request
  // for the next. The check that none is stored runs before any frame, so the next answer cannot
  // have arrived yet.
  const auto first = r.TakeSeedTicket();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, "tk1");
  EXPECT_EQ(first->seed, 12345678901234567889ULL);
  EXPECT_FALSE(RankingSceneManager::StoredSeedTicket()) << "a ticket serves one game";
  x.rig.Frames(10);
  ASSERT_EQ(x.store->calls.size(), 2u) << "the next asked for at once";
  const auto second = r.TakeSeedTicket();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id, "tk2");
}

TEST(RankingSeedTicketTest, NoTicketWithoutANetworkOrFromAnAnswerThatHoldsNone) {
  ExchangeRig x;
  auto& r = x.ranking();
  r.useSeedTickets = true;
  x.rig.platform().SetNetworkReachableOverride(false);
  r.RefillSeedTicket();
  x.rig.Frames(10);
  EXPECT_TRUE(x.store->calls.empty()) << "offline, nothing is asked";
  // Back online, so that from here on a missing ticket is due to the answer and not to the
  // network.
  x.rig.platform().SetNetworkReachableOverride(true);
  // Each answer must be dropped whole, with no half-filled ticket kept. The last object has a good
  // seed and an id of plain letters, so its length of 65 is the only thing against it; the final
  // answer is not an object at all.
  const nlohmann::json answers[] = {
      {{"ticket", "tk1"}},                   // no seed
      {{"ticket", "tk1"}, {"seed", "12x"}},  // a seed that is no number
      {{"ticket", "tk1"}, {"seed", "-5"}},   // nor a 64-bit one
      {{"ticket", "../x"}, {"seed", "5"}},   // an id that would not go back as it came
      {{"ticket", std::string(65, 'a')}, {"seed", "5"}},
      nlohmann::json::array(),
  };
  for (const auto& answer : answers) {
    x.store->functions["newGameTicket"] = [answer](const nlohmann::json&) { return answer; };
    r.RefillSeedTicket();
    x.rig.Frames(10);
    EXPECT_FALSE(RankingSceneManager::StoredSeedTicket()) << answer.dump();
    EXPECT_FALSE(r.TakeSeedTicket()) << answer.dump();
    // Lets a request started by the take above finish. Otherwise the next round's refill could
    // find one still on its way and ask nothing itself.
    x.rig.Frames(10);
  }
  x.store->callError = BackendError{"network", "Couldn't connect to server"};
  r.RefillSeedTicket();
  x.rig.Frames(10);
  // The take returns empty at once instead of waiting for a ticket, so a game can start without
  // one.
  EXPECT_FALSE(r.TakeSeedTicket()) << "a failed ask leaves the game to seed itself";
}
