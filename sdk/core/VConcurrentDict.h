#pragma once

#include <memory>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/core/LockMap.h"

namespace vantor {

template <class V>
struct EmptyValueTraits {
  static bool IsEmpty(const V&) { return false; }
};
template <class V>
struct EmptyValueTraits<std::optional<V>> {
  static bool IsEmpty(const std::optional<V>& v) { return !v.has_value(); }
};
template <class V>
struct EmptyValueTraits<std::shared_ptr<V>> {
  static bool IsEmpty(const std::shared_ptr<V>& v) { return v == nullptr; }
};
template <class V>
struct EmptyValueTraits<V*> {
  static bool IsEmpty(V* v) { return v == nullptr; }
};

// Whether a value counts as "nothing": an empty optional or a null pointer.
// Plain values (numbers, texts, records) are never empty and always stored.
template <class V>
bool IsEmptyValue(const V& value) {
  return EmptyValueTraits<V>::IsEmpty(value);
}

// A thread-safe map whose read-modify-write operations run under a
// re-entrant lock per key (see LockMap). Lookups never wait for a key lock;
// they see a value from before or after a concurrent keyed operation, never a
// half-made one. Enumeration takes a snapshot.
template <class K, class V>
class VConcurrentDict {
 public:
  VConcurrentDict() = default;
  explicit VConcurrentDict(const std::vector<std::pair<K, V>>& pairs) {
    for (const auto& [key, value] : pairs) map_.insert_or_assign(key, value);
  }
  VConcurrentDict(const VConcurrentDict&) = delete;
  VConcurrentDict& operator=(const VConcurrentDict&) = delete;

  // function(exists, old) gives the new value; a non-empty result is stored,
  // an empty one removes the key. A throwing function changes nothing.
  template <class F>
  V Compute(const K& key, F&& function) {
    auto held = lockMap_.Lock(key);
    std::optional<V> old = TryGet(key);
    V result = old ? function(true, *old) : function(false, V{});
    StoreOrRemove(key, result);
    return result;
  }

  // With function(old) gives new: when present, a non-empty result overwrites
  // and an empty one removes; returns (present, result) or (false, default).
  // With action(value) (no result): runs it on the stored value when present
  // and returns whether the key was present.
  template <class F>
  auto ComputeIfPresent(const K& key, F&& function) {
    auto held = lockMap_.Lock(key);
    std::optional<V> old = TryGet(key);
    if constexpr (std::is_void_v<std::invoke_result_t<F, const V&>>) {
      if (!old) return false;
      function(*old);
      return true;
    } else {
      if (!old) return std::pair<bool, V>(false, V{});
      V result = function(*old);
      StoreOrRemove(key, result);
      return std::pair<bool, V>(true, std::move(result));
    }
  }

  // With supplier() gives value: when absent, stores a non-empty result and
  // returns (true, result) (also when it was empty); when present returns
  // (false, stored). With action() (no result): runs it while the key is held
  // when absent and returns whether it ran.
  template <class F>
  auto ComputeIfAbsent(const K& key, F&& supplier) {
    auto held = lockMap_.Lock(key);
    std::optional<V> old = TryGet(key);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
      if (old) return false;
      supplier();
      return true;
    } else {
      if (old) return std::pair<bool, V>(false, std::move(*old));
      V result = supplier();
      StoreOrRemove(key, result);
      return std::pair<bool, V>(true, std::move(result));
    }
  }

  // The stored value; on a miss stores `orSet` (under the key) and returns it.
  V GetOrSet(const K& key, const V& orSet) {
    if (auto found = TryGet(key)) return std::move(*found);
    auto held = lockMap_.Lock(key);
    if (auto found = TryGet(key)) return std::move(*found);
    Set(key, orSet);
    return orSet;
  }

  V GetOrDefault(const K& key, const V& orDefault) const {
    auto found = TryGet(key);
    return found ? std::move(*found) : orDefault;
  }

  // Overwrites only a present entry.
  bool Replace(const K& key, const V& value) {
    if (!ContainsKey(key)) return false;
    auto held = lockMap_.Lock(key);
    if (!ContainsKey(key)) return false;
    Set(key, value);
    return true;
  }

  // The stored value; a missing key throws std::out_of_range.
  V Get(const K& key) const {
    auto found = TryGet(key);
    if (!found) throw std::out_of_range("key not found");
    return std::move(*found);
  }

  // Insert or overwrite under the key's lock.
  void Set(const K& key, const V& value) {
    auto held = lockMap_.Lock(key);
    std::unique_lock guard(mapMutex_);
    map_.insert_or_assign(key, value);
  }
  void Add(const K& key, const V& value) { Set(key, value); }

  bool Remove(const K& key) {
    auto held = lockMap_.Lock(key);
    std::unique_lock guard(mapMutex_);
    return map_.erase(key) > 0;
  }

  // True when the key is present with a value equal to the pair's.
  bool Contains(const std::pair<K, V>& pair) {
    auto held = lockMap_.Lock(pair.first);
    auto found = TryGet(pair.first);
    return found && *found == pair.second;
  }

  // Waits until no key is held, then empties the map.
  void Clear() {
    auto all = lockMap_.LockAll();
    std::unique_lock guard(mapMutex_);
    map_.clear();
  }

  // The underlying map's own members: no key lock.
  std::optional<V> TryGet(const K& key) const {
    std::shared_lock guard(mapMutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }
  bool ContainsKey(const K& key) const {
    std::shared_lock guard(mapMutex_);
    return map_.count(key) > 0;
  }
  std::size_t Count() const {
    std::shared_lock guard(mapMutex_);
    return map_.size();
  }
  std::vector<std::pair<K, V>> Snapshot() const {
    std::shared_lock guard(mapMutex_);
    return {map_.begin(), map_.end()};
  }

  LockMap<K>& lockMap() { return lockMap_; }

 private:
  void StoreOrRemove(const K& key, const V& value) {
    if (IsEmptyValue(value)) {
      Remove(key);
    } else {
      Set(key, value);
    }
  }

  // Guards the map itself for the length of one lookup or change; key locks
  // are what serialise read-modify-write sequences.
  mutable std::shared_mutex mapMutex_;
  std::unordered_map<K, V> map_;
  LockMap<K> lockMap_;
};

}  // namespace vantor
