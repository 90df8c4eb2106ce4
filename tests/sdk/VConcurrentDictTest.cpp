/*
 * Exercises a map that runs the operations on one key one after another under a lock for that key,
 * while Clear needs all keys at once. The single-threaded tests pin down what a callback's result
 * means: an empty one removes the entry or is not stored, any other is stored. The threaded tests
 * steer their order with atomic flags and IsLockAllPending() rather than sleeps. HeldCount() at
 * zero shows that no key lock was left behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/VConcurrentDict.h"

namespace vantor {
namespace {

using Text = std::optional<std::string>;  // a value type that can be empty

// Called inside a callback, this keeps the key held by the calling thread while the other threads
// move on.
void SpinUntil(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

TEST(VConcurrentDictTest, ComputeStoresOrRemovesByEmptiness) {
  VConcurrentDict<std::string, Text> dict;
  // Starts as true so that the check below also fails if the callback never ran.
  bool sawExists = true;
  EXPECT_EQ(dict.Compute("k",
                         [&](bool exists, const Text& old) {
                           sawExists = exists;
                           EXPECT_FALSE(old.has_value());
                           return Text("a");
                         }),
            Text("a"));
  EXPECT_FALSE(sawExists);
  EXPECT_EQ(
      dict.Compute("k", [](bool exists, const Text& old) { return exists ? Text(*old + "b") : Text("x"); }),
      Text("ab"));
  // An empty result removes a present key and leaves an absent one absent.
  EXPECT_EQ(dict.Compute("k", [](bool, const Text&) { return Text(); }), Text());
  EXPECT_FALSE(dict.ContainsKey("k"));
  dict.Compute("other", [](bool, const Text&) { return Text(); });
  EXPECT_EQ(dict.Count(), 0u);
}

TEST(VConcurrentDictTest, PlainValuesAreNeverEmpty) {
  VConcurrentDict<int, int> dict;
  EXPECT_EQ(dict.Compute(1, [](bool, int) { return 0; }), 0);
  EXPECT_TRUE(dict.ContainsKey(1));  // 0 is a value, not "nothing"
}

TEST(VConcurrentDictTest, ComputeIfPresentAndIfAbsent) {
  VConcurrentDict<std::string, Text> dict;
  bool called = false;
  auto absent = dict.ComputeIfPresent("k", [&](const Text&) {
    called = true;
    return Text("z");
  });
  // The first half tells whether the callback ran, the second is the value that results. Here
  // nothing ran, so the value is empty.
  EXPECT_EQ(absent, std::make_pair(false, Text()));
  EXPECT_FALSE(called);
  // A callback without a result selects the form that returns a bare bool.
  EXPECT_FALSE(dict.ComputeIfPresent("k", [&](const Text&) { called = true; }));
  EXPECT_FALSE(called);

  // A supplier's empty result is returned as computed but not stored; the next call runs it again.
  int supplied = 0;
  auto first = dict.ComputeIfAbsent("k", [&] {
    ++supplied;
    return Text();
  });
  EXPECT_EQ(first, std::make_pair(true, Text()));
  EXPECT_FALSE(dict.ContainsKey("k"));
  EXPECT_EQ(dict.ComputeIfAbsent("k",
                                 [&] {
                                   ++supplied;
                                   return Text("v");
                                 }),
            std::make_pair(true, Text("v")));
  EXPECT_EQ(supplied, 2);
  // With the key present the supplier is not run, and the pair carries the stored value instead.
  EXPECT_EQ(dict.ComputeIfAbsent("k", [&] { return Text("w"); }), std::make_pair(false, Text("v")));
  EXPECT_FALSE(dict.ComputeIfAbsent("k", [&] { called = true; }));
  // A supplier that returns nothing still runs for an absent key and reports true, but there is
  // nothing to store, so "fresh" stays absent.
  EXPECT_TRUE(dict.ComputeIfAbsent("fresh", [&] { called = true; }));
  EXPECT_TRUE(called);
  EXPECT_FALSE(dict.ContainsKey("fresh"));

  EXPECT_EQ(dict.ComputeIfPresent("k", [](const Text& old) { return Text(*old + "2"); }),
            std::make_pair(true, Text("v2")));
  std::string seen;
  // Reading through a void callback leaves the entry as it was.
  EXPECT_TRUE(dict.ComputeIfPresent("k", [&](const Text& value) { seen = *value; }));
  EXPECT_EQ(seen, "v2");
  EXPECT_EQ(dict.ComputeIfPresent("k", [](const Text&) { return Text(); }), std::make_pair(true, Text()));
  EXPECT_FALSE(dict.ContainsKey("k"));
}

TEST(VConcurrentDictTest, SimpleOperations) {
  VConcurrentDict<std::string, int> dict({{"a", 1}});
  EXPECT_EQ(dict.GetOrDefault("b", 7), 7);
  EXPECT_FALSE(dict.ContainsKey("b"));
  // GetOrDefault above did not store its 7, so this call finds "b" absent and stores 8. The later
  // offer of 9 then loses to it.
  EXPECT_EQ(dict.GetOrSet("b", 8), 8);
  EXPECT_EQ(dict.Get("b"), 8);
  EXPECT_EQ(dict.GetOrSet("b", 9), 8);
  EXPECT_EQ(dict.GetOrDefault("a", 7), 1);

  // Replace works on a present key only and never adds one.
  EXPECT_FALSE(dict.Replace("c", 3));
  EXPECT_FALSE(dict.ContainsKey("c"));
  EXPECT_TRUE(dict.Replace("a", 2));
  dict.Add("a", 5);  // overwrites, no error
  EXPECT_EQ(dict.Get("a"), 5);
  // Contains compares the value too: the right key with 6 instead of 5 does not match.
  EXPECT_TRUE(dict.Contains({"a", 5}));
  EXPECT_FALSE(dict.Contains({"a", 6}));
  EXPECT_FALSE(dict.Contains({"zz", 5}));
  EXPECT_TRUE(dict.Remove("a"));
  EXPECT_FALSE(dict.Remove("a"));
  EXPECT_THROW(dict.Get("a"), std::out_of_range);
  dict.Clear();
  EXPECT_EQ(dict.Count(), 0u);
  EXPECT_EQ(dict.lockMap().HeldCount(), 0u);
}

TEST(VConcurrentDictTest, ConcurrentIncrementsGiveTheExactTotal) {
  constexpr int kThreads = 8;
  constexpr int kIncrements = 10'000;
  VConcurrentDict<std::string, int> dict;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kIncrements; ++i) {
        // All eight threads meet on this key, for 80,000 increments. If the read and the store
        // were not under one lock, some would be lost.
        dict.Compute("shared", [](bool exists, int old) { return exists ? old + 1 : 1; });
        // For an absent key the callback gets a default value, 0 for int, so the count is right
        // without looking at exists.
        dict.Compute("own" + std::to_string(t), [](bool, int old) { return old + 1; });
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(dict.Get("shared"), kThreads * kIncrements);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(dict.Get("own" + std::to_string(t)), kIncrements);
  EXPECT_EQ(dict.lockMap().HeldCount(), 0u);
}

TEST(VConcurrentDictTest, OwnerReentersWhileAnotherThreadWaitsForTheKey) {
  VConcurrentDict<std::string, Text> dict;
  std::atomic<bool> inside{false}, removerStarted{false};
  // A plain bool is enough, because it is read only after the join.
  bool removed = false;
  std::thread owner([&] {
    dict.Compute("k", [&](bool, const Text&) {
      inside = true;
      // The owner stays inside its callback until the other thread is about to call Remove, so the
      // nested calls run with a rival at the door.
      SpinUntil(removerStarted);
      dict.Set("k", Text("nested"));  // nested acquisition by the owner: no wait
      EXPECT_EQ(dict.GetOrDefault("k", Text()), Text("nested"));
      return Text("outer");
    });
  });
  std::thread remover([&] {
    SpinUntil(inside);
    removerStarted = true;
    removed = dict.Remove("k");  // can only run once the Compute has stored its result
  });
  owner.join();
  remover.join();
  // If Remove had run before the Compute stored "outer", that store would have come last and the
  // key would still be there.
  EXPECT_TRUE(removed);
  EXPECT_FALSE(dict.ContainsKey("k"));
}

// A configuration block built under its key while another thread clears the
// cache: the builder stores into the map (its own key and another) while the
// clear is already waiting. Both must finish.
TEST(VConcurrentDictTest, ClearDuringNestedStoreCompletes) {
  VConcurrentDict<std::string, Text> dict;
  dict.Set("stale", Text("old"));
  std::atomic<bool> inside{false};
  std::thread builder([&] {
    dict.ComputeIfAbsent("block", [&] {
      // From here the clearer may start, and it cannot finish while this thread holds "block".
      inside = true;
      while (!dict.lockMap().IsLockAllPending()) std::this_thread::yield();
      dict.Set("block", Text("partial"));
      // This thread does not hold "side" yet. A thread that already holds a key must be let
      // through despite the pending clear; otherwise the clear would wait for "block" and the
      // builder for the clear, for ever.
      dict.Set("side", Text("s"));
      return Text("built");
    });
  });
  std::thread clearer([&] {
    SpinUntil(inside);
    dict.Clear();
  });
  builder.join();
  clearer.join();
  // The clear waited for the builder's keys, so it ran last.
  EXPECT_EQ(dict.Count(), 0u);
  EXPECT_FALSE(dict.lockMap().IsLockAllPending());
}

TEST(VConcurrentDictTest, ClearWaitsForHeldKeysAndHoldsBackLaterAcquisitions) {
  VConcurrentDict<std::string, int> dict({{"a", 1}, {"b", 2}});
  std::atomic<bool> holding{false}, release{false}, lateStarted{false};
  bool lateSawB = true;
  std::thread holder([&] {
    dict.Compute("a", [&](bool, int old) {
      holding = true;
      SpinUntil(release);
      return old + 10;
    });
  });
  std::thread clearer([&] {
    SpinUntil(holding);
    dict.Clear();
  });
  std::thread late([&] {
    while (!dict.lockMap().IsLockAllPending()) std::this_thread::yield();
    lateStarted = true;
    // Nobody holds "b", yet this must wait, because a clear is already pending. Otherwise a stream
    // of new acquisitions could keep the clear from ever starting.
    dict.Compute("b", [&](bool exists, int old) {
      lateSawB = exists;
      return old + 1;
    });
  });
  // The holder is released only after the late thread has seen the pending clear, which fixes the
  // order as holder, clear, late.
  SpinUntil(lateStarted);
  release = true;
  holder.join();
  clearer.join();
  late.join();
  EXPECT_FALSE(lateSawB);  // it ran after the clear
  // The holder's 11 under "a" was cleared. The late Compute found no "b", got 0 as the old value
  // and stored 1.
  EXPECT_EQ(dict.Snapshot(), (std::vector<std::pair<std::string, int>>{{"b", 1}}));
}

TEST(VConcurrentDictTest, ClearFromInsideAKeyedOperationDoesNotWaitForItself) {
  VConcurrentDict<std::string, int> dict({{"a", 1}, {"b", 2}});
  dict.Compute("a", [&](bool, int) {
    // The calling thread's own hold on "a" does not block the clear. It empties both keys at once,
    // and the enclosing Compute then stores its 5, so "a" alone remains.
    dict.Clear();
    return 5;
  });
  EXPECT_EQ(dict.Snapshot(), (std::vector<std::pair<std::string, int>>{{"a", 5}}));
}

TEST(VConcurrentDictTest, AThrowingCallbackLeavesTheKeyFree) {
  VConcurrentDict<std::string, int> dict({{"k", 1}});
  EXPECT_THROW(dict.Compute("k", [](bool, int) -> int { throw std::runtime_error("bad"); }),
               std::runtime_error);
  EXPECT_EQ(dict.Get("k"), 1);
  EXPECT_EQ(dict.lockMap().HeldCount(), 0u);
  // A second thread is needed here: the first could re-enter a lock it had failed to release and
  // would not notice.
  std::thread other([&] { dict.Compute("k", [](bool, int old) { return old + 1; }); });
  other.join();
  EXPECT_EQ(dict.Get("k"), 2);
}

}  // namespace
}  // namespace vantor
