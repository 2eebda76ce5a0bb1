// What one concrete component class is, as the scene's lookups need it: which
// of the classes asked about so far it is or derives from (learnt once per
// pair with one dynamic_cast, then kept), and which frame hooks it overrides.
// GetComponent, FindObjectOfType, the event system's handler lookups and the
// frame phases ask this instead of casting on every call. Like the scene, it
// is used from the main thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

class ComponentType {
 public:
  // The hooks a frame phase calls; a class that inherits Component's own
  // (empty) one is left out of that phase.
  enum Hook : unsigned { cStart = 1u << 0, cUpdate = 1u << 1, cOnGUI = 1u << 2 };

  // The descriptor of the concrete class T (the class AddComponent made).
  template <class T>
  static const ComponentType& Of();

  // A small dense number for each class that lookups ask about.
  template <class T>
  static std::size_t KeyOf() {
    static const std::size_t key = nextKey_.fetch_add(1, std::memory_order_relaxed);
    return key;
  }

  // The T inside `component` (whose concrete class this describes), or nullptr.
  template <class T>
  T* Cast(Component* component) const;
  template <class T>
  const T* Cast(const Component* component) const {
    return Cast<T>(const_cast<Component*>(component));
  }

  unsigned hooks() const { return hooks_; }
  bool Has(Hook hook) const { return (hooks_ & hook) != 0; }

 private:
  explicit ComponentType(unsigned hooks) : hooks_(hooks) {}
  // The first lookup of a class for a key, kept out of line of the lookups that follow.
  template <class U>
  [[gnu::noinline]] std::int32_t learn_(std::size_t key, Component* component) const;
  // Keeps what one dynamic_cast found for a key: the offset, or cNot.
  std::int32_t keep_(std::size_t key, std::ptrdiff_t offset) const {
    if (key >= offsets_.size()) offsets_.resize(key + 1, cUnknown);
    offsets_[key] = static_cast<std::int32_t>(offset);
    return offsets_[key];
  }

  static constexpr std::int32_t cUnknown = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t cNot = cUnknown + 1;
  static inline std::atomic<std::size_t> nextKey_{0};

  unsigned hooks_;
  // Per key: cUnknown, cNot, or the byte offset from the Component to the T inside it.
  mutable std::vector<std::int32_t> offsets_;
};

namespace component_type_detail {
// Whether T overrides a hook: &T::Hook names the class that declares it. A hook
// declared where it cannot be named from here counts as overridden (the safe side).
template <class T>
constexpr bool overridesStart() {
  if constexpr (requires { &T::Start; })
    return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool overridesUpdate() {
  if constexpr (requires { &T::Update; })
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool overridesOnGUI() {
  if constexpr (requires { &T::OnGUI; })
    return !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
  else
    return true;
}
}  // namespace component_type_detail

template <class T>
const ComponentType& ComponentType::Of() {
  using namespace component_type_detail;
  static const ComponentType type((overridesStart<T>() ? cStart : 0u) |
                                  (overridesUpdate<T>() ? cUpdate : 0u) |
                                  (overridesOnGUI<T>() ? cOnGUI : 0u));
  return type;
}

}  // namespace engine
