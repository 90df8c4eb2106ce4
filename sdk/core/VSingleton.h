#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace vantor {

// One instance of T per process, made with T's parameterless constructor on
// first use from any thread, and kept for the rest of the process.
template <class T>
class VSingleton {
 public:
  static T& Instance() {
    if (T* existing = instance_.load(std::memory_order_acquire)) return *existing;
    std::lock_guard guard(mutex_);
    if (T* existing = instance_.load(std::memory_order_relaxed)) return *existing;
    T* created = new T();  // never deleted: callers on any thread may hold it until exit
    instance_.store(created, std::memory_order_release);
    return *created;
  }

 protected:
  VSingleton() = default;

  // Drops the instance so the next Instance() makes a fresh one (tests). Only
  // valid while nobody else uses the old one.
  static void ResetInstance() {
    std::lock_guard guard(mutex_);
    delete instance_.exchange(nullptr);
  }

 private:
  static inline std::atomic<T*> instance_{nullptr};
  static inline std::mutex mutex_;
};

}  // namespace vantor
