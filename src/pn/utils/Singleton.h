// Base of plain objects that exist once per type, created on first use and kept for the run.
#pragma once

namespace PN::Utils {

// T derives from Singleton<T>; a T with a non-public constructor befriends Singleton<T>.
template <class T>
class Singleton {
 public:
  // The one instance, built with T's parameterless constructor at the first call.
  static T& Instance() {
    static T instance;
    return instance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;
};

}  // namespace PN::Utils
