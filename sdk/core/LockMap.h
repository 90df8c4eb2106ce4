#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace vantor {

template <class K>
class LockMap;

// One held key: created by the thread that takes the key (its owner), which
// may take the key again inside its own scope; the key is free once every
// nested acquisition has been released.
template <class K>
class LockKey {
 public:
  LockKey(LockMap<K>* lockMap, K key) : lockMap_(lockMap), key_(std::move(key)) {}

  // Succeeds, one level deeper, only for the owner.
  bool TryLock() {
    if (threadId_ != std::this_thread::get_id()) return false;
    ++codeDepth_;
    return true;
  }
  // Releases one level; the last release frees the key in the table.
  void Dispose() {
    if (--codeDepth_ == 0) lockMap_->Unlock(key_, this);
  }

  const K& key() const { return key_; }
  std::thread::id threadId() const { return threadId_; }

 private:
  LockMap<K>* lockMap_;
  K key_;
  const std::thread::id threadId_ = std::this_thread::get_id();
  int codeDepth_ = 0;  // touched by the owner only
};

// A held key, released when the scope ends.
template <class K>
class ScopedKey {
 public:
  explicit ScopedKey(std::shared_ptr<LockKey<K>> key) : key_(std::move(key)) {}
  ScopedKey(ScopedKey&& other) noexcept = default;
  ScopedKey& operator=(ScopedKey&&) = delete;
  ScopedKey(const ScopedKey&) = delete;
  ~ScopedKey() {
    if (key_) key_->Dispose();
  }

 private:
  std::shared_ptr<LockKey<K>> key_;
};

// The whole-map lock, released when the scope ends.
template <class K>
class LockAllKey {
 public:
  explicit LockAllKey(LockMap<K>* lockMap) : lockMap_(lockMap) {}
  LockAllKey(LockAllKey&& other) noexcept : lockMap_(other.lockMap_) { other.lockMap_ = nullptr; }
  LockAllKey& operator=(LockAllKey&&) = delete;
  LockAllKey(const LockAllKey&) = delete;
  ~LockAllKey() {
    if (lockMap_) lockMap_->UnlockAll();
  }

 private:
  LockMap<K>* lockMap_;
};

// Re-entrant locks per key, plus one whole-map lock that waits until no key is
// held. Waiting spins with a thread yield: the locked sections are short.
//
// While a whole-map lock is pending, a thread that already holds a key of this
// table may still take keys (its own again, or others): otherwise it could
// never release what the whole-map lock is waiting for, and both would wait
// for ever. Only threads holding nothing are held back.
template <class K>
class LockMap {
 public:
  LockMap() = default;
  LockMap(const LockMap&) = delete;
  LockMap& operator=(const LockMap&) = delete;

  bool TryLock(const K& key, std::shared_ptr<LockKey<K>>& lockKey) {
    const auto self = std::this_thread::get_id();
    std::lock_guard guard(mutex_);
    auto it = dictionary_.find(key);
    if (it != dictionary_.end() && it->second->threadId() == self) {
      lockKey = it->second;
      lockKey->TryLock();
      return true;
    }
    if (lockAll_.load() && HeldByLocked(self) == 0) return false;
    if (it == dictionary_.end()) {
      it = dictionary_.emplace(key, std::make_shared<LockKey<K>>(this, key)).first;
      ++heldBy_[self];
    }
    lockKey = it->second;
    return lockKey->TryLock();
  }

  ScopedKey<K> Lock(const K& key) {
    std::shared_ptr<LockKey<K>> lockKey;
    while (!TryLock(key, lockKey)) std::this_thread::yield();
    return ScopedKey<K>(std::move(lockKey));
  }

  // Waits until no other thread holds a key. Keys the caller holds itself do
  // not block it (it cannot release them while it waits here).
  LockAllKey<K> LockAll() {
    const auto self = std::this_thread::get_id();
    for (;;) {
      bool expected = false;
      if (lockAll_.compare_exchange_weak(expected, true)) break;
      std::this_thread::yield();  // another whole-map lock is pending or held
    }
    for (;;) {
      {
        std::lock_guard guard(mutex_);
        if (dictionary_.size() == HeldByLocked(self)) break;
      }
      std::this_thread::yield();
    }
    return LockAllKey<K>(this);
  }

  void UnlockAll() { lockAll_.store(false); }
  bool IsLockAllPending() const { return lockAll_.load(); }

  // Number of keys held at the moment (by anyone).
  std::size_t HeldCount() const {
    std::lock_guard guard(mutex_);
    return dictionary_.size();
  }

 private:
  friend class LockKey<K>;

  void Unlock(const K& key, const LockKey<K>* handle) {
    std::lock_guard guard(mutex_);
    auto it = dictionary_.find(key);
    if (it == dictionary_.end() || it->second.get() != handle) return;
    auto owner = heldBy_.find(handle->threadId());
    if (owner != heldBy_.end() && --owner->second == 0) heldBy_.erase(owner);
    dictionary_.erase(it);
  }

  std::size_t HeldByLocked(std::thread::id thread) const {
    auto it = heldBy_.find(thread);
    return it == heldBy_.end() ? 0 : it->second;
  }

  mutable std::mutex mutex_;  // guards the two tables; never held while waiting
  std::unordered_map<K, std::shared_ptr<LockKey<K>>> dictionary_;
  std::unordered_map<std::thread::id, std::size_t> heldBy_;  // keys held per thread
  std::atomic<bool> lockAll_{false};
};

}  // namespace vantor
