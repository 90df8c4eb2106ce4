#pragma once

#include <atomic>
#include <memory>

namespace engine {

// Work on another thread whose result the game waits for before it goes on
// (the remote configuration fetch). The headless script driver's `until`
// holds game time while any is in flight, so game seconds never outrun it.
class PendingWork {
 public:
  // In flight until the last copy of the returned token is dropped.
  static std::shared_ptr<void> Begin() {
    Counter().fetch_add(1);
    return std::shared_ptr<void>(nullptr, [](void*) { Counter().fetch_sub(1); });
  }
  static int InFlight() { return Counter().load(); }

 private:
  static std::atomic<int>& Counter() {
    static std::atomic<int> count{0};
    return count;
  }
};

}  // namespace engine
