// The one helper for synthetic pointer input: the events of a drag and a click, one a frame,
// marked as the source's, run by a caller's frames or from inside the game by a routine whose
// events are each handled at the start of the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PointerGesture.h"
#include "support/FrameRig.h"

namespace {

using engine::InputEvent;
using engine::PointerGesture;
using engine::Vec2;
using Type = InputEvent::Type;

TEST(PointerGesture, ADragIsAPressEvenMovesEndingOnTheTargetAndAReleaseThere) {
  const auto g = PointerGesture::Drag({10, 20}, {50, 100}, 4, {.touch = true});
  const std::vector<InputEvent>& e = g.events();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].type, Type::PointerDown);
  EXPECT_EQ(e[0].position, (Vec2{10, 20}));
  const Vec2 moves[] = {{20, 40}, {30, 60}, {40, 80}, {50, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e[1 + i].type, Type::PointerMove) << i;
    EXPECT_EQ(e[1 + i].position, moves[i]) << i;
  }
  EXPECT_EQ(e[5].type, Type::PointerUp);
  EXPECT_EQ(e[5].position, (Vec2{50, 100}));
  for (const InputEvent& each : e) {
    EXPECT_TRUE(each.touch);
    EXPECT_FALSE(each.derived);
  }
}

TEST(PointerGesture, AClickIsAPressAndAReleaseAtOnePointAndDerivedInputIsMarked) {
  const auto g = PointerGesture::Click({7, 8}, {.derived = true});
  ASSERT_EQ(g.events().size(), 2u);
  EXPECT_EQ(g.events()[0].type, Type::PointerDown);
  EXPECT_EQ(g.events()[1].type, Type::PointerUp);
  for (const InputEvent& e : g.events()) {
    EXPECT_EQ(e.position, (Vec2{7, 8}));
    EXPECT_TRUE(e.derived);
    EXPECT_FALSE(e.touch);
  }
  auto joined = PointerGesture::Press({1, 1});
  joined.Then(PointerGesture::Moves({1, 1}, {3, 1}, 2)).Then(PointerGesture::Release({3, 1}));
  EXPECT_EQ(joined.events().size(), 4u);
}

// Which events each frame's dispatch saw: the input state after the frame's events.
struct Seen {
  std::int64_t frame;
  bool down;
  Vec2 at;
};

TEST(PointerGesture, RunQueuesOneEventBeforeEachOfTheCallersFrames) {
  frame_rig::Rig rig(1.0 / 60);
  std::vector<Seen> seen;
  auto* probe = rig.Create("Probe")->AddComponent<frame_rig::UpdateHook>();
  probe->onUpdate = [&] {
    seen.push_back({engine::Time::frameCount(), engine::Input::GetMouseButton(),
                    engine::Input::MousePosition()});
  };
  rig.Frame();
  seen.clear();
  PointerGesture::Drag({0, 0}, {30, 0}, 3).Run(rig.engine(), [&] { rig.Frame(); });
  ASSERT_EQ(seen.size(), 5u) << "one frame per event";
  EXPECT_TRUE(seen[0].down);
  EXPECT_EQ(seen[1].at, (Vec2{10, 0}));
  EXPECT_EQ(seen[3].at, (Vec2{30, 0}));
  EXPECT_FALSE(seen[4].down);
}

TEST(PointerGesture, PlayedFromARoutineEachEventIsHandledAtTheStartOfTheNextFrame) {
  frame_rig::Rig rig(1.0 / 60);
  std::vector<Seen> seen;
  std::int64_t started = -1, ended = -1;
  auto* probe = rig.Create("Probe")->AddComponent<frame_rig::UpdateHook>();
  probe->onUpdate = [&] {
    seen.push_back({engine::Time::frameCount(), engine::Input::GetMouseButton(),
                    engine::Input::MousePosition()});
    if (engine::Time::frameCount() != 3) return;
    started = engine::Time::frameCount();
    probe->StartCoroutine([](std::int64_t* end) -> engine::Routine {
      co_await PointerGesture::Play(PointerGesture::Click({5, 5}));
      *end = engine::Time::frameCount();
    }(&ended));
  };
  rig.Frames(8);
  ASSERT_GE(started, 0);
  // Frame 3 starts it and queues the press; frame 4 handles the press and queues the release;
  // frame 5 handles the release, and the routine ends in that frame.
  for (const Seen& s : seen) EXPECT_EQ(s.down, s.frame == started + 1) << s.frame;
  EXPECT_EQ(ended, started + 2);
}

}  // namespace
