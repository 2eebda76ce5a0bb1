// Base of all behaviour attached to a scene object. The engine calls the
// hooks below in this order (tested in tests/engine/scene/HookOrderTest.cpp):
//
//   Awake      once, when the component exists on an object that is active in
//              the hierarchy (at creation, or at the first activation). Inside
//              a build scope (scene building, Instantiate) Awake is held back
//              until the whole tree is built, then run parent before child,
//              in each object in the order the components were added.
//   OnEnable   right after Awake, and whenever the component becomes enabled
//              and its object active again.
//   Start      once, before the component's first Update, at the start of the
//              update phase of the first frame in which it is enabled and
//              active.
//   Update     every frame while enabled and active, in creation order.
//              After each frame a component that implements Update is asked
//              when it next has work to do (UpdateDue), so that a still game
//              can sleep: every frame, unless it says otherwise.
//   OnDisable  when disabled or deactivated (children first), and before
//              OnDestroy when destroyed while enabled.
//   OnDestroy  at the end of the frame in which Destroy was called (children
//              first), only for components that had their Awake.
//   OnApplicationPause(bool), OnApplicationQuit, OnGUI: broadcast to active,
//              enabled components in creation order.
//
// Each phase keeps its own list of the components it calls, in creation order:
// a class that does not override Start, Update or OnGUI is never called for it
// (the class's ComponentType tells which it overrides), and the routine phase
// visits only components that have routines.
//
// Routines started with StartCoroutine belong to the component: they are
// abandoned when it is destroyed or its object is switched off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // This component as a T (a class it is or derives from, or an interface it
  // implements), or nullptr; a dynamic_cast learnt once per class.
  template <class T>
  T* As() {
    return type_ ? type_->Cast<T>(this) : dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return type_ ? type_->Cast<T>(this) : dynamic_cast<const T*>(this);
  }
  // The descriptor of this component's class (set when it is attached).
  const ComponentType* type() const { return type_; }

  // Starts a routine; it runs at once up to its first wait.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();
  // Runs action after delay_seconds of game time (owned like a routine).
  void Invoke(float delay_seconds, std::function<void()> action);
  bool HasRoutines() const { return !routines_.empty(); }
  // When the soonest of its routines can next go on (Due::Never() with none).
  Due RoutinesDue() const;

  // Hooks; see the order above.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  // When Update next has work to do, asked after each frame while enabled and
  // active: Due::Now() (every frame, the default), Due::After(game seconds)
  // when it only counts down a timer, or Due::Never() when only input or a
  // call from another component changes what it does. Answer from the state
  // it is in after the frame; an answer that is too late freezes it until the
  // next input. Not asked of components without an Update of their own.
  virtual Due UpdateDue() const { return Due::Now(); }
  // Whether this component's class has an Update of its own.
  bool HasOwnUpdate() const { return !type_ || type_->Has(ComponentType::kUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI() {}

 private:
  friend class GameObject;
  friend class Scene;

  // Resumes routines whose wait has ended; end_of_frame picks the EndOfFrame waits.
  void resumeRoutines_(bool end_of_frame);
  // The one step that wakes a component: Awake if it has not had it, then OnEnable if it is
  // enabled on an active object. Either hook may destroy the component or switch its object
  // off, and what they did holds for what follows. Nothing for a component being destroyed.
  void wake_();

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::uint64_t order_ = 0;  // creation order in the scene, from 1
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and no OnDisable since
  // Destroy was asked for this component, its object or an ancestor.
  bool isPendingDestroy_() const;

  bool pendingDestroy_ = false;  // Destroy was asked for this component itself
  bool inStartList_ = false;     // in the scene's list of components waiting for Start
  bool inRoutineList_ = false;   // in the scene's list of components with routines
  std::vector<Routine> routines_;
  unsigned routineGeneration_ = 0;  // bumped whenever all routines are stopped
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* ComponentType::Cast(Component* component) const {
  using U = std::remove_cv_t<T>;
  const std::size_t key = KeyOf<U>();
  std::int32_t known = key < offsets_.size() ? offsets_[key] : kUnknown;
  if (known == kUnknown) [[unlikely]]
    known = learn_<U>(key, component);
  if (known == kNot) return nullptr;
  if constexpr (std::is_base_of_v<Component, U>)
    return static_cast<U*>(component);
  else  // an interface beside Component: its place in the object is fixed by the class
    return reinterpret_cast<U*>(reinterpret_cast<char*>(component) + known);
}

template <class U>
std::int32_t ComponentType::learn_(std::size_t key, Component* component) const {
  U* found = dynamic_cast<U*>(component);
  return keep_(key, found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(component)
                          : std::ptrdiff_t{kNot});
}

namespace component_type_detail {
template <class T>
T* as(Component* component) {
  return component->As<T>();
}
}  // namespace component_type_detail
}  // namespace engine
