/*
 * Checks on a spy-free, real frame rig that the emitter throws a ring of number particles whose
 * count is the divisor and whose label is the number. A test wires the emitter, calls SetParticle
 * and then Emit, and reads the particles back as children of the emitter; nothing is emitted
 * before that second call. Frames are then stepped by hand to follow rotation, damping, fading and
 * removal. The last two tests build the finished effect from its template, and the final one moves
 * it to another parent so that it survives its first one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "effects/DividedNumberEmitter.h"
#include "effects/EffectTemplates.h"
#include "effects/EmitterRoot.h"
#include "effects/SimpleParticle.h"
#include "engine/random/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/FrameRig.h"
#include "support/TestNames.h"

namespace {

using engine::Vec3;
using frame_rig::Rig;

// A quarter second is exact in binary, so frame times add up without rounding and rotations can be
// compared closely.
constexpr double cFrame = 0.25;  // seconds
constexpr float cPi = 3.14159265f;

// A number label one level down, as the first text to be found.
engine::Template numberTemplate() {
  return engine::Template("Number", [](engine::GameObject* root) {
    root->AddComponent<engine::RectTransform>();
    auto* label = engine::CreateGameObject("Label", root->transform());
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::Text>("?", 80);
  });
}

// Holds a plain pointer into the rig's scene, so it must not be followed once the effect has
// removed itself; a test that waits for the removal takes an engine::Ref first.
struct Effect {
  explicit Effect(Rig& rig) {
    emitter = rig.Create("effect")->AddComponent<DividedNumberEmitter>();
    emitter->particlePrehab = numberTemplate();
  }
  // Keeps child order, which the ring tests rely on: index i must be the i-th particle around the
  // ring.
  std::vector<SimpleParticle*> particles() const {
    std::vector<SimpleParticle*> out;
    for (engine::Transform* c : emitter->transform()->children())
      if (auto* p = c->gameObject()->GetComponent<SimpleParticle>()) out.push_back(p);
    return out;
  }
  DividedNumberEmitter* emitter;
};

// Angle of a velocity in degrees, 0 to below 360.
float degrees(const Vec3& v) {
  float a = std::atan2(v.y, v.x) * 180.0f / cPi;
  // atan2 gives -180 to 180 degrees, so straight down comes out as -90 and is turned into 270 to
  // match the expected angles.
  return a < 0 ? a + 360.0f : a;
}

struct RingCase {
  int divisor;
  float scale;  // of every particle
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RingCase.
void PrintTo(const RingCase& c, std::ostream* os) { *os << "divisor " << c.divisor; }

class DividedNumberRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(DividedNumberRing, EvenRingFromStraightUpCounterClockwise) {
  const RingCase& c = GetParam();
  Rig rig(cFrame);
  Effect fx(rig);
  fx.emitter->SetParticle(c.divisor, 12);
  fx.emitter->Emit();
  const auto ps = fx.particles();
  ASSERT_EQ(static_cast<int>(ps.size()), c.divisor);
  for (int i = 0; i < c.divisor; ++i) {
    // For divisor 4 the angles are 90, 180, 270 and 360, and fmod brings the last back to 0, the
    // range that degrees() returns.
    const float expectedAngle = std::fmod(90.0f + 360.0f / c.divisor * i, 360.0f);
    EXPECT_NEAR(degrees(ps[i]->vel), expectedAngle, 0.01f) << i;
    EXPECT_NEAR(ps[i]->vel.Length(), 3000.0f, 0.5f) << "radius 300 times 10, particle " << i;
    EXPECT_FLOAT_EQ(ps[i]->damping, 0.8f);
    EXPECT_NEAR(ps[i]->transform()->localScale().x, c.scale, 1e-4f);
    EXPECT_EQ(ps[i]->transform()->localScale().y, ps[i]->transform()->localScale().x);
    EXPECT_EQ(ps[i]->gameObject()->GetComponentInChildren<engine::Text>()->text, "12");
  }
}

// The expected scale is one over the square root of the divisor, so 4 gives 0.5 and 7 gives about
// 0.378. For 10 it would be about 0.316, which is below the smallest scale, 0.35, so that case
// pins the lower limit.
INSTANTIATE_TEST_SUITE_P(Divisors, DividedNumberRing,
                         ::testing::Values(RingCase{1, 1.0f}, RingCase{2, 0.70710678f},
                                           RingCase{4, 0.5f}, RingCase{7, 0.37796447f},
                                           RingCase{10, 0.35f}),
                         test_support::PrintedName());

TEST(DividedNumberEmitter, LargeRingKeepsItsSpacingWithRaggedRadii) {
  // The radii are random here, so a fixed seed makes each run draw the same ones.
  engine::Random::Seed(7);
  Rig rig(cFrame);
  Effect fx(rig);
  fx.emitter->SetParticle(16, 3);
  fx.emitter->Emit();
  const auto ps = fx.particles();
  ASSERT_EQ(ps.size(), 16u);
  std::set<int> speeds;
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(degrees(ps[i]->vel), std::fmod(90.0f + 22.5f * i, 360.0f), 0.01f) << i;
    const float speed = ps[i]->vel.Length();
    // With speed being ten times the radius, these bounds stand for radii from 150 to 600; the
    // half unit absorbs float rounding.
    EXPECT_GE(speed, 1500.0f - 0.5f);
    EXPECT_LE(speed, 6000.0f + 0.5f);
    // Cutting to whole numbers keeps tiny rounding differences from passing as different radii.
    speeds.insert(static_cast<int>(speed));
    EXPECT_FLOAT_EQ(ps[i]->transform()->localScale().x, 0.35f);
  }
  EXPECT_GT(speeds.size(), 8u) << "a radius is drawn for each particle";
}

TEST(DividedNumberEmitter, WaitsForItsOwnerAndEmitsNothingForNoDivisor) {
  Rig rig(cFrame);
  Effect idle(rig);
  idle.emitter->SetParticle(4, 8);
  Effect none(rig);
  none.emitter->SetParticle(0, 8);
  // Half a second is two frames; the test runs three in all before it expects the object to be
  // gone.
  none.emitter->lifeTime = 0.5f;
  none.emitter->Emit();
  // The reference turns false when the object is destroyed, which a plain pointer could not show.
  engine::Ref<engine::GameObject> noneObject = none.emitter->gameObject();
  rig.Frame();
  EXPECT_TRUE(idle.particles().empty()) << "it does not emit by itself";
  EXPECT_TRUE(none.particles().empty());
  rig.Frames(2);
  EXPECT_FALSE(noneObject) << "an empty effect still removes itself";
}

TEST(DividedNumberEmitter, TurnsAboutTheVerticalAxisAndFliesOutWithDamping) {
  Rig rig(cFrame);
  Effect fx(rig);
  fx.emitter->velRotateY = 90.0f;
  fx.emitter->SetParticle(2, 6);
  fx.emitter->Emit();
  const Vec3 v0 = fx.particles()[0]->vel;
  rig.Frame();
  // 90 degrees a second over a quarter second is 22.5 degrees.
  EXPECT_FLOAT_EQ(fx.emitter->transform()->localRotationY(), 22.5f);
  const Vec3 p1 = fx.particles()[0]->transform()->localPosition();
  // Damping is applied before the move. The first particle starts straight up at 3000, so it
  // covers 3000 * 0.8 * 0.25 = 600 in this frame and 3000 * 0.64 * 0.25 = 480 in the next.
  EXPECT_NEAR(p1.y, v0.y * 0.8f * cFrame, 1e-2f);
  rig.Frame();
  EXPECT_FLOAT_EQ(fx.emitter->transform()->localRotationY(), 45.0f);
  EXPECT_NEAR(fx.particles()[0]->transform()->localPosition().y, p1.y + v0.y * 0.8f * 0.8f * cFrame,
              1e-2f);
}

TEST(DivisionEffectTemplate, RingOfBoldOutlinedNumbersThatFade) {
  Rig rig(cFrame);
  engine::GameObject* fx = EffectTemplates::DivisionEffect().Instantiate();
  auto* emitter = fx->GetComponent<DividedNumberEmitter>();
  ASSERT_NE(emitter, nullptr);
  ASSERT_TRUE(emitter->particlePrehab);
  emitter->SetParticle(3, 42);
  emitter->Emit();
  int count = 0;
  // Unlike Effect::particles(), this loop does not filter, so a child that is not a number
  // particle fails the test.
  for (engine::Transform* c : fx->transform()->children()) {
    ++count;
    auto* text = c->gameObject()->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "42");
    EXPECT_TRUE(text->bold);
    EXPECT_GT(text->outlineWidth, 0.0f);
    EXPECT_LT(text->outlineColor.a, 1.0f) << "a soft outline";
    EXPECT_GT(text->color.r + text->color.g + text->color.b, 2.7f) << "white-ish";
    EXPECT_NE(c->gameObject()->GetComponent<SimpleParticle>(), nullptr);
  }
  EXPECT_EQ(count, 3);
  // The alpha is read from the first child before and after half a second, so that particle has to
  // live longer than the two frames between.
  const float before =
      fx->transform()->children()[0]->gameObject()->GetComponent<engine::CanvasGroup>()->alpha;
  rig.Frames(2);
  const float after =
      fx->transform()->children()[0]->gameObject()->GetComponent<engine::CanvasGroup>()->alpha;
  EXPECT_LT(after, before);
}

TEST(DivisionEffect, MovedUnderTheEmitterRootItOutlivesTheBlock) {
  Rig rig(cFrame);
  auto* root = rig.Create("EmitterRoot")->AddComponent<EmitterRoot>();
  engine::GameObject* block = rig.Create("block");
  block->transform()->SetLocalPosition(Vec3{200, -100, 0});
  engine::GameObject* fx = EffectTemplates::DivisionEffect().Instantiate(block->transform());
  auto* emitter = fx->GetComponent<DividedNumberEmitter>();
  emitter->SetParticle(2, 5);
  emitter->Emit();
  // Zeroing the local position first puts the effect exactly on the block. The move to the new
  // parent then keeps the world position, which is why (200, -100, 0) is expected at the end. Both
  // steps must come before the block is destroyed, since its children go with it.
  fx->transform()->SetLocalPosition(Vec3::Zero());
  fx->transform()->SetParent(EmitterRoot::Instance()->transform(), true);
  EXPECT_EQ(EmitterRoot::Instance(), root);
  engine::Ref<engine::GameObject> ref = fx;
  engine::Destroy(block);
  rig.Frame();
  ASSERT_TRUE(ref);
  EXPECT_EQ(fx->transform()->position(), (Vec3{200, -100, 0}));
}

}  // namespace
