/*
 * Decodes a game record, refuses one of another rules version or with a broken session order, and
 * replays the rest by launching a new headless Application for each session. Play steps each
 * launch in fixed frames until the recorder's Replay object says it finished, and reads the
 * outcome from that object. The sessions share one data folder and one in-memory preference store,
 * which is how a resume finds what the session before it stored. Playable has to come first: the
 * code after it relies on the record having an anchor, an end and properly placed resumes.
 */
#include "app/RecordPlayer.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "app/Application.h"
#include "app/StateReport.h"
#include "engine/core/Engine.h"
#include "engine/platform/TempFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "flow/GameRecorder.h"
#include "flow/GameSceneManager.h"
#include "record/RecordCodec.h"
#include "scene/build/GameSceneBuilder.h"

namespace app {

namespace {

using Record = GameRecord;

// Sixteen digits and the terminator fill the 17 bytes; the zero padding keeps the length fixed, so
// 255 becomes 00000000000000ff.
std::string hex16(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The sessions' shape: each but the last ends where the game was stored, the last at the end,
// and the first has its anchor. Why not, or nullopt.
std::optional<std::string> shapeProblem(const Record& r) {
  if (r.entries.empty()) return "the record holds no game";
  if (!r.anchor()) return "the record's game never came within reach";
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    if (!std::holds_alternative<Record::Resume>(r.entries[i].what)) continue;
    // A resume must directly follow a checkpoint: anchor, checkpoint, resume, end passes, while
    // anchor, resume, end does not. Testing i == 0 first keeps the index from going below zero.
    if (i == 0 || !std::holds_alternative<Record::Checkpoint>(r.entries[i - 1].what))
      return "a session ends where the game was not stored";
  }
  if (!std::holds_alternative<Record::End>(r.entries.back().what))
    return "the record ends before the game does";
  return std::nullopt;
}

int sessionsOf(const Record& r) {
  int n = 1;
  // Each test adds 0 or 1, so a record with two resumes has three sessions.
  for (const Record::Entry& e : r.entries) n += std::holds_alternative<Record::Resume>(e.what);
  return n;
}

// What session `s` began with: its screen, clock and network.
struct SessionStart {
  Record::Environment environment;
  Record::ClockState clock;
};

// Session 0 takes its start from the anchor and session n from the nth resume. A number past the
// last session gets default values, so callers stay below sessionsOf.
SessionStart startOf(const Record& r, int session) {
  int s = 0;
  for (const Record::Entry& e : r.entries) {
    if (const auto* resume = std::get_if<Record::Resume>(&e.what)) {
      if (++s == session) return {resume->environment, resume->clock};
    } else if (const auto* a = std::get_if<Record::Anchor>(&e.what); a && session == 0) {
      return {a->environment, a->clock};
    }
  }
  return {};
}

}  // namespace

std::variant<GameRecord, std::string> RecordPlayer::Playable(std::string_view bytes) {
  auto decoded = RecordCodec::Decode(bytes);
  if (auto* error = std::get_if<RecordCodec::Error>(&decoded)) return error->reason;
  Record record = std::move(std::get<Record>(decoded));
  // The versions must be equal; a newer record is refused just like an older one.
  if (record.rulesVersion != GameRecorder::cRulesVersion)
    return "the record is of rules version " + std::to_string(record.rulesVersion) +
           "; this build plays version " + std::to_string(GameRecorder::cRulesVersion);
  if (auto problem = shapeProblem(record)) return *problem;
  return record;
}

int RecordPlayer::Sessions(const GameRecord& record) { return sessionsOf(record); }

// Fields not set here keep their Options defaults, so nothing else in the caller's options reaches
// a replay. The headless switch stays off too, and Play turns it on itself.
Options RecordPlayer::SessionOptions(const GameRecord& record, int session, const Options& base,
                                     const std::filesystem::path& data) {
  const SessionStart start = startOf(record, session);
  Options o;
  o.dataDir = data;
  // A fixed value, since an unset seed would be drawn from the system and differ from run to run.
  o.seed = 0;
  o.language = base.language.value_or("en");
  o.assets = base.assets;
  o.log = base.log;
  o.network = start.environment.network;
  o.width = start.environment.width;
  o.height = start.environment.height;
  o.clock = engine::Clock::DateTime::FromWallClockMilliseconds(start.clock.startMs);
  // The record's own seeds; no ticket is asked for.
  o.backendUrl.reset();
  o.replaying = true;
  return o;
}

void RecordPlayer::PrepareLaunch(engine::Prefs& prefs, const GameRecord& record, int session) {
  // Later sessions must launch on what the replay itself stored, and a record that does not start
  // as a new game must not find the tutorial marked as finished.
  if (session != 0 || record.start != Record::EStart::newGame) return;
  // A player past the tutorial: the launch shows the title.
  prefs.SetInt(GameSceneManager::IS_FIRST_KEY, 1);
  prefs.SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
  prefs.SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
}

RecordPlayer::Result RecordPlayer::Play(std::string_view bytes, const Options& base,
                                        bool final_state) {
  Result result;
  auto playable = Playable(bytes);
  if (auto* why = std::get_if<std::string>(&playable)) {
    // Playable gives back just the reason on refusal, so the bytes are decoded a second time to
    // recover the record, for example one of another rules version.
    result.reason = *why;
    // What could be read, for the caller's report.
    if (auto decoded = RecordCodec::Decode(bytes); std::holds_alternative<Record>(decoded))
      result.record = std::get<Record>(decoded);
    return result;
  }
  auto record = std::make_shared<const Record>(std::move(std::get<Record>(playable)));
  // Copied before anything runs, so a replay that fails later still reports which record it was.
  result.record = *record;

  engine::TempFolder folder("quolix-replay-");
  if (!folder.Made()) {
    result.reason = "no folder to play the record in";
    return result;
  }
  // One store for every session, in memory: a later session's launch finds what the one
  // before left, as a relaunch finds the file, and no frame waits for a disk.
  const std::unique_ptr<engine::Prefs> prefs = engine::Prefs::InMemory();
  const int sessions = sessionsOf(*record);
  for (int s = 0; s < sessions; ++s) {
    Options o = SessionOptions(*record, s, base, folder.path());
    o.headless = true;
    // A new object for each session, so its flags and step count start afresh; the total over the
    // sessions is kept in the result.
    auto replay = std::make_shared<GameRecorder::Replay>();
    replay->record = record;
    replay->session = s;
    {
      PrepareLaunch(*prefs, *record, s);
      Application app(o, prefs.get());
      // The replay is on offer just while Start builds the scene, then withdrawn. The shared
      // pointer kept here is how the loop below sees progress.
      GameRecorder::PlayNext(replay);
      app.Start(scene::BuildGameScene, o.width, o.height);
      GameRecorder::PlayNext(nullptr);
      while (!replay->finished) {
        // The limit covers all sessions together: the steps of the finished ones plus those of the
        // current one.
        if (result.steps + replay->steps >= cMaxSteps) {
          replay->failure = "the replay runs longer than " + std::to_string(cMaxSteps) + " frames";
          break;
        }
        // Both durations are constants and not measured time, so the machine's speed does not
        // change what is played.
        app.Frame(1.0 / 60.0, 1.0 / 60.0);
      }
      result.steps += replay->steps;
      if (replay->failure) {
        result.reason = *replay->failure;
        return result;
      }
      // The scene has to be read before Shutdown.
      if (replay->ended && final_state)
        result.finalState = StateReport::Build(app.engine().scene());
      app.Shutdown();
    }
    // A session can finish without ending the game, where the record goes on with a resume; then
    // the loop launches the next one.
    if (replay->ended) {
      result.ok = true;
      return result;
    }
  }
  result.reason = "the record ends before the game does";
  return result;
}

// A result that is ok must hold a record with an end, as Play's results do. The failure case
// returns first because its record may be empty.
nlohmann::json RecordPlayer::VerifyLine(const Result& result) {
  if (!result.ok) return {{"ok", false}, {"reason", result.reason}};
  const Record& r = *result.record;
  const Record::End& end = *r.end();
  return {{"ok", true},
          {"score", end.score},
          {"mode", r.timeLimit ? "timeLimit" : "normal"},
          {"week", end.week},
          {"rulesVersion", r.rulesVersion},
          // The seed in decimal, as the server's seed tickets write it.
          {"seed", std::to_string(r.seed)},
          {"ticket", r.ticket},
          {"digest", hex16(end.digest)},
          {"steps", result.steps},
          // The same count under the name the ranking server reads.
          {"frames", result.steps}};
}

}  // namespace app
