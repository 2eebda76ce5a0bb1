/*
 * Records a game as entries stamped with frame numbers (input, clock and machine changes, stored
 * steps, the end), or plays such a record back and checks the game against it. Awake() settles
 * which of the two it is by taking a pending replay, and the other methods branch on replay_.
 * While recording, entries go through add_(), where state_ decides whether they are held, kept or
 * dropped; input counts from the anchor, the frame at whose end the game came within reach. In a
 * replay next_ moves through one session's entries up to sessionEnd_: replayBeginFrame_() feeds
 * input, StepStored() and EndGame() tick off what the game makes itself, and replayEndFrame_()
 * fails the replay if anything due is left.
 */
#include "flow/GameRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "board/BlockController.h"
#include "board/DustbinFieldController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerGrid.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameSceneManager.h"
#include "flow/TimeBarController.h"
#include "flow/TitleSceneManager.h"
#include "pn/animation/ReducedMotion.h"
#include "record/Base64.h"
#include "record/RecordCodec.h"

using engine::PlayerPrefs;
using Record = GameRecord;

namespace {

Record::ClockState clockState() {
  if (const auto state = engine::Clock::FixedState())
    return {state->startMs, state->gameTimeAtStart};
  // A clock on the system's time (tests that run no application): where it stands now.
  return {engine::Clock::Now().ToWallClockMilliseconds(), engine::Time::timeAsDouble()};
}

void setClock(const Record::ClockState& c) {
  engine::Clock::SetFixedState({c.startMs, c.gameTimeAtStart});
}

// The 64-bit FNV-1a hash: each byte is xored in, then the product wraps modulo 2^64. Digests are
// kept in records, so another constant or another order of the two steps would no longer match
// them.
std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char ch : text) {
    // Goes through unsigned char because plain char may be signed: a byte above 127 would then be
    // sign-extended and give another hash on another platform.
    h ^= static_cast<unsigned char>(ch);
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string describe(const Record::What& what) {
  if (const auto* c = std::get_if<Record::Checkpoint>(&what))
    return std::string(c->quit ? "the quit at step " : "stored step ") +
           std::to_string(c->stepIndex);
  if (std::holds_alternative<Record::End>(what)) return "the end";
  if (std::holds_alternative<Record::Anchor>(what)) return "the game coming within reach";
  if (std::holds_alternative<Record::Resume>(what)) return "a resume";
  return "input";
}

// Entries the replay hands the game at the start of their frame; the others (stored steps,
// the end) the game makes itself, and the replay checks them.
bool fedAtFrameStart(const Record::What& what) {
  // A new kind of entry that the replay has to feed must be listed here and handled in
  // replayBeginFrame_(). Left out here, it stops the feeding loop, and replayEndFrame_() then
  // fails the replay at that entry's frame.
  return std::holds_alternative<Record::Pointer>(what) ||
         std::holds_alternative<Record::Wheel>(what) || std::holds_alternative<Record::Key>(what) ||
         std::holds_alternative<Record::Text>(what) ||
         std::holds_alternative<Record::Pause>(what) ||
         std::holds_alternative<Record::Resize>(what) ||
         std::holds_alternative<Record::ClockSet>(what) ||
         std::holds_alternative<Record::Network>(what);
}

}  // namespace

// Only sets the replay aside. Awake() picks it up and empties pending_, so this has to be called
// before the recorder that shall play it wakes.
void GameRecorder::PlayNext(std::shared_ptr<Replay> replay) { pending_ = std::move(replay); }

// --- the machine and the reach of the game ------------------------------------------------------

Record::Environment GameRecorder::environment_() const {
  // Without an installed platform the network and desktop motion fields keep the defaults of
  // Record::Environment.
  Record::Environment e;
  e.width = engine::Screen::width();
  e.height = engine::Screen::height();
  if (engine::Platform::IsInstalled()) {
    e.network = engine::Platform::Current().IsNetworkReachable();
    e.desktopReducesMotion = engine::Platform::Current().DesktopReducesMotion();
  }
  e.reducedMotionChoice = static_cast<int>(PN::Animation::ReducedMotion::Choice());
  return e;
}

void GameRecorder::applyEnvironment_(const Record::Environment& e) {
  // The local variable may share its name with the namespace: in front of "::" C++ looks up only
  // namespaces and types, so engine::Platform below still resolves.
  if (auto* engine = engine::Engine::Current()) engine->SetScreenSize(e.width, e.height);
  if (engine::Platform::IsInstalled()) {
    engine::Platform::Current().SetNetworkReachableOverride(e.network);
    engine::Platform::Current().SetReducedMotionOverride(e.desktopReducesMotion);
  }
  PN::Animation::ReducedMotion::SetChoice(
      static_cast<PN::Animation::ReducedMotion::EChoice>(e.reducedMotionChoice));
}

// Decides where the anchor goes, in recording and in replay alike, so both start counting input
// from the same kind of moment. A normal game must be in its game state with board and stock at
// rest, and the stock's block must be hit at its own centre, which fails while something covers
// it.
bool GameRecorder::inReach_() const {
  auto* flow = GameSceneManager::InstanceOrNull();
  if (!flow) return false;
  if (record_.timeLimit) {
    // The clock runs from its start, whatever else is on screen: the game is in reach then.
    return flow->timeBar && flow->timeBar->State() == TimeBarController::EState::idle;
  }
  if (flow->State() != GameSceneManager::eStateGame) return false;
  auto* board = MainFieldController::InstanceOrNull();
  auto* stock = StockFieldController::InstanceOrNull();
  if (!board || !stock || !board->IsStableIdle() || !stock->IsStable()) return false;
  // Input before the anchor is not recorded, so a button still held here would leave a release in
  // the record without its press.
  if (engine::Input::GetMouseButton()) return false;
  const BlockController* block = stock->slot() ? stock->slot()->block() : nullptr;
  auto* events = engine::EventSystem::Current();
  auto* scene = engine::Scene::Current();
  return block && events && scene && events->HitsAtCentre(*scene, *block->gameObject());
}

// --- lifetime -----------------------------------------------------------------------------------

void GameRecorder::Awake() {
  SingletonBehaviour::Awake();
  if (auto* engine = engine::Engine::Current()) engine->SetTap(this);
  replay_ = std::exchange(pending_, nullptr);
  // Taken at once, because by the time the flow reports a first game or a resumed one the clock
  // and the machine may have changed. Resumed() fills in the step index; BeginGame() uses the
  // clock and environment for a first launch's anchor.
  launch_ = Record::Resume{0, clockState(), environment_()};
  noted_ = launch_.environment;
  notedClock_ = engine::Clock::FixedState();
  state_ = EState::launch;
  if (!replay_) return;

  findSession_();
  const auto& entries = replay_->record->entries;
  if (replay_->session > 0) {
    // A later launch: its clock and machine as the session began.
    const auto& resume = std::get<Record::Resume>(entries[next_ - 1].what);
    setClock(resume.clock);
    applyEnvironment_(resume.environment);
    // A resumed session has no anchor to wait for: its entries were recorded from the launch on,
    // so feeding starts with the first frame.
    replayAnchored_ = true;
    return;
  }
  // The first session: the machine as the game came within reach (for a first launch, from
  // the launch on).
  for (std::size_t i = next_; i < sessionEnd_; ++i)
    if (const auto* a = std::get_if<Record::Anchor>(&entries[i].what)) {
      applyEnvironment_(a->environment);
      // A first launch's anchor stands at frame 0, ahead of the launch input, so it is passed here
      // and feeding starts at once. For the other starts only the environment is set now;
      // replayAnchor_() sets time and clock when the game comes within reach.
      if (replay_->record->start == Record::EStart::firstLaunch) {
        setClock(a->clock);
        replayAnchored_ = true;
        next_ = i + 1;
      }
      break;
    }
}

void GameRecorder::OnDestroy() {
  // Another recorder may have put itself in as the tap since; that one must stay.
  if (auto* engine = engine::Engine::Current(); engine && engine->tap() == this)
    engine->SetTap(nullptr);
  SingletonBehaviour::OnDestroy();
}

void GameRecorder::OnApplicationQuit() {
  if (replay_) return;
  // A normal game left here is taken up at the next launch.
  if ((state_ == EState::recording || state_ == EState::waitingForAnchor) && !record_.timeLimit) {
    // The quit repeats the last stored step's index with the quit flag set. Frame 0 stands for
    // "before the anchor", as in StepStored().
    add_(state_ == EState::recording ? engine::Time::frameCount() : 0,
         Record::Checkpoint{lastStepIndex_, true});
    store_();
  }
}

// --- what the flow tells ------------------------------------------------------------------------

void GameRecorder::BeginGame(bool time_limit, Record::EStart start) {
  // In a replay the game begun must be the record's own: first session, same mode, same start.
  // Otherwise no entry could be compared, and the replay fails at once.
  if (replay_) {
    const Record& r = *replay_->record;
    if (replay_->session != 0 || r.timeLimit != time_limit || r.start != start) {
      fail_("the replay began another game than the record's");
      return;
    }
    // Only the head is copied. The entries stay in replay_->record, where next_ walks them.
    record_ = Record{r.rulesVersion, r.timeLimit, r.seed, r.ticket, r.start, {}};
    engine::Random::Rules().Seed(r.seed);
    state_ = start == Record::EStart::firstLaunch ? EState::recording : EState::waitingForAnchor;
    return;
  }
  // Must come before record_ is replaced: it looks at state_ and the old record's leftovers, and
  // removes the stored copy of a game that was still being recorded.
  DropGame();
  std::optional<SeedTicket> ticket;
  if (takeTicket) ticket = takeTicket();
  record_ = Record{};
  record_.rulesVersion = cRulesVersion;
  record_.timeLimit = time_limit;
  // A ticket brings its own seed, and its id goes into the record beside it; without one the seed
  // is drawn here and the ticket stays empty.
  record_.seed = ticket ? ticket->seed : engine::Random::NextGameSeed();
  record_.ticket = ticket ? ticket->id : std::string();
  record_.start = start;
  engine::Random::Rules().Seed(record_.seed);
  lastStepIndex_ = 0;
  if (start == Record::EStart::firstLaunch) {
    // The first launch's game takes input from the launch on.
    record_.entries.emplace_back(
        0, Record::Anchor{0, 0, 0, launch_.clock, launch_.environment, Record::Keys{}});
    // Appended behind the anchor at frame 0, so the entries stay in frame order, with the input
    // made before the flow began this game included.
    for (auto& e : launchEntries_) record_.entries.push_back(std::move(e));
    launchEntries_.clear();
    state_ = EState::recording;
  } else {
    state_ = EState::waitingForAnchor;
  }
}

void GameRecorder::Resumed(int step_index) {
  if (replay_) {
    const auto& entries = replay_->record->entries;
    const auto* resume = replay_->session > 0 && next_ > 0
                             ? std::get_if<Record::Resume>(&entries[next_ - 1].what)
                             : nullptr;
    // The Resume entry just before next_ opened this session; the launch must have taken up the
    // very step it names, or the input that follows would meet another board.
    if (!resume || resume->stepIndex != step_index) {
      fail_("the replay's launch took up step " + std::to_string(step_index) +
            (resume ? ", the record's " + std::to_string(resume->stepIndex) : ", not a new game"));
      return;
    }
    state_ = EState::recording;
    lastStepIndex_ = step_index;
    return;
  }
  launchEntries_.clear();
  // Idle until the stored record proves usable. The early returns below leave it so; add_() then
  // drops what comes, and EndGame() finds no record to finish.
  state_ = EState::idle;
  const std::string stored = PlayerPrefs::GetString(GAME_RECORD_KEY);
  const auto bytes = Base64::Decode(stored);
  if (stored.empty() || !bytes) {
    engine::Log::Warning("GameRecorder: the resumed game has no record; it is played unrecorded");
    return;
  }
  auto decoded = RecordCodec::Decode(*bytes);
  auto* record = std::get_if<Record>(&decoded);
  // A record that holds an End belongs to a finished game, and one of other rules would not replay
  // the same way, so neither may be continued.
  if (!record || record->end() || record->rulesVersion != cRulesVersion) {
    engine::Log::Warning(
        std::string("GameRecorder: the stored record cannot go on (") +
        (record ? "it ended, or is of other rules" : std::get<RecordCodec::Error>(decoded).reason) +
        "); the game is played unrecorded");
    return;
  }
  record_ = std::move(*record);
  // A Resume entry is the border between two sessions; findSession_() counts them. The input held
  // since launch follows it, since it belongs to the new session.
  Record::Resume resume = launch_;
  resume.stepIndex = step_index;
  record_.entries.emplace_back(0, resume);
  for (auto& e : launchEntries_) record_.entries.push_back(std::move(e));
  lastStepIndex_ = step_index;
  state_ = EState::recording;
  // Stored at this session's first checkpoint: a launch killed before one changed nothing a
  // later launch takes up, and the record leaves it out.
}

void GameRecorder::LaunchedWithoutGame() {
  if (replay_) {
    if (replay_->session > 0) fail_("the replay's launch did not take the stored game up");
    // Only a recorder still in its launch state goes idle here; a game already begun keeps its
    // state.
    if (state_ == EState::launch) state_ = EState::idle;
    return;
  }
  launchEntries_.clear();
  if (state_ == EState::launch) state_ = EState::idle;
  PlayerPrefs::DeleteKey(GAME_RECORD_KEY);
}

void GameRecorder::StepStored(int step_index) {
  if (replay_) {
    if (state_ == EState::waitingForAnchor || state_ == EState::recording) {
      // Before the anchor both sides use frame 0, so a step stored on the way into the game
      // matches however many frames that way took.
      const std::int64_t frame = replayAnchored_ ? engine::Time::frameCount() : 0;
      const auto& entries = replay_->record->entries;
      const Record::Checkpoint* c =
          next_ < sessionEnd_ ? std::get_if<Record::Checkpoint>(&entries[next_].what) : nullptr;
      // The next entry must be exactly this step at this frame. A quit does not match, even with
      // the same index, because replayEndFrame_() handles it.
      if (!c || c->quit || c->stepIndex != step_index || entries[next_].frame != frame) {
        fail_("the replay stored step " + std::to_string(step_index) +
              (replayAnchored_ ? " at frame " + std::to_string(frame) : std::string()) +
              (next_ < sessionEnd_ ? " where the record has " + describe(entries[next_].what) +
                                         " at frame " + std::to_string(entries[next_].frame)
                                   : " after the record's session ended"));
        return;
      }
      ++next_;
      lastStepIndex_ = step_index;
      // A launch that was killed leaves a stored step as its session's last entry, so the replay
      // is done here if another session follows. At the end of the whole record it is not: the End
      // is missing, and replayEndFrame_() reports that.
      if (next_ == sessionEnd_ && sessionEnd_ < entries.size()) replay_->finished = true;
    }
    return;
  }
  if (state_ != EState::recording && state_ != EState::waitingForAnchor) return;
  lastStepIndex_ = step_index;
  add_(state_ == EState::recording ? engine::Time::frameCount() : 0,
       Record::Checkpoint{step_index, false});
  // Rewrites a normal game's whole record at each stored step, so the stored copy ends with that
  // step's checkpoint.
  store_();
}

void GameRecorder::EndGame(int score, int week) {
  if (replay_) {
    replayEnd_(score, week);
    return;
  }
  // A game that ended before its anchor, or was resumed without a usable record, has nothing
  // complete to write.
  if (state_ != EState::recording) {
    DropGame();
    return;
  }
  // Added before writeFinished_(), which encodes the entries and takes the score in the file name
  // from this one.
  add_(engine::Time::frameCount(), Record::End{score, week, DigestOfGame()});
  writeFinished_();
  PlayerPrefs::DeleteKey(GAME_RECORD_KEY);
  state_ = EState::idle;
  // Raised last, so a listener finds the record written and the recorder idle, and may begin
  // another game.
  events.finished.Raise(lastRecord_);
}

void GameRecorder::DropGame() {
  if (replay_) return;
  // A game without a whole record has none to send.
  lastRecord_.clear();
  lastRecordFile_.clear();
  // In the launch state the stored record is left alone, since Resumed() may still need it.
  if (state_ == EState::recording || state_ == EState::waitingForAnchor) {
    PlayerPrefs::DeleteKey(GAME_RECORD_KEY);
    state_ = EState::idle;
  }
}

// --- recording ----------------------------------------------------------------------------------

void GameRecorder::add_(std::int64_t frame, Record::What what) {
  // During launch it is not yet known which game the input belongs to. BeginGame() on a first
  // launch and Resumed() take these entries over; LaunchedWithoutGame() throws them away.
  if (state_ == EState::launch) {
    launchEntries_.emplace_back(frame, std::move(what));
    return;
  }
  if (state_ != EState::recording && state_ != EState::waitingForAnchor) return;
  // Before the anchor only stored steps count; the input then reached no game.
  if (state_ == EState::waitingForAnchor && !std::holds_alternative<Record::Checkpoint>(what))
    return;
  record_.entries.emplace_back(frame, std::move(what));
}

void GameRecorder::anchor_() {
  const Record::Environment e = environment_();
  Record::Keys keys;
  // The keys are raised before they go into the Anchor. The replay raises anchored with the
  // record's keys, so listeners get the same ones in both cases.
  events.noteKeys.Raise(keys);
  record_.entries.emplace_back(
      engine::Time::frameCount(),
      Record::Anchor{engine::Time::frameCount(), engine::Time::timeAsDouble(),
                     engine::Time::realtimeAsDouble(), clockState(), e, keys});
  // FrameInput() and BeginFrame() record only differences from these two, so they must start from
  // what the anchor itself says.
  noted_ = e;
  notedClock_ = engine::Clock::FixedState();
  state_ = EState::recording;
  events.anchored.Raise(keys);
}

void GameRecorder::BeginFrame() {
  if (replay_) {
    replayBeginFrame_();
    return;
  }
  const auto clock = engine::Clock::FixedState();
  // If exactly one of the two states is set, the first test is already true; the dereference of
  // notedClock_ is thus reached only when both hold a value.
  const bool moved = clock.has_value() != notedClock_.has_value() ||
                     (clock && (clock->startMs != notedClock_->startMs ||
                                clock->gameTimeAtStart != notedClock_->gameTimeAtStart));
  if (!moved) return;
  notedClock_ = clock;
  // Only startMs is kept, because the replay pairs it with its own game time at that frame. A
  // clock put back on the system's time is noted but leaves no entry.
  if (clock) add_(engine::Time::frameCount(), Record::ClockSet{clock->startMs});
}

void GameRecorder::FrameInput(const std::vector<engine::InputEvent>& events) {
  // While waiting for the anchor nothing needs noting, as anchor_() takes the whole environment
  // afresh.
  if (replay_ || (state_ != EState::recording && state_ != EState::launch)) return;
  const std::int64_t frame = engine::Time::frameCount();
  // Size and network go in ahead of the frame's input. The replay works through entries in order,
  // so the screen has its new size before pointer positions are put back on the grid.
  if (engine::Screen::width() != noted_.width || engine::Screen::height() != noted_.height) {
    noted_.width = engine::Screen::width();
    noted_.height = engine::Screen::height();
    add_(frame, Record::Resize{noted_.width, noted_.height});
  }
  if (engine::Platform::IsInstalled()) {
    const bool network = engine::Platform::Current().IsNetworkReachable();
    if (network != noted_.network) {
      noted_.network = network;
      add_(frame, Record::Network{network});
    }
  }
  if (events.empty()) return;
  auto* scene = engine::Scene::Current();
  if (!scene) return;
  const engine::PointerGrid grid = engine::PointerGrid::Of(*scene);
  for (const engine::InputEvent& e : events) {
    if (e.derived) continue;
    // Input for which FromInput() gives nothing is left out of the record.
    if (auto what = Record::FromInput(e, grid)) add_(frame, std::move(*what));
  }
}

void GameRecorder::Paused(bool paused) {
  if (replay_) return;
  // Stamped for the next frame: the replay applies entries at a frame's start, and the current
  // frame's start has already passed.
  add_(engine::Time::frameCount() + 1, Record::Pause{paused});
}

void GameRecorder::EndFrame() {
  if (replay_) {
    replayEndFrame_();
    return;
  }
  // The anchor is set at a frame's end, so the first input recorded is the next frame's.
  // replayEndFrame_() tests the reach at the same point.
  if (state_ == EState::waitingForAnchor && inReach_()) anchor_();
}

void GameRecorder::store_() {
  // A time-limit game is never taken up again: its record lives until its end only.
  if (record_.timeLimit) return;
  // The encoded record is raw bytes, so it passes through Base64 to fit a preference string;
  // Resumed() undoes both steps.
  PlayerPrefs::SetString(GAME_RECORD_KEY, Base64::Encode(RecordCodec::Encode(record_, true)));
}

void GameRecorder::writeFinished_() {
  // Set before any file work, so the finished event still carries the record when the file cannot
  // be written. lastRecordFile_ stays empty in that case.
  lastRecord_ = RecordCodec::Encode(record_);
  lastRecordFile_.clear();
  if (!engine::Platform::IsInstalled()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder =
      fs::path(engine::Platform::Current().PersistentDataPath()) / std::string(cRecordsFolder);
  fs::create_directories(folder, ec);
  // A negative stored number counts as 0. The serial is raised before the file is written, so a
  // failed write leaves a gap instead of using a number twice.
  const int serial = std::max(0, PlayerPrefs::GetInt(RECORD_SERIAL_KEY, 0));
  PlayerPrefs::SetInt(RECORD_SERIAL_KEY, serial + 1);
  char name[96];
  // Serial 41 of a normal game with score 1200 gives game-000041-normal-1200.qxr. The leading
  // zeros make names sort by serial as plain text, up to 999999, which the clean-up below relies
  // on.
  std::snprintf(name, sizeof name, "game-%06d-%s-%d.qxr", serial,
                record_.timeLimit ? "timeLimit" : "normal",
                record_.end() ? record_.end()->score : 0);
  const fs::path file = folder / name;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(lastRecord_.data(), static_cast<std::streamsize>(lastRecord_.size()));
    if (!out) {
      engine::Log::Warning("GameRecorder: cannot write " + file.string());
      return;
    }
  }
  lastRecordFile_ = file.string();
  // The newest are kept: the names sort by their number.
  std::vector<fs::path> records;
  // With an error code the iterator does not throw but starts at its end, so an unreadable folder
  // means no clean-up. The name test keeps other files out of the deletion.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".qxr" &&
        entry.path().filename().string().rfind("game-", 0) == 0)
      records.push_back(entry.path());
  std::sort(records.begin(), records.end());
  // Written as a sum because size() is unsigned: size() - cKeptRecords would wrap to a huge number
  // while there are fewer files than that. With two files too many, indices 0 and 1 go, the
  // oldest.
  for (std::size_t i = 0; i + cKeptRecords < records.size(); ++i) fs::remove(records[i], ec);
}

// Joins the final state into one text and hashes it. A controller that does not exist leaves its
// part out. Adding, reordering or reformatting a part changes the digest, and records finished
// earlier then fail the check in replayEnd_().
std::uint64_t GameRecorder::DigestOfGame() {
  std::string state;
  auto* flow = GameSceneManager::InstanceOrNull();
  state += flow && flow->IsTimeLimit() ? "timeLimit" : "normal";
  if (auto* board = MainFieldController::InstanceOrNull())
    state += "|" + std::to_string(board->Score()) + "|" + board->GetSaveData();
  if (auto* stock = StockFieldController::InstanceOrNull())
    state += "|" + stock->GetSaveData() + "|" + std::to_string(stock->BirthCounter());
  if (auto* keep = KeepFieldController::InstanceOrNull())
    state += "|" + std::to_string(keep->GetSaveData());
  state += "|" + std::to_string(MFSlotController::GetDropCounter());
  if (auto* dustbin = DustbinFieldController::InstanceOrNull())
    state += "|" + std::to_string(dustbin->NextDustbinEnableCount());
  if (flow) state += "|" + std::to_string(flow->NumUsingBackStepCount());
  return fnv1a(state);
}

// --- playing back -------------------------------------------------------------------------------

void GameRecorder::fail_(std::string why) {
  // The first reason stays, since later mismatches tend to follow from it. Callers return right
  // after this call, and finished stops both per-frame methods.
  if (!replay_->failure) replay_->failure = std::move(why);
  replay_->finished = true;
}

// Sets next_ and sessionEnd_ to the range of the wanted session, without its Resume. For the
// entries Anchor, Pointer, quit, Resume, Pointer, End, session 0 is the range 0 to 3 and session 1
// the range 4 to 6, the end excluded.
void GameRecorder::findSession_() {
  const auto& entries = replay_->record->entries;
  int session = 0;
  std::size_t i = 0;
  next_ = 0;
  for (; i < entries.size(); ++i) {
    if (!std::holds_alternative<Record::Resume>(entries[i].what)) continue;
    if (session == replay_->session) break;
    ++session;
    next_ = i + 1;
  }
  if (session != replay_->session) {
    // An empty range, so that later tests of next_ against sessionEnd_ find no entry.
    next_ = sessionEnd_ = entries.size();
    fail_("the record has no session " + std::to_string(replay_->session));
    return;
  }
  sessionEnd_ = i;
}

void GameRecorder::replayBeginFrame_() {
  if (!replayAnchored_ || replay_->finished) return;
  ++replay_->steps;
  const std::int64_t frame = engine::Time::frameCount();
  const auto& entries = replay_->record->entries;
  auto* engine = engine::Engine::Current();
  // Feeds the entries due in this frame and stops at one the game makes itself: input recorded
  // behind a stored step waits until StepStored() has moved past it.
  while (next_ < sessionEnd_ && fedAtFrameStart(entries[next_].what)) {
    const Record::Entry& entry = entries[next_];
    if (entry.frame > frame) break;
    // An entry of an earlier frame was missed, so game and record are out of step; feeding it late
    // would only hide where they parted.
    if (entry.frame < frame) {
      fail_("the replay passed frame " + std::to_string(entry.frame) +
            " before the record's input there");
      return;
    }
    if (const auto* p = std::get_if<Record::Pause>(&entry.what)) {
      if (engine) engine->Pause(p->paused);
    } else if (const auto* r = std::get_if<Record::Resize>(&entry.what)) {
      if (engine) engine->SetScreenSize(r->width, r->height);
    } else if (const auto* c = std::get_if<Record::ClockSet>(&entry.what)) {
      engine::Clock::SetFixedState({c->startMs, engine::Time::timeAsDouble()});
    } else if (const auto* n = std::get_if<Record::Network>(&entry.what)) {
      if (engine::Platform::IsInstalled())
        engine::Platform::Current().SetNetworkReachableOverride(n->reachable);
    } else if (auto* scene = engine::Scene::Current(); engine && scene) {
      // Input, on the grid the engine puts it on for this frame.
      if (auto e = Record::ToInput(entry.what, engine::PointerGrid::Of(*scene)))
        engine->QueueInput(std::move(*e));
    }
    ++next_;
  }
}

// Works in two phases: up to the anchor it sends the title into the recorded mode and waits for
// the game to come within reach; after it, it checks that the game made what the record has for
// this frame.
void GameRecorder::replayEndFrame_() {
  if (replay_->finished) return;
  const auto& entries = replay_->record->entries;
  if (!replayAnchored_) {
    auto* flow = GameSceneManager::InstanceOrNull();
    if (!replayStarted_ && flow && flow->State() == GameSceneManager::eStateTitle) {
      // The title's way into the game; every way leaves the same game at its anchor.
      replayStarted_ = true;
      if (auto* title = TitleSceneManager::Instance()) {
        if (replay_->record->timeLimit)
          title->GoToTimeLimitMode();
        else
          title->GoToNormalMode();
      }
    }
    // Counts every frame up to the anchor, those before the title included, so a game that never
    // gets within reach ends the replay with a failure instead of running on forever.
    if (++framesToAnchor_ > cMaxFramesToAnchor) {
      fail_("the replayed game did not come within reach");
      return;
    }
    if (replayStarted_ && state_ == EState::waitingForAnchor && inReach_()) replayAnchor_();
    return;
  }
  const std::int64_t frame = engine::Time::frameCount();
  // A quit ends its session after its frame.
  if (next_ < sessionEnd_) {
    const auto* c = std::get_if<Record::Checkpoint>(&entries[next_].what);
    // The replayed game makes no quit itself, because OnApplicationQuit() returns early in a
    // replay; the entry is passed here instead.
    if (c && c->quit && entries[next_].frame <= frame) {
      ++next_;
      if (next_ == sessionEnd_ && sessionEnd_ < entries.size()) replay_->finished = true;
      return;
    }
  }
  // Input was fed at the frame's start, and steps and the end passed as the game made them. A
  // stored step of frame 120 still waiting at the end of frame 120 therefore never happened.
  if (next_ < sessionEnd_ && entries[next_].frame <= frame) {
    fail_("the replay did not make " + describe(entries[next_].what) + " at frame " +
          std::to_string(entries[next_].frame) + " as the record has it");
    return;
  }
  if (next_ >= sessionEnd_ && !replay_->finished) {
    // A session whose last entry passed without ending it (a record cut off mid-game).
    fail_(sessionEnd_ < entries.size() ? "the session goes on past its last stored step"
                                       : "the record ends before the game does");
  }
}

void GameRecorder::replayAnchor_() {
  const auto& entries = replay_->record->entries;
  const Record::Anchor* a =
      next_ < sessionEnd_ ? std::get_if<Record::Anchor>(&entries[next_].what) : nullptr;
  // Stored steps recorded ahead of the anchor must have been ticked off by now; any other entry
  // standing here means the two games took different ways in.
  if (!a) {
    fail_(next_ < sessionEnd_
              ? "the replayed game came within reach before " + describe(entries[next_].what)
              : "the record's session ends before its game came within reach");
    return;
  }
  // Moves the replay onto the record's time, so entry frames compare directly from here on. If the
  // record's anchor is at frame 300 and the replay got here at 180, the count becomes 300 and
  // input of frame 301 is fed in the next frame.
  engine::Time::Restore(a->frameCount, a->time, a->realtime);
  setClock(a->clock);
  applyEnvironment_(a->environment);
  ++next_;
  replayAnchored_ = true;
  state_ = EState::recording;
  events.anchored.Raise(a->keys);
}

// Compares the end in order: its place in the record, frame, score, week, and last the digest. The
// first difference becomes the reason, so the plain ones are reported before the digest, which can
// only say that something differs.
void GameRecorder::replayEnd_(int score, int week) {
  const auto& entries = replay_->record->entries;
  const std::int64_t frame = engine::Time::frameCount();
  const Record::End* end =
      next_ < sessionEnd_ ? std::get_if<Record::End>(&entries[next_].what) : nullptr;
  if (!end) {
    fail_("the replayed game ended at frame " + std::to_string(frame) +
          (next_ < sessionEnd_ ? " where the record has " + describe(entries[next_].what) +
                                     " at frame " + std::to_string(entries[next_].frame)
                               : ", past the record's session"));
    return;
  }
  if (entries[next_].frame != frame) {
    fail_("the replayed game ended at frame " + std::to_string(frame) + ", the record's at " +
          std::to_string(entries[next_].frame));
    return;
  }
  if (end->score != score) {
    fail_("the record says score " + std::to_string(end->score) + ", the replay makes " +
          std::to_string(score));
    return;
  }
  if (end->week != week) {
    fail_("the record says week " + std::to_string(end->week) + ", the replay's clock is in week " +
          std::to_string(week));
    return;
  }
  // Catches games that reach the same score in the same week with a different board, stock or
  // counters.
  if (end->digest != DigestOfGame()) {
    fail_("the replay's final state is not the record's");
    return;
  }
  ++next_;
  // Set once all checks have passed. It tells a game played to its recorded end from a replay that
  // finished at a session's border or by failing.
  replay_->ended = true;
  replay_->finished = true;
}
