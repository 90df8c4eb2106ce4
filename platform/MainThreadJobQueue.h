#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Jobs posted from any thread run on the main thread at the start of the next
// frame, in the order they were posted. This is the only way back onto the
// main thread.
class MainThreadJobQueue {
 public:
  using Job = std::function<void()>;

  static MainThreadJobQueue& Instance();

  void Enqueue(Job job);
  // Runs the jobs queued before the call; jobs they post wait for the next call.
  // Returns how many ran.
  int RunPending();
  bool Empty() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Job> jobs_;
};

}  // namespace engine
