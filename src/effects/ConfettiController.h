// Confetti: while its object is active, small coloured paper rectangles rain down over the
// area, turning and fluttering, and start again at the top when they fall out of it.
#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

class ConfettiController : public engine::Component {
 public:
  int pieceCount = 40;
  engine::Vec2 area{1080.0f, 1920.0f};  // local units, centred on this object
  engine::Vec2 pieceSizeMin{16.0f, 28.0f};
  engine::Vec2 pieceSizeMax{26.0f, 44.0f};
  float fallSpeedMin = 450.0f;  // units per second
  float fallSpeedMax = 850.0f;
  float swayAmplitude = 60.0f;  // units
  float swayRateMin = 1.5f;     // radians per second
  float swayRateMax = 3.5f;
  float spinSpeedMax = 300.0f;        // degrees per second, either way
  float flutterSpeedMax = 420.0f;     // degrees per second about the vertical axis
  std::vector<engine::Color> colors;  // empty: the built-in festive palette

  void OnEnable() override;
  void Update() override;

  // The pieces currently made (for tests and tools).
  int PieceCount() const { return static_cast<int>(pieces.size()); }
  engine::GameObject* PieceObject(int index) const;

 private:
  struct Piece {
    engine::Ref<engine::GameObject> object;
    float baseX = 0.0f;
    float y = 0.0f;
    float fallSpeed = 0.0f;  // units per second
    float swayPhase = 0.0f;  // radians
    float swayRate = 0.0f;   // radians per second
    float spin = 0.0f;       // degrees per second
    float flutter = 0.0f;    // degrees per second
  };

  void makePieces_();
  // Puts a piece somewhere above the top; spread over `spread` units upwards.
  void launch_(Piece& piece, float spread);

  std::vector<Piece> pieces;
};
