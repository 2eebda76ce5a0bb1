// The division effect: a ring of copies of a block's new number flying out from the block and
// fading, the ring turning about the vertical axis.
#pragma once

#include "effects/SimpleEmitter.h"
#include "engine/math/Vector.h"

class DividedNumberEmitter : public SimpleEmitter {
 public:
  static constexpr float cDamping = 0.8f;       // per frame
  static constexpr float cSpeedFactor = 10.0f;  // start speed per unit of ring radius, 1/s
  static constexpr float cMinScale = 0.35f;
  static constexpr int cMaxEvenRing = 10;  // larger rings get ragged radii

  int number = 0;            // what every particle shows
  float rotateY = 0.0f;      // degrees about the vertical axis
  float velRotateY = 0.0f;   // degrees per second
  float birthSize = 300.0f;  // radius of the ring of start velocities

  // num_dvided particles showing num.
  void SetParticle(int num_dvided, int num) {
    numParticle = num_dvided;
    number = num;
  }
  // Launches the ring; the owner calls it (the emitter does not start by itself).
  void Emit() override;

  // Start offset of particle i of n: counter-clockwise from straight up, evenly spaced.
  engine::Vec3 BirthEmitPos(int n, int i) const;

  void Start() override {}
  void Update() override;
};
