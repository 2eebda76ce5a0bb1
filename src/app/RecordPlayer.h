// Plays a game record back with no window and no drawing, session by
// session on one data folder of its own: the game's first session from a
// fresh launch (the title's way into a new game, or the first launch's
// tutorial), then for every resume a new launch on what the replay itself
// stored, as a player's relaunch after a kill or a quit. It says whether the
// record is whole and the replay makes of its input exactly the game the
// record says (every stored step at its frame, the end at its frame with its
// score, week and final state), and if not, why. `quolix --verify` and
// `quolix --headless --replay` are its front ends; what it reads is bounded
// (RecordCodec) and so is what it runs (cMaxSteps frames in all).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "record/GameRecord.h"

namespace engine {
class Prefs;
}

namespace app {

class RecordPlayer {
 public:
  // Frames a replay may run in all its sessions (six hours of play at 60 Hz).
  static constexpr std::int64_t cMaxSteps = 6LL * 60 * 60 * 60;

  struct Result {
    bool ok = false;
    std::string reason;  // why not, when not ok
    std::optional<GameRecord> record;
    std::int64_t steps = 0;  // frames played from the anchors on
    // The state line of the replayed game at its end (with `final_state`).
    nlohmann::json finalState;
  };

  // Plays `bytes` back. `base` gives the assets and the log switch; the rest (size, clock,
  // network, data folder) comes from the record. With `final_state`, the end's state line
  // (StateReport) is kept in the result.
  static Result Play(std::string_view bytes, const Options& base, bool final_state = false);

  // The parts a replay in the window shares.
  // The record in `bytes` when it can be played back (whole, of these rules, its sessions
  // each ending where the game was stored), or why not.
  static std::variant<GameRecord, std::string> Playable(std::string_view bytes);
  static int Sessions(const GameRecord& record);
  // The launch of session `session`: its screen, clock and network from the record, the
  // assets, language and log from `base`, on the data folder `data`.
  static Options SessionOptions(const GameRecord& record, int session, const Options& base,
                                const std::filesystem::path& data);
  // What the preferences hold before the first session's launch: a new game's record was
  // played past the tutorial.
  static void PrepareLaunch(engine::Prefs& prefs, const GameRecord& record, int session);

  // The one JSON line of `quolix --verify`: {"ok":true,"score":…,"mode":…,"week":…,
  // "rulesVersion":…,"seed":"…" (decimal),"ticket":"…","digest":"…" (16 hex digits),
  // "steps":…,"frames":… (the same count)} or {"ok":false,"reason":"…"}.
  static nlohmann::json VerifyLine(const Result& result);
};

}  // namespace app
