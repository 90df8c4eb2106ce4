/*
 * Checks that a worker pool runs what is posted, survives a throwing item and works in parallel.
 * Results come back through an atomic counter and promises, so a broken pool may show up as a hang
 * instead of a failed check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>

#include "platform/ThreadPool.h"

namespace engine {
namespace {

TEST(ThreadPoolTest, ShutdownRunsEveryQueuedItemThenRefusesNewOnes) {
  std::atomic<int> ran{0};
  ThreadPool pool(3);
  EXPECT_EQ(pool.WorkerCount(), 3u);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(pool.Post([&] { ran.fetch_add(1); }));
  pool.Shutdown();
  // Read without any further waiting, so Shutdown may return only after the queue is drained and
  // the running items are done.
  EXPECT_EQ(ran.load(), 1000);
  EXPECT_FALSE(pool.Post([&] { ran.fetch_add(1); }));
  pool.Shutdown();  // a second call is harmless
  EXPECT_EQ(ran.load(), 1000);
}

TEST(ThreadPoolTest, ItemsRunOnWorkersAndAThrowingItemDoesNotKillAWorker) {
  ThreadPool pool(1);
  EXPECT_FALSE(pool.IsWorkerThread());
  // With a single worker, the next item can run only if that same worker survives this exception.
  pool.Post([] { throw std::runtime_error("boom"); });
  std::promise<bool> onWorker;
  pool.Post([&] { onWorker.set_value(pool.IsWorkerThread()); });
  EXPECT_TRUE(onWorker.get_future().get());
}

TEST(ThreadPoolTest, WorkersRunItemsInParallel) {
  // Two items that each wait for the other can only finish on two workers.
  ThreadPool pool(2);
  std::promise<void> a, b;
  auto fa = a.get_future().share();
  auto fb = b.get_future().share();
  std::promise<void> done1, done2;
  pool.Post([&] {
    a.set_value();
    fb.wait();
    done1.set_value();
  });
  pool.Post([&] {
    b.set_value();
    fa.wait();
    done2.set_value();
  });
  done1.get_future().wait();
  done2.get_future().wait();
}

TEST(ThreadPoolTest, SharedPoolIsOneInstance) {
  EXPECT_EQ(&ThreadPool::Shared(), &ThreadPool::Shared());
  EXPECT_GE(ThreadPool::Shared().WorkerCount(), 2u);
}

}  // namespace
}  // namespace engine
