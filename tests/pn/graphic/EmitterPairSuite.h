// The behaviour shared by both emitter and particle pairs (the library's and the game's), as a
// typed test suite; each pair instantiates it with its own defaults.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/random/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/FrameRig.h"

namespace emitter_pair {

// Emitter and particle types with the emitter's default particle count.
template <class EmitterT, class ParticleT, int DefaultCount>
struct Pair {
  using Emitter = EmitterT;
  using Particle = ParticleT;
  static constexpr int cDefaultCount = DefaultCount;
};

// Template for one spark; the group is optional so that tests can cover particles with and without
// an opacity group of their own.
inline engine::Template sparkTemplate(bool with_group = false) {
  return engine::Template("Spark", [with_group](engine::GameObject* root) {
    root->AddComponent<engine::RectTransform>(engine::Vec2{12, 12});
    root->AddComponent<engine::Image>();
    if (with_group) root->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  });
}

// GoogleTest builds a fresh fixture for each test and pair, so the rig starts anew. The base class
// depends on P, which is why the test bodies reach its members through this->.
template <class P>
class EmitterPair : public ::testing::Test {
 protected:
  // A quarter second is exact in binary, so four frames add up to 1 s without rounding error.
  static constexpr double cFrame = 0.25;  // seconds

  // The fixed seed gives each test the same random sequence whatever ran before it.
  EmitterPair() : rig(cFrame) { engine::Random::Seed(20240611); }

  // An emitter configured by `setup` before its first frame.
  template <class F>
  typename P::Emitter* makeEmitter(F setup) {
    engine::GameObject* o = rig.Create("emitter");
    auto* e = o->template AddComponent<typename P::Emitter>();
    // Set before setup runs, so a caller may still replace it; no frame passes in between, so the
    // emitter's own first emission sees the final settings.
    e->particlePrehab = sparkTemplate();
    setup(*e);
    return e;
  }
  // Looks at direct children only, and skips those without the particle component.
  std::vector<typename P::Particle*> particlesOf(engine::GameObject* emitter) {
    std::vector<typename P::Particle*> out;
    for (engine::Transform* child : emitter->transform()->children())
      if (auto* p = child->gameObject()->template GetComponent<typename P::Particle>())
        out.push_back(p);
    return out;
  }

  frame_rig::Rig rig;
};

TYPED_TEST_SUITE_P(EmitterPair);

TYPED_TEST_P(EmitterPair, EmitsItsDefaultCountByItselfBeforeItsFirstFrame) {
  auto* e = this->makeEmitter([](auto&) {});
  EXPECT_EQ(e->numParticle, TypeParam::cDefaultCount);
  // Adding the component alone emits nothing; the first frame does it.
  EXPECT_TRUE(this->particlesOf(e->gameObject()).empty());
  this->rig.Frame();
  const auto particles = this->particlesOf(e->gameObject());
  ASSERT_EQ(static_cast<int>(particles.size()), TypeParam::cDefaultCount);
  for (auto* p : particles) {
    EXPECT_EQ(p->transform()->localScale(), engine::Vec3::One());
    EXPECT_NE(p->Group(), nullptr) << "an opacity group is added when the template has none";
  }
}

TYPED_TEST_P(EmitterPair, ParticlesFlyIntoAllFourDiagonalQuartersWithinTheSpeedRange) {
  auto* e = this->makeEmitter([](auto& em) {
    em.numParticle = 200;
    em.velMin = 40.0f;
    em.velMax = 90.0f;
    em.particleLifeTime = 2.5f;
    em.velAlpha = -0.5f;
  });
  // Called directly with no frame run, so velocities are as emitted, not yet damped, and positions
  // are still zero.
  e->Emit();
  const auto particles = this->particlesOf(e->gameObject());
  ASSERT_EQ(particles.size(), 200u);
  std::set<std::pair<bool, bool>> quarters;
  for (auto* p : particles) {
    EXPECT_GE(std::fabs(p->vel.x), 40.0f);
    EXPECT_LE(std::fabs(p->vel.x), 90.0f);
    EXPECT_GE(std::fabs(p->vel.y), 40.0f);
    EXPECT_LE(std::fabs(p->vel.y), 90.0f);
    EXPECT_EQ(p->vel.z, 0.0f);
    EXPECT_FLOAT_EQ(p->lifeTime, 2.5f);
    EXPECT_FLOAT_EQ(p->velAlpha, -0.5f);
    EXPECT_EQ(p->transform()->localPosition(), engine::Vec3::Zero());
    // Keeps the signs of x and y. With speeds of at least 40 no component is zero, so four
    // distinct pairs mean that all four quarters were hit.
    quarters.insert({p->vel.x > 0, p->vel.y > 0});
  }
  EXPECT_EQ(quarters.size(), 4u);
}

TYPED_TEST_P(EmitterPair, RemovesItselfWithItsParticlesWhenItsLifeIsOver) {
  // Zero particles is a case of its own: the emitter must live out its time even with nothing to
  // look after.
  for (int count : {0, 3}) {
    auto* e = this->makeEmitter([count](auto& em) {
      em.numParticle = count;
      em.lifeTime = 1.0f;
      // Far longer than the emitter's 1 s, so particles that vanish do so with the emitter and not
      // by their own age.
      em.particleLifeTime = 10.0f;
    });
    // A Ref tests false once its object is gone, where a raw pointer would dangle; the particles
    // are held the same way below.
    engine::Ref<engine::GameObject> emitter = e->gameObject();
    this->rig.Frame();
    std::vector<engine::Ref<engine::GameObject>> parts;
    for (auto* p : this->particlesOf(emitter.Get())) parts.emplace_back(p->gameObject());
    EXPECT_EQ(static_cast<int>(parts.size()), count);
    this->rig.Frames(3);  // 1 s of life used up, not yet below 0
    EXPECT_TRUE(emitter) << count;
    this->rig.Frame();
    EXPECT_FALSE(emitter) << count;
    for (auto& part : parts) EXPECT_FALSE(part);
  }
}

TYPED_TEST_P(EmitterPair, ParticleSlowsOncePerFrameAndMovesByItsVelocity) {
  engine::GameObject* o = this->rig.Create("spark");
  auto* p = o->template AddComponent<typename TypeParam::Particle>();
  p->vel = engine::Vec3{400, -200, 0};
  p->damping = 0.5f;
  p->velAlpha = 0.0f;
  engine::Vec3 expected{};
  engine::Vec3 vel = p->vel;
  for (int i = 0; i < 4; ++i) {
    this->rig.Frame();
    // Damping comes before the move: the first frame halves 400 to 200 and moves x by 200 * 0.25 =
    // 50, the next by 25. Moving first would give 100.
    vel *= 0.5f;
    expected += vel * static_cast<float>(this->cFrame);
    EXPECT_EQ(o->transform()->localPosition(), expected) << i;
    EXPECT_EQ(p->Pos(), expected);
  }
}

TYPED_TEST_P(EmitterPair, ParticleFadesAtItsRateAndGoesAtTheEndOfItsLife) {
  engine::GameObject* o = this->rig.Create("spark");
  auto* p = o->template AddComponent<typename TypeParam::Particle>();
  engine::Ref<engine::GameObject> ref = o;
  p->lifeTime = 3.0f;
  p->velAlpha = -1.0f;
  ASSERT_FLOAT_EQ(p->Group()->alpha, 1.0f);
  this->rig.Frames(2);
  EXPECT_FLOAT_EQ(p->Group()->alpha, 0.5f);
  this->rig.Frames(2);
  EXPECT_FLOAT_EQ(p->Group()->alpha, 0.0f) << "fully transparent after 1 s";
  this->rig.Frames(7);  // 2.75 s
  // Must stop here if the object is gone, since p would dangle on the next line.
  ASSERT_TRUE(ref);
  EXPECT_FLOAT_EQ(p->Group()->alpha, 0.0f) << "stays at 0, never below";
  this->rig.Frames(2);  // 3.25 s
  EXPECT_FALSE(ref);
}

TYPED_TEST_P(EmitterPair, ParticleKeepsTheTemplatesOwnGroup) {
  engine::GameObject* o = sparkTemplate(true).Instantiate();
  auto* own = o->GetComponent<engine::CanvasGroup>();
  auto* p = o->template AddComponent<typename TypeParam::Particle>();
  EXPECT_EQ(p->Group(), own);
  std::vector<engine::CanvasGroup*> groups;
  o->GetComponentsInChildren(groups);
  // One group in total shows that the particle took over the existing one and added no second.
  EXPECT_EQ(groups.size(), 1u);
}

// Each TYPED_TEST_P above must be listed here; GoogleTest reports an error for one left out.
REGISTER_TYPED_TEST_SUITE_P(EmitterPair, EmitsItsDefaultCountByItselfBeforeItsFirstFrame,
                            ParticlesFlyIntoAllFourDiagonalQuartersWithinTheSpeedRange,
                            RemovesItselfWithItsParticlesWhenItsLifeIsOver,
                            ParticleSlowsOncePerFrameAndMovesByItsVelocity,
                            ParticleFadesAtItsRateAndGoesAtTheEndOfItsLife,
                            ParticleKeepsTheTemplatesOwnGroup);

}  // namespace emitter_pair
