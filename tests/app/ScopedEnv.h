// Sets an environment variable for the object's lifetime and puts the old
// value (or its absence) back after.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace app {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = getenv(name)) previous_ = v;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

}  // namespace app
