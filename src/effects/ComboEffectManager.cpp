/*
 * Gives each combo label its place, size and colour and keeps it legible. Awake fills the tables,
 * so lookups made before it return default entries. Birth makes a label from the template and lets
 * Init write the text and font size; only after that can the label be measured and, with
 * keepOnScreen set, moved clear of changed numbers and older labels. Labels still showing are
 * found by walking this object's children, so no separate list has to be kept in step.
 */
#include "effects/ComboEffectManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "effects/ComboParticleController.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "pn/utils/Utils.h"

namespace {

// The size stops growing at 200 from combo 6 on; the colours stay different up to 9.
constexpr std::array<int, ComboEffectManager::cNumComboEntries> cFontSizes = {
    100, 120, 140, 160, 180, 200, 200, 200, 200};
// 0xRRGGBBAA.
constexpr std::array<std::uint32_t, ComboEffectManager::cNumComboEntries> cFontColors = {
    0xE6E573FF, 0xFF8B32FF, 0xFF33F9FF, 0xB033FFFF, 0x3356FFFF,
    0x33B3FFFF, 0x33FFF6FF, 0xE2FF33FF, 0xFF3394FF};

}  // namespace

void ComboEffectManager::Awake() {
  if (!CheckInstance()) return;
  // x is the row, counted downwards, and y the column: cell [2, 0] lands at (-300, -50) and cell
  // [0, 2] at (300, 750).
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

// A count of 12 becomes 9 and gives index 8; 0 or less gives index 0, so the tables are not read
// out of range.
int ComboEffectManager::entryIndex_(int num) { return std::clamp(num, 1, cNumComboEntries) - 1; }

int ComboEffectManager::GetComboEffectFontSize(int num) const {
  return comboEffectFontSize[entryIndex_(num)];
}

engine::Color ComboEffectManager::GetComboEffectFontColor(int num) const {
  return comboEffectFontColor[entryIndex_(num)];
}

ComboParticleController* ComboEffectManager::Birth(const engine::Vec3& pos, int number,
                                                   std::span<const engine::Vec3> changed) {
  if (!particlePrehab) return nullptr;
  engine::GameObject* label = particlePrehab.Instantiate(transform());
  if (!label) return nullptr;
  auto* controller = label->GetComponent<ComboParticleController>();
  if (!controller) controller = label->AddComponent<ComboParticleController>();
  controller->Init(pos, number);
  const auto* text = label->GetComponentInChildren<engine::Text>(true);
  if (keepOnScreen && text) {
    // The labels of the passes before, while they still show, are kept clear of too.
    std::vector<Box> shown;
    // The new label is already a child here and must be skipped, or it would try to dodge itself.
    for (engine::Transform* child : transform()->children()) {
      engine::GameObject* other = child->gameObject();
      const auto* otherText = other->GetComponentInChildren<engine::Text>(true);
      if (other == label || !other->activeSelf() || !otherText ||
          !other->GetComponent<ComboParticleController>())
        continue;
      const engine::Vec2 at = child->localPosition().XY();
      const engine::Vec2 half = inkHalfSize_(*otherText);
      shown.push_back({at - half, at + half});
    }
    label->transform()->SetLocalPosition(keepReadable_(pos, inkHalfSize_(*text), changed, shown));
  }
  // The label destroys itself after its fade-out, so this pointer goes stale without notice.
  return controller;
}

// The label's ink, from its text: bold digits and Latin letters run about 0.6 em wide and
// 0.8 em high, and the spring overshoots full size a little.
engine::Vec2 ComboEffectManager::inkHalfSize_(const engine::Text& text) {
  // "2 Combo!" at size 120 with a 10-unit outline: 8 * 0.6 * 120 + 20 = 596 wide and 0.8 * 120 +
  // 20 = 116 high, so about 316 by 61 as half sizes with the overshoot.
  constexpr float cEmWidth = 0.6f, cEmHeight = 0.8f, cOvershoot = 1.06f;
  const engine::Vec2 size{
      static_cast<float>(text.text.size()) * cEmWidth * text.fontSize + 2 * text.outlineWidth,
      cEmHeight * text.fontSize + 2 * text.outlineWidth};
  return size * (0.5f * cOvershoot);
}

engine::Vec3 ComboEffectManager::keepReadable_(engine::Vec3 pos, engine::Vec2 half,
                                               std::span<const engine::Vec3> changed,
                                               std::span<const Box> shown) const {
  using engine::Vec2;
  const engine::Transform* t = transform();
  // The visible screen (world space is screen pixels) in local units.
  const Vec2 a = t->InverseTransformPoint({0, 0, 0}).XY();
  const Vec2 b = t->InverseTransformPoint({static_cast<float>(engine::Screen::width()),
                                           static_cast<float>(engine::Screen::height()), 0})
                     .XY();
  // lo and hi bound the label's centre, hence the half size taken off each side.
  const Vec2 lo{std::max(labelAreaMin.x, std::min(a.x, b.x) + screenMargin) + half.x,
                std::max(labelAreaMin.y, std::min(a.y, b.y) + screenMargin) + half.y};
  const Vec2 hi{std::min(labelAreaMax.x, std::max(a.x, b.x) - screenMargin) - half.x,
                std::min(labelAreaMax.y, std::max(a.y, b.y) - screenMargin) - half.y};
  // A label wider than the area stays in its middle.
  auto clampTo = [](float v, float low, float high) {
    // std::clamp is undefined when low exceeds high, so that case must be caught first.
    return low > high ? (low + high) * 0.5f : std::clamp(v, low, high);
  };
  pos.x = clampTo(pos.x, lo.x, hi.x);
  pos.y = clampTo(pos.y, lo.y, hi.y);

  // Around the changed numbers and the labels still shown.
  std::vector<Box> boxes(shown.begin(), shown.end());
  // The changed points come in world space and are converted; the shown boxes are local already.
  for (const engine::Vec3& w : changed) {
    const Vec2 c = t->InverseTransformPoint(w).XY();
    boxes.push_back({c - changedNumberSize * 0.5f, c + changedNumberSize * 0.5f});
  }
  auto clearAt = [&](float y) {
    // The comparisons are strict, so boxes that only touch do not overlap. The candidates below
    // rely on it, as they sit exactly against a box edge.
    for (const auto& [min, max] : boxes)
      if (pos.x - half.x < max.x && pos.x + half.x > min.x && y - half.y < max.y &&
          y + half.y > min.y)
        return false;
    return true;
  };
  if (clearAt(pos.y)) return pos;
  // Just above or just below one of the boxes, whichever is nearest and free.
  std::optional<float> best;
  // Only y moves. For a box from 100 to 300 and a half height of 60 the candidates are 360 and 40;
  // a label at 250 takes 360, the nearer one, if it is free and within lo and hi.
  for (const auto& [min, max] : boxes)
    for (const float y : {max.y + half.y, min.y - half.y})
      if (y >= lo.y && y <= hi.y && clearAt(y) &&
          (!best || std::fabs(y - pos.y) < std::fabs(*best - pos.y)))
        best = y;
  // With no free place the label keeps its clamped position and overlaps.
  if (best) pos.y = *best;
  return pos;
}
