/*
 * Keeps the debug words that resolve to points and the providers that add to a state dump, and
 * converts between canvas and screen positions. Both kinds of entry live in one registry and are
 * removed by id through the Registration returned when they were added.
 */
#include "engine/core/DebugHooks.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct PointEntry {
  std::uint64_t id;
  DebugHooks::PointWord word;
};
struct ProviderEntry {
  std::uint64_t id;
  DebugHooks::StateProvider provide;
};

struct Registry {
  // Starts at 1 because an id of 0 marks a Registration that holds nothing.
  std::uint64_t nextId = 1;
  std::vector<PointEntry> points;
  std::vector<ProviderEntry> providers;
};

Registry& registry() {
  // Built on first use, so it is ready even for a registration made during static initialisation.
  static Registry r;
  return r;
}

// Looks at the scene's roots only, in their order, and skips a canvas that is disabled or
// inactive.
Transform* firstCanvas() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  for (Transform* root : scene->roots())
    if (auto* c = root->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
      return root;
  return nullptr;
}

}  // namespace

DebugHooks::Registration& DebugHooks::Registration::operator=(Registration&& other) noexcept {
  // Without this check, assigning a registration to itself would remove its entry.
  if (this != &other) {
    Reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void DebugHooks::Registration::Reset() {
  if (id_ == 0) return;
  Registry& r = registry();
  // Both lists draw ids from the same counter, so an id matches in one of them at most.
  std::erase_if(r.points, [this](const PointEntry& e) { return e.id == id_; });
  std::erase_if(r.providers, [this](const ProviderEntry& e) { return e.id == id_; });
  id_ = 0;
}

DebugHooks::Registration DebugHooks::AddPoint(std::string word, int arg_count,
                                              PointResolver resolve) {
  Registry& r = registry();
  const std::uint64_t id = r.nextId++;
  r.points.push_back({id, PointWord{std::move(word), std::max(0, arg_count), std::move(resolve)}});
  return Registration(id);
}

DebugHooks::Registration DebugHooks::AddStateProvider(StateProvider provide) {
  Registry& r = registry();
  const std::uint64_t id = r.nextId++;
  r.providers.push_back({id, std::move(provide)});
  return Registration(id);
}

// Searches from the newest entry back, so a later registration of a word hides an earlier one
// until it is removed. The result points into the list, so adding or removing a point can
// invalidate it.
const DebugHooks::PointWord* DebugHooks::FindPoint(std::string_view word) {
  const auto& points = registry().points;
  for (auto it = points.rbegin(); it != points.rend(); ++it)
    if (it->word.word == word) return &it->word;
  return nullptr;
}

void DebugHooks::WriteState(nlohmann::json& state) {
  // A provider may register or unregister others: iterate over a copy.
  const std::vector<ProviderEntry> providers = registry().providers;
  // A provider removed during this pass is still called from the copy, and one added during it
  // waits for the next call.
  for (const auto& p : providers)
    if (p.provide) p.provide(state);
}

size_t DebugHooks::pointCount() { return registry().points.size(); }
size_t DebugHooks::stateProviderCount() { return registry().providers.size(); }

Vec2 DebugHooks::ScreenCentreOf(const GameObject& object) {
  const Transform* t = object.transform();
  // The rectangle's centre is a local point, so the transform has to map it; an object without a
  // rectangle uses its own position.
  if (const auto* rect = object.GetComponent<RectTransform>())
    return t->TransformPoint(Vec3(rect->StretchCentre())).XY();
  return t->position().XY();
}

std::optional<Vec2> DebugHooks::ScreenCentreOf(std::string_view name) {
  Scene* scene = Scene::Current();
  GameObject* object = scene ? scene->Find(name) : nullptr;
  if (!object) return std::nullopt;
  return ScreenCentreOf(*object);
}

std::optional<Vec2> DebugHooks::CanvasToScreen(Vec2 canvas_point) {
  Transform* canvas = firstCanvas();
  if (!canvas) return std::nullopt;
  return canvas->TransformPoint(Vec3(canvas_point)).XY();
}

// The inverse of CanvasToScreen, through the same canvas; with no active root canvas both return
// nothing.
std::optional<Vec2> DebugHooks::ScreenToCanvas(Vec2 screen_point) {
  Transform* canvas = firstCanvas();
  if (!canvas) return std::nullopt;
  return canvas->InverseTransformPoint(Vec3(screen_point)).XY();
}

}  // namespace engine
