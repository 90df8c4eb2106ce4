/*
 * Runs queued functions on a fixed set of threads. Post adds an item under mutex_ and wakes one
 * worker; WorkerLoop runs it with the lock released, so items can overlap and may post others.
 */
#include "platform/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace engine {

ThreadPool::ThreadPool(std::size_t workerCount) {
  // With no workers, posted items would wait forever.
  workerCount = std::max<std::size_t>(workerCount, 1);
  workers_.reserve(workerCount);
  // The ids are known before any worker can run an item, since items are
  // posted only through a constructed pool.
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < workerCount; ++i) {
    workers_.emplace_back([this] { WorkerLoop(); });
    workerIds_.push_back(workers_.back().get_id());
  }
}

ThreadPool::~ThreadPool() { Shutdown(); }

bool ThreadPool::Post(WorkItem item) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    items_.push_back(std::move(item));
  }
  wake_.notify_one();
  return true;
}

void ThreadPool::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A separate mutex, because the workers need mutex_ to drain the queue while this thread waits
  // in join.
  std::lock_guard joinLock(joinMutex_);
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

bool ThreadPool::IsWorkerThread() const {
  const auto self = std::this_thread::get_id();
  return std::find(workerIds_.begin(), workerIds_.end(), self) != workerIds_.end();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    WorkItem item;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping, so an item posted while all workers were busy is
      // not missed.
      wake_.wait(lock, [this] { return stopping_ || !items_.empty(); });
      if (items_.empty()) return;  // stopping and drained
      item = std::move(items_.front());
      items_.pop_front();
    }
    try {
      item();
    } catch (const std::exception& e) {
      Log::Error("work item threw: {}", e.what());
    } catch (...) {
      Log::Error("work item threw a non-standard exception");
    }
  }
}

ThreadPool& ThreadPool::Shared() {
  // Built once even if several threads call first.
  static ThreadPool pool(4);
  return pool;
}

}  // namespace engine
