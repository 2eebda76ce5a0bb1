// One game as what it was started with and the outside input it took: the
// seed, the mode, the rules version and the server's seed ticket, then each
// input at the frame it reached the game (pointer presses, moves and releases
// in whole canvas units, marked mouse or finger; keys; typed text; the wheel),
// the application's pauses, screen sizes, the clock where it parted from game
// time, the network's comings and goings, where the game was stored and where
// a later launch took it up again, and its end with the score. The seed and
// this list play the game again, frame for frame (RecordCodec writes and
// reads it; the game's GameRecorder makes it and plays it back).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/PointerGrid.h"
#include "engine/input/Input.h"

struct GameRecord {
  // How the game's first session began: a new game from the title, a result or the pause
  // menu (it takes input from its anchor on), or the first launch's tutorial (from the launch).
  enum class EStart : std::uint8_t { newGame = 0, firstLaunch = 1 };

  // What a session saw of its machine when it began.
  struct Environment {
    int width = 540;  // screen pixels
    int height = 960;
    bool network = true;
    bool desktopReducesMotion = false;
    int reducedMotionChoice = -1;  // the player's choice: -1 the desktop's, 0 off, 1 on
    bool operator==(const Environment&) const = default;
  };
  // The local clock as a start and the game time it was set at (engine::Clock).
  struct ClockState {
    std::int64_t startMs = 0;  // wall-clock milliseconds since 1970
    double gameTimeAtStart = 0;
    bool operator==(const ClockState&) const = default;
  };

  // --- the entries; each comes at a frame of its session -----------------------------------
  struct Pointer {
    engine::InputEvent::Type type = engine::InputEvent::Type::PointerMove;  // down, move or up
    bool touch = false;
    engine::PointerGrid::Units at{};
    bool operator==(const Pointer&) const = default;
  };
  struct Wheel {
    engine::PointerGrid::Units at{};
    std::int32_t x16 = 0, y16 = 0;  // the amount in sixteenths
    bool operator==(const Wheel&) const = default;
  };
  struct Key {
    bool down = true;
    engine::KeyCode key = engine::KeyCode::Unknown;
    bool operator==(const Key&) const = default;
  };
  struct Text {
    bool editing = false;  // a composition of the input method, not typed text
    std::string text;
    int cursor = 0;
    bool operator==(const Text&) const = default;
  };
  struct Pause {
    bool paused = true;
    bool operator==(const Pause&) const = default;
  };
  struct Resize {
    int width = 0, height = 0;
    bool operator==(const Resize&) const = default;
  };
  // The clock was set to the system's again at the start of this frame.
  struct ClockSet {
    std::int64_t startMs = 0;
    bool operator==(const ClockSet&) const = default;
  };
  struct Network {
    bool reachable = true;
    bool operator==(const Network&) const = default;
  };
  // The keyboard's marks as a game came within reach: what the next key does depends on them.
  struct Keys {
    bool ringShown = false;    // the focus ring in use (a key was pressed since the mouse)
    bool cursorShown = false;  // the board's cursor shown
    int cursorX = 1, cursorY = 1;
    bool keepInHand = false;  // the kept block in hand, not the stock's
    bool operator==(const Keys&) const = default;
  };
  // A new game takes input from here: the time and the clock as they stood at the end of
  // the frame before, the machine and the keyboard's marks.
  struct Anchor {
    std::int64_t frameCount = 0;
    double time = 0, realtime = 0;  // seconds
    ClockState clock;
    Environment environment;
    Keys keys;
    bool operator==(const Anchor&) const = default;
  };
  // The game was stored with the saved step `stepIndex` at the end of this frame (quit: the
  // application ended here).
  struct Checkpoint {
    int stepIndex = 0;
    bool quit = false;
    bool operator==(const Checkpoint&) const = default;
  };
  // A later launch took the stored game up at the saved step: a new session, its frames
  // counted from that launch.
  struct Resume {
    int stepIndex = 0;
    ClockState clock;
    Environment environment;
    bool operator==(const Resume&) const = default;
  };
  // The result: the game's score, the week it ended in, and a digest of its final state.
  struct End {
    int score = 0;
    int week = 0;
    std::uint64_t digest = 0;
    bool operator==(const End&) const = default;
  };

  using What = std::variant<Pointer, Wheel, Key, Text, Pause, Resize, ClockSet, Network, Anchor,
                            Checkpoint, Resume, End>;
  struct Entry {
    Entry() : what(Pointer{}) {}
    Entry(std::int64_t at_frame, What what_it_is) : frame(at_frame), what(std::move(what_it_is)) {}
    std::int64_t frame = 0;  // the frame of its session the entry belongs to
    What what;
    bool operator==(const Entry&) const = default;
  };

  // --- the record --------------------------------------------------------------------------
  int rulesVersion = 0;
  bool timeLimit = false;
  std::uint64_t seed = 0;
  std::string ticket;  // the server's seed ticket the game started with; empty offline
  EStart start = EStart::newGame;
  std::vector<Entry> entries;

  bool operator==(const GameRecord&) const = default;

  // The entry's input as the engine takes it, positions on `grid`; nullopt for entries
  // that are not input.
  static std::optional<engine::InputEvent> ToInput(const What& what,
                                                   const engine::PointerGrid& grid);
  // An outside input event as an entry (positions already on `grid`); nullopt for kinds a
  // record does not keep.
  static std::optional<What> FromInput(const engine::InputEvent& event,
                                       const engine::PointerGrid& grid);

  // The end, when the game reached it.
  const End* end() const;
  // The first session's anchor, when it has one.
  const Anchor* anchor() const;
  // The local clock when the game began taking input (nullopt before its anchor).
  std::optional<std::int64_t> StartClockMs() const;
};
