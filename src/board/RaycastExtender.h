// An invisible hit area: a graphic that draws nothing but takes pointer hits
// (a board cell's drop area).
#pragma once

#include "engine/ui/Graphic.h"

class RaycastExtender : public engine::Graphic {
 public:
  bool Draws() const override { return false; }
};
