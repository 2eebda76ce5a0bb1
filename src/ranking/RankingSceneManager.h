// The weekly online ranking of both modes: queues the week's best score for sending,
// sends it into the installation's one record per mode (created once, then updated in
// place), fetches the week's top 100 at most once per receive interval, keeps the last
// list in the preferences, and shows it on the ranking screen, a slide-in panel of 100
// rows in a scroll view. While the screen is open a small state machine runs send,
// receive and show once each, with the loading and notice dialogs on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "pn/scene/SingletonBehaviour.h"
#include "ranking/RankingBackend.h"
#include "ranking/RankingData.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace engine
namespace PN::Scene {
class SlideInSceneObjController;
}
class RankElementController;

class RankingSceneManager : public PN::Scene::SingletonBehaviour<RankingSceneManager> {
 public:
  enum EState : int { idle = 0, send = 1, receive = 2, show = 3 };
  static constexpr int cMaxRanking = 100;
  static constexpr int cDefaultReceiveSpan = 10800;  // seconds
  // The server's code for a save it refuses (Parse's VALIDATION_ERROR): a score whose game's
  // replay does not bear it out.
  static constexpr std::string_view cRefusedScoreCode = "142";

  // What the exchange reads of the game flow, wired by the scene (the flow sits above
  // the ranking): the current mode, the current week id and the receive interval in
  // seconds.
  std::function<bool()> isTimeLimit;
  std::function<int()> weekId;
  std::function<int()> receiveSpan;

  // Scene settings.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;
  engine::Ref<engine::VerticalLayoutGroup> elementRoot;  // the rows' container
  engine::Template rankElementPrehab;                    // one row
  engine::Ref<engine::GameObject> emptyObj;              // shown while the list is empty
  engine::Ref<engine::Text> modeText;                    // the mode of the list shown
  engine::Ref<engine::Text> noteText;                    // "2004", with the interval's hours

  // Queues `score` for sending when it beats the score sent and the score queued this week,
  // with the record of its game (base64; sent with the score, for the server to re-play).
  void SetScore(bool is_time_limit, int score, const std::string& record_base64 = {});
  // The sent scores (resp. the queued scores) of both modes back to 0: a new week.
  void ClearSendedScore();
  void ClearReservedSendedScore();
  // Whether the receive interval has passed for the mode since its last fetch.
  bool IsReceiveRankingTime(bool is_time_limit) const;

  // A seed for one game, handed out by the server on a single-use ticket.
  struct SeedTicket {
    std::string id;
    std::uint64_t seed = 0;
  };
  // Whether new games take the server's seeds (the application decides: a window, or a run
  // given its backend); off, no ticket is asked for.
  bool useSeedTickets = false;
  // The ticket kept ready, for the game about to start (it is used up); a new one is asked
  // for then. None when there is none (offline, or not asked for yet): the game seeds itself.
  std::optional<SeedTicket> TakeSeedTicket();
  // Asks the server for a ticket when none is kept or on its way and a network is there.
  void RefillSeedTicket();

  // The ranking screen's buttons.
  void Enter();
  void Exit();
  // Rebuilds the rows from rankingDatas.
  void setupRankElements();

  // The backend the exchange uses; by default the game's client with the settings'
  // server, made at the first request.
  void SetBackend(std::unique_ptr<RankingBackend> backend) { backend_ = std::move(backend); }
  RankingBackend* Backend();

  static int getSendedScore(bool is_time_limit);
  static void setSendedScore(bool is_time_limit, int score);
  // 0 when nothing waits to be sent.
  static int getReservedSendingScore(bool is_time_limit);
  static void setReservedSendingScore(bool is_time_limit, int score);
  static std::string getRankingObjectId(bool is_time_limit);
  static void setRankingObjectId(bool is_time_limit, const std::string& object_id);
  // The cached count, at most cMaxRanking.
  static int getRankingNum(bool is_time_limit);
  static void setRankingNum(bool is_time_limit, int num);
  static std::string getTop100Name(bool is_time_limit, int index);
  static void setTop100Name(bool is_time_limit, int index, const std::string& name);
  static std::string getTop100ObjID(bool is_time_limit, int index);
  static void setTop100ObjID(bool is_time_limit, int index, const std::string& object_id);
  static int getTop100Score(bool is_time_limit, int index);
  static void setTop100Score(bool is_time_limit, int index, int score);
  static std::string getPrevRankingReceiveTime(bool is_time_limit);
  static void setPrevRankingReceiveTime(bool is_time_limit, const std::string& date_time);
  static std::string getHighScoreQueryKey(bool is_time_limit);
  // The record of the mode's queued score (base64), empty when none.
  static std::string getReservedRecord(bool is_time_limit);
  static void setReservedRecord(bool is_time_limit, const std::string& record_base64);
  // The ticket kept ready, when the preferences hold a usable one.
  static std::optional<SeedTicket> StoredSeedTicket();

  // Each state acts as it is entered; meanwhile only the backend's requests
  // need frames (they advance in its Poll).
  engine::Due UpdateDue() const override;
  int CurrState() const { return currState; }
  int NextState() const { return nextState; }
  const std::vector<RankingData>& RankingDatas() const { return rankingDatas; }
  const std::vector<engine::Ref<RankElementController>>& RankElements() const {
    return rankElements;
  }

  void Start() override;
  void Update() override;

 private:
  void changeState(int next_state) { nextState = next_state; }
  void updateSend();
  void updateReceive();
  void updateShow();
  void sendHighScore(bool is_time_limit);
  void receiveRanking(bool is_time_limit);
  void writeTop100(bool is_time_limit);
  void readTop100(bool is_time_limit);
  void sortRankingDatas();
  void updateLayout();
  void showNotice_(const char* text_id);
  bool isTimeLimitNow_() const;
  int weekIdNow_() const;

  std::vector<RankingData> rankingDatas;
  std::vector<engine::Ref<RankElementController>> rankElements;
  int currState = idle;
  int nextState = idle;
  int stateCounter = 0;
  float stateTimer = 0;  // seconds in the current state
  std::unique_ptr<RankingBackend> backend_;
  bool askingForTicket_ = false;
};
