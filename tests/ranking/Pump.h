// Polls a client the way frames do (about every millisecond here) until a condition holds
// or a real-time limit passes.
#pragma once

#include <chrono>
#include <thread>

namespace ranking_testing {

template <typename Client, typename Done>
bool PumpUntil(Client& client, Done done,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace ranking_testing
