#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "sdk/core/JsonUtil.h"
#include "sdk/core/ServiceHooks.h"
#include "sdk/core/VConcurrentDict.h"
#include "sdk/core/VFile.h"
#include "sdk/core/VSingleton.h"

namespace vantor {

// The SDK's key/value store: each value is the JSON text of a typed value,
// kept in memory and written as one encrypted file (VFile) at each game stop.
// Read-modify-write operations run under the key's lock, so they are atomic
// across threads.
class VDataPool : public VSingleton<VDataPool>, public ITerminalService {
 public:
  static const std::string OldFilePath;   // "Sdk/Data": the plain file of earlier versions
  static const std::string DataFilePath;  // "Sdk/DataNew"

  // The store over the file in the persistent data folder (VFile).
  VDataPool();

  // The decoded value, or `defaultValue` when absent or undecodable. Never writes.
  template <class T>
  T GetOrDefault(const std::string& key, const T& defaultValue) const {
    auto text = cache_.TryGet(key);
    if (!text || !*text) return defaultValue;
    auto value = JsonUtil::FromJson<T>(**text);
    return value ? std::move(*value) : defaultValue;
  }

  // The decoded value; when absent or undecodable, stores `valueIfAbsent` and returns it.
  template <class T>
  T GetOrSet(const std::string& key, const T& valueIfAbsent) {
    std::optional<T> decoded;
    cache_.Compute(key, [&](bool exists, const Text& old) -> Text {
      if (exists && old) decoded = JsonUtil::FromJson<T>(*old);
      if (decoded) return old;
      return JsonUtil::ToJson(valueIfAbsent);
    });
    return decoded ? std::move(*decoded) : valueIfAbsent;
  }

  template <class T>
  void Save(const std::string& key, const T& value) {
    cache_.Set(key, JsonUtil::ToJson(value));
  }

  // function(exists, old) gives the new value; `old` is T's default when the
  // key is absent or undecodable. An empty result (null optional) removes the key.
  template <class T, class F>
  T Compute(const std::string& key, F&& function) {
    T result{};
    cache_.Compute(key, [&](bool exists, const Text& old) -> Text {
      std::optional<T> decoded = exists && old ? JsonUtil::FromJson<T>(*old) : std::nullopt;
      result = function(exists, decoded ? *decoded : T{});
      if (IsEmptyValue(result)) return std::nullopt;
      return JsonUtil::ToJson(result);
    });
    return result;
  }

  // Only when present: stores function(old). An undecodable value or a
  // throwing function removes the key. Returns (present, new value).
  template <class T, class F>
  std::pair<bool, T> ComputeIfPresent(const std::string& key, F&& function) {
    T result{};
    auto [present, stored] = cache_.ComputeIfPresent(key, [&](const Text& old) -> Text {
      std::optional<T> decoded = old ? JsonUtil::FromJson<T>(*old) : std::nullopt;
      if (!decoded) return std::nullopt;
      try {
        result = function(*decoded);
      } catch (const std::exception&) {
        result = T{};
        return std::nullopt;
      }
      if (IsEmptyValue(result)) return std::nullopt;
      return JsonUtil::ToJson(result);
    });
    (void)stored;
    return {present, std::move(result)};
  }

  // Only when absent: stores supplier(). Returns (computed, the value now stored
  // or the supplier's empty result).
  template <class T, class F>
  std::pair<bool, T> ComputeIfAbsent(const std::string& key, F&& supplier) {
    auto [computed, text] = cache_.ComputeIfAbsent(key, [&]() -> Text {
      T value = supplier();
      if (IsEmptyValue(value)) return std::nullopt;
      return JsonUtil::ToJson(value);
    });
    std::optional<T> decoded = text ? JsonUtil::FromJson<T>(*text) : std::nullopt;
    return {computed, decoded ? std::move(*decoded) : T{}};
  }

  // The stored JSON text itself, for values that write and read their own
  // text (numbers that keep their digits).
  std::optional<std::string> GetText(const std::string& key) const {
    auto text = cache_.TryGet(key);
    return text ? *text : std::nullopt;
  }
  void SaveText(const std::string& key, std::string jsonText) { cache_.Set(key, std::move(jsonText)); }

  bool HasKey(const std::string& key) const { return cache_.ContainsKey(key); }
  void Delete(const std::string& key) { cache_.Remove(key); }
  std::size_t Count() const { return cache_.Count(); }

  // Writes the whole store to its file; false when the write failed.
  bool SaveData();
  void OnPostStop() override;

  VFile& file() { return file_; }

  // A fresh shared instance at the next Instance() (tests; nothing may still
  // use the old one).
  static void ResetForTesting() { ResetInstance(); }

 private:
  using Text = std::optional<std::string>;

  void Load();
  void MigrateOldFile();

  VConcurrentDict<std::string, Text> cache_;
  std::mutex fileMutex_;  // one write at a time: the file's key is shared state
  VFile file_;
};

}  // namespace vantor
