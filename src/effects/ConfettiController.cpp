/*
 * Keeps a set of confetti pieces falling over an area while the component is enabled. Enabling
 * tops up the set and launches each piece from above the top edge. Every frame then moves, sways
 * and turns them, and a piece that sinks below the bottom is launched again with new random
 * values, so pieces are reused during the fall and not created anew.
 */
#include "effects/ConfettiController.h"

#include <cmath>
#include <cstdint>

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/utils/Utils.h"

namespace {

constexpr float cMargin = 60.0f;  // units beyond the area's edge where pieces turn back
const std::uint32_t cPalette[] = {0xFFD23FFF, 0xFF8B32FF, 0xFF33F9FF, 0xB033FFFF, 0x3356FFFF,
                                  0x33B3FFFF, 0x33FFB8FF, 0xE2FF33FF, 0xFF3394FF, 0xFFFFFFFF};

}  // namespace

engine::GameObject* ConfettiController::PieceObject(int index) const {
  if (index < 0 || index >= PieceCount()) return nullptr;
  return pieces[static_cast<size_t>(index)].object.Get();
}

void ConfettiController::makePieces_() {
  // Pieces whose object is gone are dropped before counting, so the loop replaces them. The others
  // are kept from one enabling to the next, even when pieceCount has since been lowered.
  std::erase_if(pieces, [](const Piece& p) { return !p.object; });
  while (PieceCount() < pieceCount) {
    engine::GameObject* o = engine::CreateGameObject("ConfettiPiece", transform());
    const engine::Vec2 size{engine::Random::Range(pieceSizeMin.x, pieceSizeMax.x),
                            engine::Random::Range(pieceSizeMin.y, pieceSizeMax.y)};
    o->AddComponent<engine::RectTransform>(size);
    engine::Color color;
    if (colors.empty()) {
      const int n = static_cast<int>(sizeof(cPalette) / sizeof(cPalette[0]));
      color = PN::Utils::Utils::GetRgbColor(cPalette[engine::Random::Range(0, n)]);
    } else {
      color =
          colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
    }
    auto* image = o->AddComponent<engine::Image>(color, engine::Image::Shape::Rounded, 3.0f);
    image->raycastTarget = false;
    pieces.push_back(Piece{o});
  }
}

// These draws share their random source with the game, so adding or dropping one shifts the
// numbers the game gets afterwards.
void ConfettiController::launch_(Piece& piece, float spread) {
  const float half_w = area.x * 0.5f;
  piece.baseX = engine::Random::Range(-half_w, half_w);
  // spread staggers the arrivals: with an area 1000 high and a spread of 300, pieces start between
  // 560 and 860.
  piece.y = area.y * 0.5f + cMargin + engine::Random::Range(0.0f, spread);
  piece.fallSpeed = engine::Random::Range(fallSpeedMin, fallSpeedMax);
  piece.swayPhase = engine::Random::Range(0.0f, 6.2831855f);
  piece.swayRate = engine::Random::Range(swayRateMin, swayRateMax);
  piece.spin = engine::Random::Range(-spinSpeedMax, spinSpeedMax);
  // Unlike spin, which may go either way or be close to zero, flutter keeps at least 30% of its
  // maximum.
  piece.flutter = engine::Random::Range(flutterSpeedMax * 0.3f, flutterSpeedMax);
  if (piece.object) {
    engine::Transform* t = piece.object->transform();
    t->SetLocalRotationZ(engine::Random::Range(0.0f, 360.0f));
    t->SetLocalRotationY(engine::Random::Range(0.0f, 360.0f));
    t->SetLocalPosition(
        engine::Vec3{piece.baseX + swayAmplitude * std::sin(piece.swayPhase), piece.y, 0.0f});
  }
}

void ConfettiController::OnEnable() {
  makePieces_();
  // The first wave comes in one burst from just above the top.
  const bool shown = !PN::Animation::ReducedMotion::IsOn();
  for (Piece& piece : pieces) {
    launch_(piece, area.y * 0.3f);
    if (piece.object) piece.object->SetActive(shown);
  }
}

void ConfettiController::Update() {
  const float dt = engine::Time::DeltaTime();
  const float bottom = -area.y * 0.5f - cMargin;
  // With motion reduced the pieces fall unseen: their draws of random numbers
  // go on as they would, so the game's own draws stay the same.
  const bool shown = !PN::Animation::ReducedMotion::IsOn();
  for (Piece& piece : pieces) {
    if (!piece.object) continue;
    if (piece.object->activeSelf() != shown) piece.object->SetActive(shown);
    piece.y -= piece.fallSpeed * dt;
    // Relaunching before the position is written shows the piece back at the top in this same
    // frame. With an area 1000 high this happens below -560.
    if (piece.y < bottom) launch_(piece, area.y * 0.2f);
    piece.swayPhase += piece.swayRate * dt;
    engine::Transform* t = piece.object->transform();
    t->SetLocalPosition(
        engine::Vec3{piece.baseX + swayAmplitude * std::sin(piece.swayPhase), piece.y, 0.0f});
    // fmod keeps the angle within one turn: 350 plus 20 becomes 10.
    t->SetLocalRotationZ(std::fmod(t->localRotationZ() + piece.spin * dt, 360.0f));
    t->SetLocalRotationY(std::fmod(t->localRotationY() + piece.flutter * dt, 360.0f));
  }
}
