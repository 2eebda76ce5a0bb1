// Base of everything the scene owns (objects and components): carries the
// liveness token that Ref<T> tests, so a reference to a destroyed thing reads
// as empty instead of dangling.
#pragma once

#include <memory>

namespace engine {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *alive_ = false; }

  // Shared flag that turns false when this object is destroyed.
  const std::shared_ptr<bool>& LivenessToken() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
