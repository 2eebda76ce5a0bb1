/*
 * Exchanges scores with the backend for the ranking screen and keeps the results in the player
 * preferences, under separate keys for each of the two modes. SetScore only queues a score;
 * nothing goes out until Enter shows the cached list and starts the states. From there send leads
 * to receive after a save or when nothing is queued, and a failure or a fetch that is not yet due
 * leads straight to show. Requests answer through callbacks that store the outcome and ask for the
 * next state, so Update has to keep running while one is in flight. Seed tickets take their own
 * path: RefillSeedTicket puts one into the preferences and TakeSeedTicket removes it.
 */
#include "ranking/RankingSceneManager.h"

#include <algorithm>
#include <charconv>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/settings/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/scene/StateClock.h"
#include "pn/translate/TranslateManager.h"
#include "pn/utils/DateTime.h"
#include "pn/utils/Utils.h"
#include "ranking/InputNameSceneManager.h"
#include "ranking/ParseClient.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankElementController.h"
#include "ranking/RankingClassNames.h"

using engine::Log;
using engine::PlayerPrefs;
using PN::Scene::CommonDialogManager;

namespace {

// Builds the preference key of one list entry. The index is zero-based and appended without
// separator or padding, so index 7 gives the prefix followed directly by 7; lists already saved
// are found again only under this exact form.
std::string indexed(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

std::string getText(const char* id) {
  return PN::Translate::TranslateManager::Instance().GetText(id);
}

// Stays silent when there is no sound manager, so the screen's buttons work without one.
void playClick() {
  if (auto* sound = PN::Audio::SoundManager::InstanceOrNull()) sound->PlaySe("click");
}

}  // namespace

// --- stored values ---

int RankingSceneManager::getSendedScore(bool is_time_limit) {
  // Each mode has its own key, and getter and setter must choose it by the same flag. The value is
  // the last score the server accepted, which SetScore uses as the bar for a new one.
  return PlayerPrefs::GetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_SENDED_SCORE
                                           : PrefKeys::RANKING_SENDED_SCORE);
}

void RankingSceneManager::setSendedScore(bool is_time_limit, int score) {
  PlayerPrefs::SetInt(
      is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_SENDED_SCORE : PrefKeys::RANKING_SENDED_SCORE,
      score);
}

// The queue is a single number per mode, not a list: a higher score overwrites it, and 0 makes
// sendHighScore skip the save.
int RankingSceneManager::getReservedSendingScore(bool is_time_limit) {
  return PlayerPrefs::GetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE
                                           : PrefKeys::RANKING_RESERVED_SENDING_SCORE);
}

void RankingSceneManager::setReservedSendingScore(bool is_time_limit, int score) {
  PlayerPrefs::SetInt(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE
                                    : PrefKeys::RANKING_RESERVED_SENDING_SCORE,
                      score);
}

// An empty id means this installation has no record for the mode yet, which makes sendHighScore
// leave the id out of the saved object.
std::string RankingSceneManager::getRankingObjectId(bool is_time_limit) {
  return PlayerPrefs::GetString(is_time_limit ? PrefKeys::RANKING_WEEKLY_TIME_LIMIT_OBJ_ID
                                              : PrefKeys::RANKING_WEEKLY_OBJ_ID);
}

void RankingSceneManager::setRankingObjectId(bool is_time_limit, const std::string& object_id) {
  PlayerPrefs::SetString(
      is_time_limit ? PrefKeys::RANKING_WEEKLY_TIME_LIMIT_OBJ_ID : PrefKeys::RANKING_WEEKLY_OBJ_ID,
      object_id);
}

int RankingSceneManager::getRankingNum(bool is_time_limit) {
  const int stored =
      PlayerPrefs::GetInt(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_NUM : PrefKeys::TOP100_NUM);
  // Caps only the upper end: a stored 250 reads as 100. A negative count passes through and makes
  // the loop in readTop100 run zero times.
  return std::min(cMaxRanking, stored);
}

void RankingSceneManager::setRankingNum(bool is_time_limit, int num) {
  PlayerPrefs::SetInt(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_NUM : PrefKeys::TOP100_NUM, num);
}

std::string RankingSceneManager::getTop100Name(bool is_time_limit, int index) {
  return PlayerPrefs::GetString(
      indexed(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_NAME : PrefKeys::TOP100_NAME, index));
}

void RankingSceneManager::setTop100Name(bool is_time_limit, int index, const std::string& name) {
  PlayerPrefs::SetString(
      indexed(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_NAME : PrefKeys::TOP100_NAME, index),
      name);
}

std::string RankingSceneManager::getTop100ObjID(bool is_time_limit, int index) {
  return PlayerPrefs::GetString(
      indexed(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_OBJ_ID : PrefKeys::TOP100_OBJ_ID, index));
}

void RankingSceneManager::setTop100ObjID(bool is_time_limit, int index,
                                         const std::string& object_id) {
  PlayerPrefs::SetString(
      indexed(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_OBJ_ID : PrefKeys::TOP100_OBJ_ID, index),
      object_id);
}

int RankingSceneManager::getTop100Score(bool is_time_limit, int index) {
  return PlayerPrefs::GetInt(
      indexed(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_SCORE : PrefKeys::TOP100_SCORE, index));
}

void RankingSceneManager::setTop100Score(bool is_time_limit, int index, int score) {
  PlayerPrefs::SetInt(
      indexed(is_time_limit ? PrefKeys::TOP100_TIME_LIMIT_SCORE : PrefKeys::TOP100_SCORE, index),
      score);
}

// The default is the Unix epoch in the stored text form, so a mode that was never fetched counts
// as long overdue and its first opening goes to the server.
std::string RankingSceneManager::getPrevRankingReceiveTime(bool is_time_limit) {
  return PlayerPrefs::GetString(is_time_limit ? PrefKeys::PREV_TIME_LIMIT_RANKING_RECEIVE_TIME
                                              : PrefKeys::PREV_RANKING_RECEIVE_TIME,
                                "1970,1,1,0,0,0");
}

void RankingSceneManager::setPrevRankingReceiveTime(bool is_time_limit,
                                                    const std::string& date_time) {
  PlayerPrefs::SetString(is_time_limit ? PrefKeys::PREV_TIME_LIMIT_RANKING_RECEIVE_TIME
                                       : PrefKeys::PREV_RANKING_RECEIVE_TIME,
                         date_time);
}

// Names the class both for the record that is saved and for the query that fetches the list. The
// two uses have to agree, or a player's own score would not turn up in the list.
std::string RankingSceneManager::getHighScoreQueryKey(bool is_time_limit) {
  std::string key(is_time_limit ? RankingClassNames::WeeklyHighScoreTimeLimit
                                : RankingClassNames::WeeklyHighScore);
  Log::Info("getHighScoreQueryKey : " + key);
  return key;
}

std::string RankingSceneManager::getReservedRecord(bool is_time_limit) {
  return PlayerPrefs::GetString(is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_RESERVED_RECORD
                                              : PrefKeys::RANKING_RESERVED_RECORD);
}

void RankingSceneManager::setReservedRecord(bool is_time_limit, const std::string& record_base64) {
  const std::string_view key = is_time_limit ? PrefKeys::RANKING_TIME_LIMIT_RESERVED_RECORD
                                             : PrefKeys::RANKING_RESERVED_RECORD;
  // An empty record removes the key instead of storing empty text. A score queued without a record
  // therefore also drops the record of the score it replaces, and is never sent with another
  // game's record.
  if (record_base64.empty())
    PlayerPrefs::DeleteKey(key);
  else
    PlayerPrefs::SetString(key, record_base64);
}

// --- queueing and the interval ---

void RankingSceneManager::SetScore(bool is_time_limit, int score,
                                   const std::string& record_base64) {
  // The score must beat both values strictly, so a tie changes nothing. With 500 sent and nothing
  // queued, 700 is queued; a following 600 is ignored because 700 is already waiting. Once 700 has
  // been sent, the queue is 0 again but the sent score still blocks 600.
  if (getSendedScore(is_time_limit) < score && getReservedSendingScore(is_time_limit) < score) {
    setReservedSendingScore(is_time_limit, score);
    // The queued score's game: a higher score later replaces both.
    setReservedRecord(is_time_limit, record_base64);
  }
}

// --- seed tickets ---

namespace {

// A ticket id goes back to the server as it came: letters, digits, '_' and '-' only.
bool usableTicketId(std::string_view id) {
  // Applied both to a fresh answer and to the stored value, so a damaged preference counts as no
  // ticket.
  if (id.empty() || id.size() > 64) return false;
  // The characters are taken as unsigned because std::isalnum is undefined for negative values,
  // which a byte of 0x80 or above could otherwise give.
  for (const unsigned char c : id)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t seed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // The whole text has to be one decimal number that fits 64 bits. "12x" stops before the end and
  // is refused, as are a sign, a leading space and 18446744073709551616, which is one too large.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

}  // namespace

std::optional<RankingSceneManager::SeedTicket> RankingSceneManager::StoredSeedTicket() {
  const std::string id = PlayerPrefs::GetString(PrefKeys::RANKING_SEED_TICKET);
  const auto seed = parseSeed(PlayerPrefs::GetString(PrefKeys::RANKING_SEED_TICKET_SEED));
  // Id and seed are stored under two keys and count only as a pair; if either is missing or
  // damaged there is no ticket, and RefillSeedTicket is free to ask for a new one.
  if (!usableTicketId(id) || !seed) return std::nullopt;
  return SeedTicket{id, *seed};
}

std::optional<RankingSceneManager::SeedTicket> RankingSceneManager::TakeSeedTicket() {
  if (!useSeedTickets) return std::nullopt;
  // Read before the keys are deleted, and the keys are deleted before the refill: RefillSeedTicket
  // returns early while a usable ticket is stored, so the other order would leave no replacement
  // on its way. An unusable pair is cleared here too.
  std::optional<SeedTicket> ticket = StoredSeedTicket();
  PlayerPrefs::DeleteKey(PrefKeys::RANKING_SEED_TICKET);
  PlayerPrefs::DeleteKey(PrefKeys::RANKING_SEED_TICKET_SEED);
  RefillSeedTicket();
  return ticket;
}

void RankingSceneManager::RefillSeedTicket() {
  // At most one ticket is kept and at most one request is open. There is no retry timer: after a
  // failure the next attempt comes with the next call, from Start or TakeSeedTicket for instance.
  if (!useSeedTickets || askingForTicket_ || StoredSeedTicket()) return;
  // The network is checked only when a platform is installed; without one the request is simply
  // tried.
  if (engine::Platform::IsInstalled() && !engine::Platform::Current().IsNetworkReachable()) return;
  askingForTicket_ = true;
  // The answer may arrive after this manager is gone, so the callback holds a Ref and tests it
  // before touching any member.
  engine::Ref<RankingSceneManager> self(this);
  Backend()->CallAsync(
      SeedTicketFunction::Name, nlohmann::json::object(),
      [self](const std::optional<BackendError>& error, const nlohmann::json& result) {
        if (!self) return;
        // Cleared ahead of the checks below, so an error or an unusable answer does not block
        // later requests.
        self->askingForTicket_ = false;
        if (error) {
          Log::Info("seed ticket: " + error->code + "," + error->message);
          return;
        }
        // The is_object test has to come first, because nlohmann's value() throws on JSON that is
        // not an object. A missing field gives empty text, which the check below refuses.
        const std::string id =
            result.is_object() ? result.value(SeedTicketFunction::Ticket, "") : std::string();
        const std::string seed =
            result.is_object() ? result.value(SeedTicketFunction::Seed, "") : std::string();
        if (!usableTicketId(id) || !parseSeed(seed)) {
          Log::Info("seed ticket: an answer without a usable ticket");
          return;
        }
        PlayerPrefs::SetString(PrefKeys::RANKING_SEED_TICKET, id);
        // Stored as the text that was just checked, the form StoredSeedTicket parses again.
        PlayerPrefs::SetString(PrefKeys::RANKING_SEED_TICKET_SEED, seed);
      });
}

// For a new week this needs ClearReservedSendedScore as well: with only the sent score at 0, a 900
// still queued from before would keep a new 500 out. The record ids stay, so later sends go on
// updating the same records.
void RankingSceneManager::ClearSendedScore() {
  setSendedScore(false, 0);
  setSendedScore(true, 0);
}

// Leaves the queued game record in place. It is not sent while the score is 0, and the next score
// queued overwrites or deletes it.
void RankingSceneManager::ClearReservedSendedScore() {
  setReservedSendingScore(false, 0);
  setReservedSendingScore(true, 0);
}

bool RankingSceneManager::IsReceiveRankingTime(bool is_time_limit) const {
  // A stored time that is not date-time text counts as never (the game only writes
  // DateTimeToString's text, so this is a damaged store).
  const auto prev = PN::Utils::Utils::StringToDateTime(getPrevRankingReceiveTime(is_time_limit));
  const PN::Utils::DateTime since = prev.value_or(PN::Utils::Utils::cUNIXEpoch);
  const double seconds = PN::Utils::DateTime::SecondsBetween(since, PN::Utils::DateTime::Now());
  // The comparison is strict: with the default span of 10800 seconds, three hours, a fetch exactly
  // three hours old is not yet due.
  return seconds > (receiveSpan ? receiveSpan() : cDefaultReceiveSpan);
}

// An unwired hook counts as the mode without time limit, just as an unwired week id counts as 0.
bool RankingSceneManager::isTimeLimitNow_() const { return isTimeLimit && isTimeLimit(); }

int RankingSceneManager::weekIdNow_() const { return weekId ? weekId() : 0; }

// --- the backend ---

RankingBackend* RankingSceneManager::Backend() {
  // The settings are read once, when the client is first needed, so later changes to them do not
  // reach it. A backend given through SetBackend before that keeps the default client from being
  // made. The manager owns the backend; callers only borrow the pointer.
  if (!backend_) {
    const engine::Settings& settings = engine::Settings::Current();
    ParseClient::Config config;
    config.serverUrl = settings.Get(engine::Settings::cBackendServerUrl);
    config.applicationId = settings.Get(engine::Settings::cBackendApplicationId);
    config.clientKey = settings.Get(engine::Settings::cBackendClientKey);
    backend_ = std::make_unique<ParseClient>(std::move(config));
  }
  return backend_.get();
}

// --- the state machine ---

void RankingSceneManager::Update() {
  // Polled before the state steps, so a state that a reply asks for during Poll is seen by Step in
  // the same frame.
  if (backend_) backend_->Poll();
  PN::Scene::StateClock::Step(currState, nextState, stateCounter, stateTimer,
                              engine::Time::DeltaTime());
  switch (currState) {
    case send:
      updateSend();
      break;
    case receive:
      updateReceive();
      break;
    case show:
      updateShow();
      break;
    default:
      break;
  }
}

engine::Due RankingSceneManager::UpdateDue() const {
  // Frames are asked for only while a state change is pending or a request is open, so new
  // per-frame work in Update would also need a condition here. It tests backend_ rather than
  // calling Backend(), which would create the client.
  if (nextState != currState || (backend_ && backend_->InFlight() > 0)) return engine::Due::Now();
  return engine::Due::Never();
}

void RankingSceneManager::updateSend() {
  // Acts only on the first frame of the state; otherwise each frame spent waiting for the reply or
  // the name would start another request.
  if (stateCounter != 0) return;
  Log::Info("updateSend");
  const bool mode = isTimeLimitNow_();
  // The receive interval gates sending too: a score queued shortly after a fetch waits until the
  // next fetch is due, and the save then goes out ahead of it.
  if (!IsReceiveRankingTime(mode)) {
    changeState(show);
    return;
  }
  auto* input = InputNameSceneManager::Instance();
  // A stored name the ranking no longer takes is asked for again.
  if (input && (input->IsNoRankingName() || !input->IsSendableName(input->RankingName()))) {
    // The state stays at send while the name is being entered, and the confirm callback carries on
    // from there. It reads the mode afresh instead of using the one from before the name screen.
    input->SetConfirmCalblack([this] { sendHighScore(isTimeLimitNow_()); });
    input->Enter();
    return;
  }
  sendHighScore(mode);
}

void RankingSceneManager::sendHighScore(bool is_time_limit) {
  Log::Info("sendHighScore");
  // Captured by the reply below, so the score marked as sent is the one this request carried.
  const int reserved = getReservedSendingScore(is_time_limit);
  if (reserved == 0) {
    Log::Info("No ReservedSendingScore");
    changeState(receive);
    return;
  }
  ParseObject record(getHighScoreQueryKey(is_time_limit));
  record.Set(RankingKeys::Name, InputNameSceneManager::RankingName());
  record.Set(RankingKeys::Score, reserved);
  record.Set(RankingKeys::Week, weekIdNow_());
  // The game behind the score, for the server to re-play.
  if (const std::string game = getReservedRecord(is_time_limit); !game.empty())
    record.Set(RankingKeys::Record, game);
  const std::string objectId = getRankingObjectId(is_time_limit);
  // With an id the save updates the existing record in place; without one it creates the record
  // whose id the reply stores.
  if (!objectId.empty()) record.SetObjectId(objectId);

  if (auto* dialog = CommonDialogManager::Instance()) {
    dialog->SetDialog(getText("2102"), nullptr, nullptr);
    dialog->EnterLoadingDialog();
  }
  Backend()->SaveAsync(record,
                       [this, is_time_limit, reserved](const std::optional<BackendError>& error,
                                                       const ParseObject& saved) {
                         if (error) {
                           Log::Info("send contest error :" + error->code + "," + error->message);
                           // The server re-played the game and refused the score (142): the
                           // player learns that, not that the server could not be reached.
                           // Nothing stored changes either way, so the score and its record
                           // can be sent again.
                           showNotice_(error->code == cRefusedScoreCode ? "2104" : "2100");
                           // Skips the fetch and leaves the receive time as it was, so the next
                           // opening of the screen tries to send again.
                           changeState(show);
                           return;
                         }
                         // The loading dialog is closed explicitly here because no notice replaces
                         // it; receiveRanking opens its own if a fetch follows.
                         if (auto* dialog = CommonDialogManager::Instance())
                           dialog->ExitDialog(true);
                         if (getRankingObjectId(is_time_limit).empty())
                           setRankingObjectId(is_time_limit, saved.ObjectId());
                         setSendedScore(is_time_limit, reserved);
                         setReservedSendingScore(is_time_limit, 0);
                         setReservedRecord(is_time_limit, {});
                         changeState(receive);
                       });
}

void RankingSceneManager::updateReceive() {
  if (stateCounter != 0) return;
  Log::Info("updateReceive");
  const bool mode = isTimeLimitNow_();
  // Checked again because the mode is read again, and the other mode may have been fetched
  // recently.
  if (IsReceiveRankingTime(mode)) {
    receiveRanking(mode);
  } else {
    changeState(show);
  }
}

void RankingSceneManager::receiveRanking(bool is_time_limit) {
  Log::Info("receiveRanking");
  ParseQuery query(getHighScoreQueryKey(is_time_limit));
  // Only the current week's records are asked for, ordered by the server before the limit applies,
  // so the limit keeps the 100 highest.
  query.SetLimit(cMaxRanking)
      .WhereEqualTo(RankingKeys::Week, weekIdNow_())
      .OrderByDescending(RankingKeys::Score);
  if (auto* dialog = CommonDialogManager::Instance()) {
    dialog->SetDialog(getText("2102"), nullptr, nullptr);
    dialog->EnterLoadingDialog();
  }
  Backend()->FindAsync(query, [this, is_time_limit](const std::optional<BackendError>& error,
                                                    const std::vector<ParseObject>& records) {
    if (error) {
      // A failed fetch touches neither the rows nor the cache nor the receive time: the list from
      // Enter stays visible and the next opening may fetch again.
      showNotice_("2100");
      Log::Info("query find failed:" + error->code + "," + error->message);
    } else {
      Log::Info("query find success");
      rankingDatas.clear();
      for (const ParseObject& r : records) {
        rankingDatas.push_back(RankingData{r.ObjectId(), r.GetString(RankingKeys::Name),
                                           r.GetInt(RankingKeys::Score)});
      }
      // Sorting comes first because the position in the vector becomes both the index in the cache
      // and the row on the screen.
      sortRankingDatas();
      writeTop100(is_time_limit);
      setupRankElements();
      // Stamped only after a successful fetch, an empty list included, so that the interval counts
      // from the last list received.
      setPrevRankingReceiveTime(is_time_limit,
                                PN::Utils::Utils::DateTimeToString(PN::Utils::DateTime::Now()));
      showNotice_("2103");
    }
    changeState(show);
  });
}

void RankingSceneManager::showNotice_(const char* text_id) {
  auto* dialog = CommonDialogManager::Instance();
  if (!dialog) return;
  dialog->SetDialog(getText(text_id), nullptr, nullptr);
  dialog->EnterNotationDialog();
}

void RankingSceneManager::sortRankingDatas() {
  // Highest first; the order of equal scores is left to the sort.
  std::sort(rankingDatas.begin(), rankingDatas.end(),
            [](const RankingData& a, const RankingData& b) { return a.Score > b.Score; });
}

void RankingSceneManager::writeTop100(bool is_time_limit) {
  const int count = static_cast<int>(rankingDatas.size());
  Log::Info("writeTop100: " + std::to_string(count));
  // The count decides how much of the cache is valid. Going from 100 entries to 40 leaves the keys
  // of 40 to 99 in place, but readTop100 stops at the count.
  setRankingNum(is_time_limit, count);
  for (int i = 0; i < count; ++i) {
    setTop100Name(is_time_limit, i, rankingDatas[i].Name);
    setTop100ObjID(is_time_limit, i, rankingDatas[i].ObjectId);
    setTop100Score(is_time_limit, i, rankingDatas[i].Score);
  }
}

void RankingSceneManager::readTop100(bool is_time_limit) {
  rankingDatas.clear();
  const int n = getRankingNum(is_time_limit);
  for (int i = 0; i < n; ++i) {
    rankingDatas.push_back(RankingData{getTop100ObjID(is_time_limit, i),
                                       getTop100Name(is_time_limit, i),
                                       getTop100Score(is_time_limit, i)});
  }
  Log::Info("readTop100 : " + std::to_string(n));
  sortRankingDatas();
  setupRankElements();
}

// --- the screen ---

void RankingSceneManager::Start() {
  if (sceneObj) sceneObj->Init(false, false);
  // Placed before the early return, so a ticket is fetched even in a scene without the list's
  // container or row template.
  RefillSeedTicket();
  if (!elementRoot || !rankElementPrehab) return;
  engine::Transform* root = elementRoot->gameObject()->transform();
  // All rows are created once and reused; setupRankElements only fills them and switches them on
  // or off.
  for (int i = 0; i < cMaxRanking; ++i) {
    engine::GameObject* row = engine::Instantiate(rankElementPrehab);
    row->transform()->SetParent(root, false);
    row->transform()->SetLocalScale({1, 1, 1});
    rankElements.emplace_back(row->GetComponent<RankElementController>());
  }
  setupRankElements();
}

void RankingSceneManager::Enter() {
  playClick();
  if (sceneObj) sceneObj->SlideIn();
  if (modeText) modeText->text = getText(isTimeLimitNow_() ? "1406" : "1405");
  if (noteText) noteText->text = getText("2004");
  // The cached list is shown before any request starts, so the screen has content while the
  // exchange runs and keeps it if the exchange fails.
  readTop100(isTimeLimitNow_());
  changeState(send);
}

void RankingSceneManager::Exit() {
  playClick();
  changeState(idle);
  if (sceneObj) sceneObj->SlideOut();
}

void RankingSceneManager::setupRankElements() {
  // Every row is hidden first, so a shorter list leaves no old entries: after 100 entries, a list
  // of 40 keeps rows 40 to 99 off.
  for (auto& row : rankElements) {
    if (row) row->gameObject()->SetActive(false);
  }
  // Either side may be the shorter one; before Start has made the rows, for example, nothing is
  // filled.
  const std::size_t shown = std::min(rankingDatas.size(), rankElements.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (!rankElements[i]) continue;
    rankElements[i]->Set(static_cast<int>(i), rankingDatas[i].Name, rankingDatas[i].Score);
    rankElements[i]->gameObject()->SetActive(true);
  }
  if (emptyObj) emptyObj->SetActive(rankingDatas.empty());
  // Comes last, so the height is taken after the rows have been switched on or off.
  updateLayout();
}

void RankingSceneManager::updateLayout() {
  if (!elementRoot) return;
  auto* rect = elementRoot->gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Only the height follows the rows; the width stays as the scene set it.
  rect->sizeDelta.y = elementRoot->MinimumHeight();
}

void RankingSceneManager::updateShow() {
  if (stateCounter != 0) return;
  updateLayout();
  // A nudge of one unit and back makes the engine lay the list out again.
  if (elementRoot) {
    engine::Transform* t = elementRoot->gameObject()->transform();
    // The original position is kept and written back as it was, since adding 1 and subtracting it
    // again could leave a float rounding error.
    engine::Vec3 p = t->localPosition();
    t->SetLocalPosition({p.x + 1, p.y, p.z});
    t->SetLocalPosition(p);
  }
}
