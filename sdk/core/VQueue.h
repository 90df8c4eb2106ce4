#pragma once

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace vantor {

// A thread-safe first-in first-out queue. Each operation is thread-safe on its
// own; Clear, EnqueueAll and Remove are sequences of single steps, so other
// threads may act between their steps.
template <class T>
class VQueue {
 public:
  virtual ~VQueue() = default;

  virtual void Enqueue(T item) { Push(std::move(item)); }

  std::optional<T> TryDequeue() {
    std::lock_guard guard(mutex_);
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }

  std::size_t Count() const {
    std::lock_guard guard(mutex_);
    return items_.size();
  }
  bool Empty() const { return Count() == 0; }

  // The contents at one moment, oldest first.
  std::vector<T> Snapshot() const {
    std::lock_guard guard(mutex_);
    return {items_.begin(), items_.end()};
  }

  bool Contains(const T& item) const {
    std::lock_guard guard(mutex_);
    return std::find(items_.begin(), items_.end(), item) != items_.end();
  }

  // Takes items off the head until the queue is empty; returns them oldest first.
  std::vector<T> Clear() {
    std::vector<T> drained;
    while (auto item = TryDequeue()) drained.push_back(std::move(*item));
    return drained;
  }

  void EnqueueAll(const std::vector<T>& items) {
    for (const T& item : items) Push(item);
  }

  // Removes the first item equal to `item`, keeping the order of the rest.
  void Remove(const T& item) {
    if (!Contains(item)) return;
    std::vector<T> drained = Clear();
    auto it = std::find(drained.begin(), drained.end(), item);
    if (it != drained.end()) drained.erase(it);
    EnqueueAll(drained);
  }

 protected:
  void Push(T item) {
    std::lock_guard guard(mutex_);
    items_.push_back(std::move(item));
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

// A queue that drops its oldest item when an Enqueue finds more than maxSize
// items, so it settles at maxSize + 1. EnqueueAll does not drop.
template <class T>
class VLimitQueue : public VQueue<T> {
 public:
  explicit VLimitQueue(int maxSize) : maxSize_(maxSize) {}

  void Enqueue(T item) override {
    if (static_cast<int>(this->Count()) > maxSize_) this->TryDequeue();
    this->Push(std::move(item));
  }

  int maxSize() const { return maxSize_; }

 private:
  int maxSize_;
};

}  // namespace vantor
