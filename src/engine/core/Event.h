// A piece of news a component raises for whoever listens: a list of handlers run in the order
// they were added. The raiser knows nothing of its listeners, so news can go up the layers
// while calls go down (the board raises, the scene wires the game flow to it).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // Runs the handlers added so far; one added while raising first runs at the next raise.
  void Raise(Args... args) const {
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Handler handler = handlers_[i];  // a copy: a handler may subscribe another
      handler(args...);
    }
  }
  std::size_t HandlerCount() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
