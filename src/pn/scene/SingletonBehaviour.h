// Base of the scene components that serve as the one instance of their type:
// found from anywhere as T::Instance(). The shared reference is weak, so a
// destroyed instance reads as empty; a second component of the same type
// removes itself when it is created. A family of singletons that share
// behaviour names its common component base as `Base`.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace PN::Scene {

// The qualified name used in the "is nothing" line, e.g. "PN::Audio::SoundManager".
std::string DemangledTypeName(const std::type_info& type);

template <class T, class Base = engine::Component>
class SingletonBehaviour : public Base {
 public:
  // The instance, found in the scene on first use; logs "<Type>is nothing"
  // and returns nullptr when the scene has no active component of type T.
  static T* Instance() {
    if (instance_) return instance_.Get();
    instance_ = engine::FindObjectOfType<T>();
    if (!instance_) engine::Log::Error(DemangledTypeName(typeid(T)) + "is nothing");
    return instance_.Get();
  }
  // Instance() without the log line, for callers that cope with none.
  static T* InstanceOrNull() {
    if (!instance_) instance_ = engine::FindObjectOfType<T>();
    return instance_.Get();
  }

  void Awake() override {
    CheckInstance();
    Base::Awake();
  }
  void OnDestroy() override {
    instance_.Reset();
    Base::OnDestroy();
  }

 protected:
  // Registers this component, or removes it when another one already serves.
  bool CheckInstance() {
    if (!instance_) {
      instance_ = static_cast<T*>(this);
      return true;
    }
    if (Instance() != static_cast<T*>(this)) {
      engine::Destroy(this);
      return false;
    }
    return true;
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace PN::Scene
