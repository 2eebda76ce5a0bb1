// Creates the floating combo labels ("2 Combo!") of a division pass and holds their tables: the
// place of each board cell and the font size and colour by combo count.
#pragma once

#include <array>

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "pn/scene/SingletonBehaviour.h"

class ComboParticleController;

class ComboEffectManager : public PN::Scene::SingletonBehaviour<ComboEffectManager> {
 public:
  static constexpr int cGridSize = 3;
  static constexpr int cNumComboEntries = 9;  // combo counts 1 to 9

  // The label template: an object with a text and a ComboParticleController.
  engine::Template particlePrehab;

  // Place of the label for board cell [x, y], in this object's local units; x and y outside
  // 0..2 are clamped to the grid.
  engine::Vec3 GetComboEffectPos(int x, int y) const;
  // Font size and colour for combo count `num`; counts outside 1..9 use the nearest entry.
  int GetComboEffectFontSize(int num) const;
  engine::Color GetComboEffectFontColor(int num) const;

  // A new label under this object at `pos` (local units) showing `number`; nullptr without a
  // template.
  ComboParticleController* Birth(const engine::Vec3& pos, int number);

  void Awake() override;

 private:
  static int entryIndex_(int num);

  std::array<std::array<engine::Vec3, cGridSize>, cGridSize> comboEffectPos{};
  std::array<int, cNumComboEntries> comboEffectFontSize{};
  std::array<engine::Color, cNumComboEntries> comboEffectFontColor{};
};
