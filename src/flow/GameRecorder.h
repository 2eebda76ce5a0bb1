// Keeps the record of the game under way (GameRecord): what it began with (the seed, the
// mode, the rules version, the server's seed ticket), then every outside input the engine
// hands it (InputTap) at the frame it came, the pauses, screen sizes, clock settings and
// network changes, a checkpoint wherever the game is stored with a saved step, the launch
// that took a stored game up again, and the end. The record is stored with the saved steps,
// in the same frame's commit, so a game killed and resumed still has one whole record; a
// finished game's record goes into the data folder's records/ (the newest few are kept).
//
// A new game takes input from its anchor on: the first frame at which the player can reach
// it (a normal game: on the game screen, the board and the stock at rest, the stock's block
// under nothing and the pointer up; a time-limit game: the frame its clock starts). Up to
// there every road into a game (the title, try again, the pause menu's restart) leaves the
// same game, whatever was on screen before; from there the record keeps the time, the clock
// and the machine as they stood, and every input.
//
// The same component plays a record back (PlayNext before the scene is built): it takes the
// game to its anchor the title's way, puts the time, the clock and the machine where the
// record has them, feeds the record's input at its frames, and checks each stored step and
// the end against the record's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/InputTap.h"
#include "engine/time/Clock.h"
#include "pn/scene/SingletonBehaviour.h"
#include "record/GameRecord.h"

class GameRecorder : public PN::Scene::SingletonBehaviour<GameRecorder>, public engine::InputTap {
 public:
  // Bumped whenever the rules change what a game's inputs make of it: a record of other rules
  // is not played back.
  static constexpr int cRulesVersion = 1;
  // Preference keys: the record of the stored game (base64 of its bytes), and the number the
  // next finished record's file takes.
  static constexpr std::string_view GAME_RECORD_KEY = "gameRecord";
  static constexpr std::string_view RECORD_SERIAL_KEY = "gameRecordSerial";
  // Finished games' records in the data folder, the newest kept.
  static constexpr std::string_view cRecordsFolder = "records";
  static constexpr int cKeptRecords = 20;
  // Frames a replayed new game may take to reach its anchor, and to reach a stored step
  // before it.
  static constexpr std::int64_t cMaxFramesToAnchor = 60 * 60;

  // A seed the server handed out for one game.
  struct SeedTicket {
    std::string id;
    std::uint64_t seed = 0;
  };

  // One session of a record to play back, and how it went.
  struct Replay {
    std::shared_ptr<const GameRecord> record;
    int session = 0;  // 0 the game's first; each resume begins the next
    // Filled as it plays.
    std::optional<std::string> failure;  // why the replay parts from the record
    bool finished = false;               // the session's part is played (its last entry)
    bool ended = false;                  // the game's end came, as the record has it
    std::int64_t steps = 0;              // frames played from the session's anchor on
  };
  // The next recorder made plays `replay` instead of recording. Set before the scene is built.
  static void PlayNext(std::shared_ptr<Replay> replay);

  struct Events {
    // A new game comes within reach (live): the keyboard's marks as they stand, for the record.
    engine::Event<GameRecord::Keys&> noteKeys;
    // A new game takes input from here (live, and in a replay at the same point): the
    // keyboard's marks are the record's.
    engine::Event<const GameRecord::Keys&> anchored;
    // A game ended and its record is whole (live only): its bytes.
    engine::Event<const std::string&> finished;
  };
  Events events;

  // Where a new game's seed comes from when online (the server's tickets); none: the game's own.
  std::function<std::optional<SeedTicket>()> takeTicket;

  // --- what the flow tells it ------------------------------------------------------------------
  // A new game begins (its numbers are drawn next): picks its seed and seeds the rules' stream.
  void BeginGame(bool time_limit, GameRecord::EStart start);
  // The launch took the stored game up at this saved step.
  void Resumed(int step_index);
  // The launch went to the title: no stored game goes on.
  void LaunchedWithoutGame();
  // The game was stored with saved step `step_index` (a step written, or back steps taken).
  void StepStored(int step_index);
  // The result: the game's score and the week it ended in.
  void EndGame(int score, int week);
  // The game under way is given up (a time-limit game the application leaves, say).
  void DropGame();

  bool Replaying() const { return replay_ != nullptr; }
  bool Recording() const { return state_ == EState::recording; }
  // The record of the game under way (or the last one), as it stands.
  const GameRecord& CurrentRecord() const { return record_; }
  // The newest finished record: its bytes and the file it went to (empty when none could be
  // written).
  const std::string& LastRecord() const { return lastRecord_; }
  const std::string& LastRecordFile() const { return lastRecordFile_; }
  // A digest of the game's final state: mode, score, board, stock, keep and counters.
  static std::uint64_t DigestOfGame();

  // engine::InputTap
  void BeginFrame() override;
  void FrameInput(const std::vector<engine::InputEvent>& events) override;
  void Paused(bool paused) override;
  void EndFrame() override;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  enum class EState {
    launch,            // the launch has not decided yet whether a stored game goes on
    idle,              // no game is recorded
    waitingForAnchor,  // a new game has begun and is not yet in reach
    recording,
  };

  GameRecord::Environment environment_() const;
  bool inReach_() const;
  void add_(std::int64_t frame, GameRecord::What what);
  void anchor_();
  void store_();
  void writeFinished_();
  // The replay's side of each step.
  void replayBeginFrame_();
  void replayEndFrame_();
  void replayAnchor_();
  void replayCheckpoint_(int step_index, bool quit);
  void replayEnd_(int score, int week);
  void fail_(std::string why);
  // The first entry of the replayed session, and the one past its last.
  void findSession_();
  void applyEnvironment_(const GameRecord::Environment& environment);

  EState state_ = EState::launch;
  GameRecord record_;
  // What the launch saw, kept until it decides (a resume makes it its session).
  GameRecord::Resume launch_;
  std::vector<GameRecord::Entry> launchEntries_;
  // What the record last noted of the machine and the clock.
  GameRecord::Environment noted_;
  std::optional<engine::Clock::State> notedClock_;
  int lastStepIndex_ = 0;
  std::string lastRecord_;
  std::string lastRecordFile_;

  std::shared_ptr<Replay> replay_;
  std::size_t next_ = 0;        // the next entry of the replayed session to use
  std::size_t sessionEnd_ = 0;  // one past the session's last entry
  bool replayAnchored_ = false;
  bool replayStarted_ = false;  // the replayed new game has begun (the title's mode pressed)
  std::int64_t framesToAnchor_ = 0;
  static inline std::shared_ptr<Replay> pending_;
};
