// With motion reduced, the game leaves its particles and confetti out and
// holds its labels still, yet plays exactly the same game: the effects draw
// the random numbers they would, so the numbers the stock brings stay the
// same move for move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/ComboParticleController.h"
#include "engine/scene/Scene.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/graphic/SimpleParticle.h"
#include "scene/driver/GameBot.h"
#include "support/GameSceneRig.h"

namespace {

using PN::Animation::ReducedMotion;

// Frames in which each kind of motion was on screen.
struct MotionCounts {
  int particleFrames = 0, confettiFrames = 0, springFrames = 0;
};

class MotionCounter : public engine::Component {
 public:
  void Update() override {
    if (engine::FindObjectOfType<PN::Graphic::SimpleParticle>()) ++counts.particleFrames;
    if (engine::Find("ConfettiPiece")) ++counts.confettiFrames;
    for (auto* label : engine::Scene::Current()->FindObjectsOfType<ComboParticleController>())
      if (label->transform()->localScale().x != 1.0f) ++counts.springFrames;
  }
  MotionCounts counts;
};

struct Played {
  std::vector<scene::GameBot::GameReport> games;
  std::string board, stock;  // at the end
  MotionCounts counts;
};

Played play(bool reduced) {
  game_test::GameSceneRig rig(/*tutorial_finished=*/true, /*seed=*/11);
  ReducedMotion::SetChoice(reduced ? ReducedMotion::EChoice::on : ReducedMotion::EChoice::off);
  auto* counter = rig.engine().scene().CreateObject("Counter")->AddComponent<MotionCounter>();
  scene::GameBot bot(rig.engine());
  Played p;
  p.games = bot.Play(2);
  p.board = rig.board().GetSaveData();
  p.stock = rig.stock().GetSaveData();
  p.counts = counter->counts;
  return p;
}

TEST(ReducedMotionGame, TheSameSeedPlaysTheSameGamesWithoutParticlesConfettiOrSprings) {
  const Played full = play(false);
  const Played reduced = play(true);

  ASSERT_EQ(full.games.size(), 2u);
  ASSERT_EQ(reduced.games.size(), 2u);
  for (size_t i = 0; i < full.games.size(); ++i) {
    EXPECT_TRUE(full.games[i].finished) << "game " << i;
    EXPECT_EQ(reduced.games[i].score, full.games[i].score) << "game " << i;
    EXPECT_EQ(reduced.games[i].moves, full.games[i].moves) << "game " << i;
    EXPECT_EQ(reduced.games[i].largestCombo, full.games[i].largestCombo) << "game " << i;
  }
  EXPECT_EQ(reduced.board, full.board);
  EXPECT_EQ(reduced.stock, full.stock) << "the same numbers are on their way";

  // The full game did show all three, so their absence below means something.
  EXPECT_GT(full.counts.particleFrames, 0);
  EXPECT_GT(full.counts.confettiFrames, 0);
  EXPECT_GT(full.counts.springFrames, 0);
  EXPECT_EQ(reduced.counts.particleFrames, 0);
  EXPECT_EQ(reduced.counts.confettiFrames, 0);
  EXPECT_EQ(reduced.counts.springFrames, 0);
}

}  // namespace
