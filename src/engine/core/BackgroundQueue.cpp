/*
 * Runs posted jobs one at a time on a worker thread. The mutex guards the job list and the stop
 * flag, and the worker sleeps until one of them gives it something to do.
 */
#include "engine/core/BackgroundQueue.h"

namespace engine {

BackgroundQueue::BackgroundQueue(std::function<void()> at_end)
    : atEnd_(std::move(at_end)), thread_([this] { run_(); }) {}

BackgroundQueue::~BackgroundQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundQueue::push_(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundQueue::run_() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;  // stopping, and nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs with the mutex released, so other threads, and the job itself, can post meanwhile.
    job();
  }
  if (atEnd_) atEnd_();
}

}  // namespace engine
