// Position, scale and rotation of one scene object, and its place in the
// object tree. Sibling order is draw order (later siblings draw on top).
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Affine.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  // Local values, relative to the parent. Rotation angles are in degrees:
  // about the viewer-facing axis (counter-clockwise) and about the vertical
  // axis (drawn as an x-scale by its cosine).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }
  float localRotationZ() const { return rotationZ_; }
  void SetLocalRotationZ(float degrees);
  float localRotationY() const { return rotationY_; }
  void SetLocalRotationY(float degrees);

  // World values (the canvas root maps canvas units to screen pixels).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;
  Affine LocalMatrix() const;
  const Affine& WorldMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Tree.
  Transform* parent() const { return parent_; }
  // Moves under a new parent (nullptr: to the scene root). With
  // keep_world_position the world position and scale stay as they are.
  void SetParent(Transform* new_parent, bool keep_world_position = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // The first direct child with this name, or nullptr.
  Transform* Find(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* ancestor) const;

 private:
  friend class GameObject;
  friend class Scene;
  void markDirty_() const;
  void localChanged_() const;
  void detach_();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float rotationZ_ = 0;
  float rotationY_ = 0;
  mutable Affine world_{};
  mutable bool worldDirty_ = true;
};

}  // namespace engine
