#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A fixed set of worker threads that run posted work items in posting order
// (several at once, one per worker). An item that throws is logged and the
// worker goes on.
class ThreadPool {
 public:
  using WorkItem = std::function<void()>;

  explicit ThreadPool(std::size_t workerCount);
  // Shuts down: see Shutdown.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues an item. Returns false (and drops the item) once shutdown has begun.
  bool Post(WorkItem item);
  // Stops taking items, lets the workers finish every item already queued and
  // joins them. Safe to call twice. Must not be called from one of its own workers.
  void Shutdown();

  std::size_t WorkerCount() const { return workerIds_.size(); }
  // True when the calling thread is one of this pool's workers.
  bool IsWorkerThread() const;

  // The process-wide pool (four workers), created on first use.
  static ThreadPool& Shared();

 private:
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::mutex joinMutex_;  // serialises Shutdown callers
  std::condition_variable wake_;
  std::deque<WorkItem> items_;
  std::vector<std::thread> workers_;
  std::vector<std::thread::id> workerIds_;  // fixed after construction; read by IsWorkerThread
  bool stopping_ = false;
};

}  // namespace engine
