#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float cDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void Transform::markDirty_() const {
  if (worldDirty_) return;  // children of a dirty transform are dirty already
  worldDirty_ = true;
  for (Transform* child : children_) child->markDirty_();
}

// The local pose changed, so this world matrix and every one below it are stale. The flag is
// cleared first so that markDirty_ walks the whole subtree even when this transform is dirty
// already: markDirty_ stops at a dirty transform, trusting that its children are dirty too, and
// a change of the pose itself does not lean on that.
void Transform::localChanged_() const {
  worldDirty_ = false;
  markDirty_();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  localChanged_();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  localChanged_();
}

void Transform::SetLocalRotationZ(float degrees) {
  rotationZ_ = degrees;
  localChanged_();
}

void Transform::SetLocalRotationY(float degrees) {
  rotationY_ = degrees;
  localChanged_();
}

Affine Transform::LocalMatrix() const {
  const float sx = localScale_.x * std::cos(rotationY_ * cDegToRad);
  const float sy = localScale_.y;
  const float cz = std::cos(rotationZ_ * cDegToRad);
  const float sz = std::sin(rotationZ_ * cDegToRad);
  return {cz * sx, sz * sx, -sz * sy, cz * sy, localPosition_.x, localPosition_.y};
}

const Affine& Transform::WorldMatrix() const {
  if (worldDirty_) {
    // Asking the parent first cleans the chain above, so a clean transform has clean ancestors.
    world_ = parent_ ? Affine::Compose(parent_->WorldMatrix(), LocalMatrix()) : LocalMatrix();
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const {
  const Affine& m = WorldMatrix();
  // Parent scales do not touch depth: a local z of 2 under a parent at z 5 gives 7.
  float z = localPosition_.z;
  for (Transform* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  Vec3 local = parent_->InverseTransformPoint(world);
  SetLocalPosition(local);
}

Vec3 Transform::lossyScale() const {
  const Affine& m = WorldMatrix();
  float sz = localScale_.z;
  for (Transform* p = parent_; p; p = p->parent_) sz *= p->localScale_.z;
  return {m.ScaleX(), m.ScaleY(), sz};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 p = WorldMatrix().Apply(local.XY());
  return {p.x, p.y, position().z + local.z};
}

// Reverses TransformPoint. Depth is a plain difference: world z 7 seen from a transform at z 5 is
// 2.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 p = WorldMatrix().Inverse().Apply(world.XY());
  return {p.x, p.y, world.z - position().z};
}

// Only unlinks; the cached matrix and the scene's root list are left to the caller.
void Transform::detach_() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* new_parent, bool keep_world_position) {
  if (new_parent == parent_) return;
  if (new_parent && (new_parent == this || new_parent->IsChildOf(this))) return;  // no cycles
  // Objects whose destroy hooks have run are freed with their tree at the end of the frame.
  if (gameObject_ && gameObject_->destroyed_) return;
  if (new_parent && new_parent->gameObject_ && new_parent->gameObject_->destroyed_) return;
  const Affine world = WorldMatrix();
  const Vec3 worldPos = position();
  const float worldDepthScale = lossyScale().z;
  detach_();
  if (new_parent) {
    parent_ = new_parent;
    new_parent->children_.push_back(this);
  }
  if (keep_world_position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    const Affine parentWorld = parent_ ? parent_->WorldMatrix() : Affine{};
    const Affine local = Affine::Compose(parentWorld.Inverse(), world);
    if (world.Determinant() != 0.0f) {
      // Split the new local map into a turn and per-axis scales. y keeps its sign; x takes
      // the sign that keeps the orientation, so a flip on either side of the move survives.
      const float signY = localScale_.y < 0 ? -1.0f : 1.0f;
      const float signX = local.Determinant() < 0 ? -signY : signY;
      const float cy = std::cos(rotationY_ * cDegToRad);
      rotationZ_ = std::atan2(signX * local.b, signX * local.a) / cDegToRad;
      if (std::fabs(cy) > 1e-6f) localScale_.x = signX * local.ScaleX() / cy;
      localScale_.y = signY * local.ScaleY();
    }
    const float parentDepthScale = parent_ ? parent_->lossyScale().z : 1.0f;
    if (parentDepthScale != 0.0f) localScale_.z = worldDepthScale / parentDepthScale;
  }
  localChanged_();
  if (gameObject_) gameObject_->hierarchyChanged_();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : children_)
    if (child->gameObject_ && child->gameObject_->name() == name) return child;
  return nullptr;
}

// A root also answers 0, the same as a first child.
int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  if (gameObject_) gameObject_->scene()->touch_();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->ChildCount());
}

// Strict: a transform is not a child of itself, which is why SetParent tests that case apart.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

}  // namespace engine
