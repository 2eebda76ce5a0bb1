// A named node of the scene: a transform, an active switch and the
// components that give it behaviour. Created and owned by the Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

namespace component_type_detail {
template <class T>
T* as(Component* component);  // Component::As, reachable before Component is complete
}  // namespace component_type_detail

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switches the object on or off; runs OnEnable / OnDisable (and a pending
  // Awake) over the subtree as its hierarchy activity changes.
  void SetActive(bool active);
  // Destroy was asked for this object or one of its ancestors, and it is not freed yet (a
  // child moved out of such a tree before the frame ends lives on).
  bool isPendingDestroy() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach_(std::move(owned), ComponentType::Of<T>());
    return raw;
  }
  // The first component of type T (or derived), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = component_type_detail::as<T>(c.get())) return t;
    return nullptr;
  }
  // This object's, then its descendants' (depth first); active ones only unless include_inactive.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
  // This object's, then each ancestor's.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  void attach_(std::unique_ptr<Component> component, const ComponentType& type);
  void hierarchyChanged_();
  void refreshActive_(bool parent_active);

  Scene* scene_;
  std::string name_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // The two states of destruction: Destroy was asked for this object itself (pending
  // destroy), then its hooks have run (destroyed) and it is freed at the end of DestroyPhase.
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = component_type_detail::as<T>(c.get())) out.push_back(t);
  for (Transform* child : transform_.children())
    child->gameObject()->GetComponentsInChildren<T>(out, include_inactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
