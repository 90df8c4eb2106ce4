/*
 * Checks which items the queues drop, remove or keep, that producers on several threads lose
 * nothing, and that racing first uses of a singleton share one instance. Contents are compared
 * through Snapshot(), which leaves the queue as it was.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "sdk/core/VQueue.h"
#include "sdk/core/VSingleton.h"

namespace vantor {
namespace {

// Half-open: Range(49, 150) holds 49 to 149, 101 values. `to` must not be below `from`.
std::vector<int> Range(int from, int to) {
  std::vector<int> out(static_cast<std::size_t>(to - from));
  std::iota(out.begin(), out.end(), from);
  return out;
}

TEST(VLimitQueueTest, EnqueueDropsOnlyWhenAboveTheLimit) {
  VLimitQueue<int> queue(100);
  for (int i = 0; i < 150; ++i) queue.Enqueue(i);
  // The drop happens only once the count exceeds the limit, so 101 stay.
  EXPECT_EQ(queue.Snapshot(), Range(49, 150));

  VLimitQueue<int> bulk(100);
  bulk.EnqueueAll(Range(0, 150));
  EXPECT_EQ(bulk.Count(), 150u);
  // EnqueueAll does not trim, and this Enqueue sheds a single item: of 151 only the 0 goes, so 150
  // stay.
  bulk.Enqueue(150);
  EXPECT_EQ(bulk.Snapshot(), Range(1, 151));
}

TEST(VQueueTest, RemoveTakesTheFirstEqualItemAndKeepsOrder) {
  VQueue<int> queue;
  queue.EnqueueAll({1, 2, 3, 2, 4});
  queue.Remove(2);
  EXPECT_EQ(queue.Snapshot(), (std::vector<int>{1, 3, 2, 4}));
  queue.Remove(9);
  EXPECT_EQ(queue.Snapshot(), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(queue.Clear(), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_TRUE(queue.Clear().empty());
  EXPECT_FALSE(queue.TryDequeue());
}

TEST(VQueueTest, ConcurrentProducersLoseNothing) {
  VQueue<int> queue;
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) queue.Enqueue(t * 1000 + i);
    });
  }
  // Only the consumer thread touches this, so a plain int will do. It stops at 2000 of the 4000
  // items.
  int taken = 0;
  std::thread consumer([&] {
    while (taken < 2000) {
      if (queue.TryDequeue()) ++taken;
    }
  });
  for (auto& p : producers) p.join();
  consumer.join();
  EXPECT_EQ(queue.Count(), 2000u);
}

struct Counted : VSingleton<Counted> {
  Counted() { ++constructed; }
  static inline std::atomic<int> constructed{0};
};

TEST(VSingletonTest, FirstUseFromManyThreadsMakesOneInstance) {
  std::vector<std::thread> threads;
  std::vector<Counted*> seen(8);
  // The vector has its full size beforehand, so each thread writes its own slot.
  for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { seen[t] = &Counted::Instance(); });
  for (auto& t : threads) t.join();
  for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(Counted::constructed.load(), 1);
}

}  // namespace
}  // namespace vantor
