// The one scene: owns every object, runs the components' hooks in creation
// order and carries out destruction at the end of the frame. Tree changes
// made while a phase iterates take effect for the objects created or
// destroyed without disturbing that iteration.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene game code reaches through the free functions below. A new
  // scene becomes current when there is none.
  static Scene* Current() { return current_; }
  static void SetCurrent(Scene* scene) { current_ = scene; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Takes effect at the end of the frame (DestroyPhase); until then the
  // object still exists, but Find no longer returns it.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // The first active object with this name, in creation order.
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : ofType_<T>())
      if (c->gameObject_->activeInHierarchy() && !c->isPendingDestroy_()) return c->As<T>();
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : ofType_<T>())
      if (c->gameObject_->activeInHierarchy() && !c->isPendingDestroy_()) out.push_back(c->As<T>());
    return out;
  }
  // Every component of type T, on inactive objects too (not those being destroyed).
  template <class T>
  std::vector<T*> FindObjectsOfTypeAll() const {
    std::vector<T*> out;
    for (Component* c : ofType_<T>())
      if (!c->isPendingDestroy_()) out.push_back(c->As<T>());
    return out;
  }

  // Runs on every tree a template builds in this scene, after the template's
  // builder and before the tree awakes; one hook per key, a later one with the
  // same key replaces it (an empty function removes it).
  using InstantiateHook = std::function<void(GameObject* root)>;
  void SetInstantiateHook(const std::string& key, InstantiateHook hook);

  // Objects with no parent, in creation order (canvases draw in this order).
  const std::vector<Transform*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  size_t componentCount() const { return components_.size(); }
  // Components that place their children, kept apart so the layout phase
  // does not search the whole scene every frame.
  const std::vector<Component*>& layoutControllers() const { return layoutControllers_; }
  // Grows whenever the tree or what hangs in it changes: an object made, moved,
  // reordered, switched on or off, or destroyed; a component added, enabled,
  // disabled or destroyed. Caches built from the tree (the event system's hit
  // list) are valid while it stays the same.
  std::uint64_t structureVersion() const { return structureVersion_; }

  // While a build scope is open, Awake/OnEnable of new components wait; when
  // the outermost scope closes they run over each new tree, parent first.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(scene) { scene_.beginBuild_(); }
    ~BuildScope() { scene_.endBuild_(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  bool isBuilding() const { return buildDepth_ > 0; }
  // Whether any object is pending destroy (asked for, or its hooks running in DestroyPhase);
  // lets the per-object test skip its walk up the tree on ordinary frames.
  bool anyPendingDestroy() const { return !destroyObjects_.empty() || inDestroyPhase_; }

  // When the scene next needs a frame, asked after one: the soonest of what
  // its components' Update (those with one of their own, see
  // Component::UpdateDue) and routines wait for, and now while a component
  // waits for its Start. With `busy`, every component that needs the next
  // frame is listed there (the search otherwise stops at the first).
  Due NextDue(std::vector<const Component*>* busy = nullptr) const;

  // Frame phases, in the order the engine runs them.
  void UpdatePhase();                    // pending Start, then Update
  void RoutinePhase(bool end_of_frame);  // resume routines whose wait ended
  void GuiPhase();                       // OnGUI
  void DestroyPhase();                   // carry out Destroy requests
  void BroadcastPause(bool paused);
  void BroadcastQuit();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Template;

  void beginBuild_() { ++buildDepth_; }
  void endBuild_();
  void registerComponent_(Component* component);
  void awakenTree_(GameObject* object);
  void rootsChanged_(GameObject* object);
  void destroyNow_(GameObject* object);
  void destroyComponentNow_(Component* component);
  // Versions are unique across scenes, so a cache never takes a new scene for an old one.
  void touch_() { structureVersion_ = ++lastVersion_; }
  // The phase lists: a component that got its Awake and waits for Start, and one that
  // holds routines, join their list in creation order.
  void addPendingStart_(Component* component);
  void addRoutineOwner_(Component* component);
  void startPending_();
  void forgetComponents_(const std::function<bool(Component*)>& gone);

  // Components of one class (or derived), in creation order, kept from the first
  // lookup of that class on.
  struct TypeIndex {
    bool (*matches)(Component*);
    std::vector<Component*> components;
  };
  template <class T>
  const std::vector<Component*>& ofType_() const {
    const std::size_t key = ComponentType::KeyOf<std::remove_cv_t<T>>();
    if (key < typeIndexes_.size() && typeIndexes_[key]) return typeIndexes_[key]->components;
    return buildTypeIndex_(key, [](Component* c) { return c->As<T>() != nullptr; });
  }
  const std::vector<Component*>& buildTypeIndex_(std::size_t key,
                                                 bool (*matches)(Component*)) const;

  static inline Scene* current_ = nullptr;
  static inline std::uint64_t lastVersion_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> layoutControllers_;
  std::vector<Component*> updaters_;       // their class overrides Update
  std::vector<Component*> guiComponents_;  // their class overrides OnGUI
  std::vector<Component*> pendingStart_;   // awoken, not started, by creation order
  std::vector<Component*> routineOwners_;  // holding routines, by creation order
  bool pendingStartMoved_ = false;         // pendingStart_ changed under its walk
  bool routineOwnersMoved_ = false;        // routineOwners_ changed under its walk
  mutable std::vector<std::unique_ptr<TypeIndex>> typeIndexes_;  // by ComponentType key
  mutable std::vector<TypeIndex*> liveTypeIndexes_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t structureVersion_ = 0;
  std::vector<GameObject*> pendingAwake_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::pair<std::string, InstantiateHook>> instantiateHooks_;
  int buildDepth_ = 0;
  bool inDestroyPhase_ = false;  // inside DestroyPhase
};

// A template builds an object tree; Instantiate names its root "<Name>(Clone)".
class Template {
 public:
  using Builder = std::function<void(GameObject* root)>;
  Template() = default;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string name_;
  Builder build_;
};

// Shortcuts to the current scene.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* Find(std::string_view name);
template <class T>
T* FindObjectOfType() {
  Scene* s = Scene::Current();
  return s ? s->FindObjectOfType<T>() : nullptr;
}

}  // namespace engine
