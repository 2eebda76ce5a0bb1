/*
 * Checks that posted jobs run one after another on a single worker thread, that each result or
 * exception comes back through the job's future, and that destroying the queue first finishes what
 * is still waiting. The tests synchronise through futures, or through the destructor, before they
 * read data the worker has written.
 */
#include "engine/core/BackgroundQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(BackgroundQueue, RunsJobsInPostedOrderOffTheCallingThread) {
  BackgroundQueue queue;
  std::vector<int> order;  // touched by the worker only, until the last future is ready
  std::vector<std::future<std::thread::id>> ran;
  for (int i = 0; i < 50; ++i)
    ran.push_back(queue.Post([&order, i] {
      order.push_back(i);
      return std::this_thread::get_id();
    }));
  const std::thread::id worker = ran.front().get();
  EXPECT_NE(worker, std::this_thread::get_id());
  // Waiting for every future also makes the worker's writes to order visible here, so the vector
  // needs no lock.
  for (std::size_t i = 1; i < ran.size(); ++i) EXPECT_EQ(ran[i].get(), worker) << i;
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(BackgroundQueue, AJobsResultOrExceptionReachesItsFuture) {
  BackgroundQueue queue;
  auto answer = queue.Post([] { return std::string("forty-two"); });
  auto failure = queue.Post([]() -> int { throw std::runtime_error("no disk"); });
  auto after = queue.Post([] { return 7; });
  EXPECT_EQ(answer.get(), "forty-two");
  EXPECT_THROW(failure.get(), std::runtime_error);
  EXPECT_EQ(after.get(), 7) << "a failed job does not stop the queue";
}

TEST(BackgroundQueue, ClosingRunsTheJobsStillQueued) {
  // The promise and the counter are declared outside the block because jobs use them until the
  // queue's destructor returns.
  std::promise<void> release;
  int ran = 0;
  {
    BackgroundQueue queue;
    // The returned future is dropped at once, so its destructor must not wait for the job; the
    // gate opens only further down and this thread would hang.
    queue.Post([gate = release.get_future().share()] { gate.wait(); });  // holds the worker
    for (int i = 0; i < 5; ++i) queue.Post([&ran] { ++ran; });
    release.set_value();
  }  // the destructor waits for all of them
  // The plain int is read without a lock because the worker has finished by now.
  EXPECT_EQ(ran, 5);
}

}  // namespace
}  // namespace engine
