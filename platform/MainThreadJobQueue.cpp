/*
 * Collects jobs under a mutex and runs them in posting order on whichever thread calls RunPending.
 * A job that throws a std::exception is logged and the rest of the batch still runs.
 */
#include "platform/MainThreadJobQueue.h"

#include <exception>

#include "platform/Log.h"

namespace engine {

MainThreadJobQueue& MainThreadJobQueue::Instance() {
  static MainThreadJobQueue queue;
  return queue;
}

void MainThreadJobQueue::Enqueue(Job job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

int MainThreadJobQueue::RunPending() {
  std::vector<Job> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping lets jobs run without the lock, so they can call Enqueue.
    batch.swap(jobs_);
  }
  for (auto& job : batch) {
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error("main-thread job threw: {}", e.what());
    }
  }
  return static_cast<int>(batch.size());
}

bool MainThreadJobQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty();
}

void MainThreadJobQueue::Clear() {
  std::lock_guard lock(mutex_);
  jobs_.clear();
}

}  // namespace engine
