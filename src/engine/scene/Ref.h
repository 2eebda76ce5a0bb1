// A weak reference to a scene object or component. Its boolean test is false
// once the target has been destroyed, the engine's liveness test.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) {        // NOLINT(google-explicit-constructor)
    if (target) {
      ptr_ = target;
      alive_ = static_cast<const Object*>(target)->LivenessToken();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

  // True while the target exists.
  explicit operator bool() const { return ptr_ != nullptr && alive_ && *alive_; }

  // The target, or nullptr once destroyed.
  T* Get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const {
    assert(*this && "dereferencing a destroyed or empty Ref");
    return Get();
  }
  T& operator*() const { return *operator->(); }

  void Reset() {
    ptr_ = nullptr;
    alive_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
