// One worker thread that runs jobs in the order they were posted, for work
// that can overlap the main thread (opening files, loading libraries). A
// thread created while another thread loads a shared library waits for the
// load to finish, so start-up work shares one thread created up front.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace engine {

class BackgroundQueue {
 public:
  // `at_end` runs on the worker after its last job, before the thread ends:
  // libraries that keep data per thread they did not create (SDL's error
  // text) are told to free it there.
  explicit BackgroundQueue(std::function<void()> at_end = {});
  // Runs the jobs still queued, then stops the thread.
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // Queues `job`; the future holds its result (or its exception).
  template <typename Job>
  std::future<std::invoke_result_t<Job>> Post(Job job) {
    using Result = std::invoke_result_t<Job>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    std::future<Result> result = task->get_future();
    push_([task] { (*task)(); });
    return result;
  }

 private:
  void push_(std::function<void()> job);
  void run_();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::function<void()> atEnd_;
  std::thread thread_;  // last: starts once the queue is ready
};

}  // namespace engine
