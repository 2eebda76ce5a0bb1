/*
 * Keeps each object's activity in the hierarchy in step with its own switch and its parent's, and
 * runs the component hooks that a change calls for. SetActive and hierarchyChanged_ both end in
 * refreshActive_, which walks the subtree. While the scene is building, objects are queued in
 * pendingAwake_ instead of being woken.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::isPendingDestroy() const {
  if (!scene_->anyPendingDestroy()) return false;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject* o = t->gameObject();
    if (o->pendingDestroy_ || o->destroyed_) return true;
  }
  return false;
}

void GameObject::attach_(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* c = component.get();
  // Owner and type must be set before registerComponent_, which reads the type to choose the phase
  // lists.
  c->gameObject_ = this;
  c->type_ = &type;
  components_.push_back(std::move(component));
  scene_->registerComponent_(c);
  if (scene_->isBuilding()) {
    scene_->pendingAwake_.push_back(this);
    return;
  }
  if (activeInHierarchy_) c->wake_();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->touch_();
  const Transform* p = transform_.parent();
  refreshActive_(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::hierarchyChanged_() {
  scene_->touch_();
  scene_->rootsChanged_(this);
  const Transform* p = transform_.parent();
  refreshActive_(p ? p->gameObject()->activeInHierarchy_ : true);
}

// Recomputes activeInHierarchy over the subtree, running the hooks of the
// change: activation parent first, deactivation children first.
void GameObject::refreshActive_(bool parent_active) {
  const bool now = parent_active && activeSelf_;
  if (now == activeInHierarchy_) return;
  if (now) {
    activeInHierarchy_ = true;
    if (!scene_->isBuilding()) {
      // By index, since a hook may add components and reallocate the vector.
      for (size_t i = 0; i < components_.size(); ++i) components_[i]->wake_();
    } else {
      scene_->pendingAwake_.push_back(this);
    }
    // Copy: hooks may re-parent children.
    std::vector<Transform*> kids = transform_.children();
    // Passes the current flag, not true: a hook above may have switched this object off again, and
    // its children must then stay off.
    for (Transform* child : kids) child->gameObject()->refreshActive_(activeInHierarchy_);
  } else {
    std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) child->gameObject()->refreshActive_(false);
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      c->StopAllCoroutines();  // routines stop when their object is switched off
      if (c->onEnableCalled_) {
        // Cleared before the call, so a hook that switches things again cannot get a second
        // OnDisable.
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
    }
  }
}

}  // namespace engine
