// Creates the floating combo labels ("2 Combo!") of a division pass and holds their tables: the
// place of each board cell and the font size and colour by combo count.
#pragma once

#include <array>
#include <span>
#include <utility>

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "pn/scene/SingletonBehaviour.h"

class ComboParticleController;

namespace engine {
class Text;
}

class ComboEffectManager : public PN::Scene::SingletonBehaviour<ComboEffectManager> {
 public:
  static constexpr int cGridSize = 3;
  static constexpr int cNumComboEntries = 9;  // combo counts 1 to 9

  // The label template: an object with a text and a ComboParticleController.
  engine::Template particlePrehab;

  // Scene settings that keep labels readable. With keepOnScreen set, a new
  // label is clamped to lie whole inside the label area (this object's local
  // units) and the visible screen less screenMargin, and is moved up or down,
  // as little as it takes and as far as the area allows, off the numbers that
  // just changed (boxes of changedNumberSize around the points Birth is given)
  // and off the labels of earlier passes still shown.
  bool keepOnScreen = false;
  engine::Vec2 labelAreaMin{-1e6f, -1e6f};
  engine::Vec2 labelAreaMax{1e6f, 1e6f};
  float screenMargin = 16;
  engine::Vec2 changedNumberSize{0, 0};

  // Place of the label for board cell [x, y], in this object's local units; x and y outside
  // 0..2 are clamped to the grid.
  engine::Vec3 GetComboEffectPos(int x, int y) const;
  // Font size and colour for combo count `num`; counts outside 1..9 use the nearest entry.
  int GetComboEffectFontSize(int num) const;
  engine::Color GetComboEffectFontColor(int num) const;

  // A new label under this object at `pos` (local units) showing `number`; `changed` are the
  // world places of the numbers the pass changed (see keepOnScreen). nullptr without a
  // template.
  ComboParticleController* Birth(const engine::Vec3& pos, int number,
                                 std::span<const engine::Vec3> changed = {});

  void Awake() override;

 private:
  // A box in this object's local units: min, max.
  using Box = std::pair<engine::Vec2, engine::Vec2>;

  static int entryIndex_(int num);
  // Half the size of a label's ink at its largest, local units.
  static engine::Vec2 inkHalfSize_(const engine::Text& text);
  // Where a label of half size `half` (local units) at `pos` stays readable, clear of the
  // changed numbers and of the boxes `shown`.
  engine::Vec3 keepReadable_(engine::Vec3 pos, engine::Vec2 half,
                             std::span<const engine::Vec3> changed,
                             std::span<const Box> shown) const;

  std::array<std::array<engine::Vec3, cGridSize>, cGridSize> comboEffectPos{};
  std::array<int, cNumComboEntries> comboEffectFontSize{};
  std::array<engine::Color, cNumComboEntries> comboEffectFontColor{};
};
