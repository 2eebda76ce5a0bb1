#include "effects/ComboEffectManager.h"

#include <algorithm>
#include <cstdint>

#include "effects/ComboParticleController.h"
#include "engine/scene/GameObject.h"
#include "pn/utils/Utils.h"

namespace {

constexpr std::array<int, ComboEffectManager::cNumComboEntries> cFontSizes = {
    100, 120, 140, 160, 180, 200, 200, 200, 200};
// 0xRRGGBBAA.
constexpr std::array<std::uint32_t, ComboEffectManager::cNumComboEntries> cFontColors = {
    0xE6E573FF, 0xFF8B32FF, 0xFF33F9FF, 0xB033FFFF, 0x3356FFFF,
    0x33B3FFFF, 0x33FFF6FF, 0xE2FF33FF, 0xFF3394FF};

}  // namespace

void ComboEffectManager::Awake() {
  if (!CheckInstance()) return;
  for (int x = 0; x < cGridSize; ++x)
    for (int y = 0; y < cGridSize; ++y)
      comboEffectPos[x][y] = engine::Vec3{-300.0f + 300.0f * y, 750.0f - 400.0f * x, 0.0f};
  comboEffectFontSize = cFontSizes;
  for (int i = 0; i < cNumComboEntries; ++i)
    comboEffectFontColor[i] = PN::Utils::Utils::GetRgbColor(cFontColors[i]);
}

engine::Vec3 ComboEffectManager::GetComboEffectPos(int x, int y) const {
  return comboEffectPos[std::clamp(x, 0, cGridSize - 1)][std::clamp(y, 0, cGridSize - 1)];
}

int ComboEffectManager::entryIndex_(int num) { return std::clamp(num, 1, cNumComboEntries) - 1; }

int ComboEffectManager::GetComboEffectFontSize(int num) const {
  return comboEffectFontSize[entryIndex_(num)];
}

engine::Color ComboEffectManager::GetComboEffectFontColor(int num) const {
  return comboEffectFontColor[entryIndex_(num)];
}

ComboParticleController* ComboEffectManager::Birth(const engine::Vec3& pos, int number) {
  if (!particlePrehab) return nullptr;
  engine::GameObject* label = particlePrehab.Instantiate(transform());
  if (!label) return nullptr;
  auto* controller = label->GetComponent<ComboParticleController>();
  if (!controller) controller = label->AddComponent<ComboParticleController>();
  controller->Init(pos, number);
  return controller;
}
